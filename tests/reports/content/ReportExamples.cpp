/*
 * Fills a fixture with one of three inventories, has reports written from it, and collects numbers
 * from the document and text from PDF files for comparison. loadInventory comes first, since the
 * reports need calculated data. numberTokens reduces either source to a list of numbers, and
 * missingTokens compares two such lists without regard to order. The PDF readers and the office
 * conversion run external programs and return an empty result or false when these fail.
 */
#include "ReportExamples.h"
#include "inventory/Connection.h"
#include "reports/InputDataReport.h"
#include "reports/LoadingReport.h"
#include "reports/PhotoSeriesReport.h"
#include "support/TestProgramFolder.h"

#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QtTest>

using namespace brn;

namespace {

// The query must stand on a row. Names in leaveOut match in any letter case; copyExample uses it
// to drop the old ID.
QVariantMap rowFields(const QSqlQuery &query, const QStringList &leaveOut)
{
    QVariantMap fields;
    const QSqlRecord record = query.record();
    for (int i = 0; i < record.count(); ++i)
        if (!leaveOut.contains(record.fieldName(i), Qt::CaseInsensitive))
            fields.insert(record.fieldName(i), query.value(i));
    return fields;
}

// keys() and values() of a QVariantMap come in the same key order, so each value meets its own
// column. Fields a and b give "(a,b) VALUES (?,?)"; the table and column names go into the SQL as
// text, only the values are bound.
void insertRow(Connection &inventory, const QString &table, const QVariantMap &fields)
{
    inventory.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                       .arg(table, fields.keys().join(u','), QStringList(fields.size(), QStringLiteral("?")).join(u',')),
                   fields.values());
}

// Copies the plots before the pieces, because a piece can be stored only once the new ID of its
// plot is known.
void copyExample(ReportContentFixture &f, const QString &file)
{
    Connection example;
    example.open(TestProgramFolder::builtFile(file));
    QSqlQuery area = example.exec(QStringLiteral("SELECT Lrgebrk1, Lrgebrk2, Lrgebrk3, InventoryType FROM InventoryArea"));
    if (area.next())
        f.setArea(rowFields(area, {}));
    QHash<qint64, qint64> plotIds;
    QSqlQuery plots = example.exec(QStringLiteral("SELECT * FROM Plot ORDER BY PlotNumber"));
    // Maps each plot's ID in the example file to the one addPlot gives it here.
    while (plots.next())
        plotIds.insert(plots.value(QStringLiteral("ID")).toLongLong(), f.addPlot(rowFields(plots, {"ID"})));
    QSqlQuery pieces = example.exec(QStringLiteral("SELECT * FROM Material3Plus"));
    int n = 0;
    while (pieces.next()) {
        QVariantMap fields = rowFields(pieces, {"ID"});
        // A piece whose plot is not in the map would get PlotID 0, the default of value().
        fields[QStringLiteral("PlotID")] = plotIds.value(fields.value(QStringLiteral("PlotID")).toLongLong());
        // Replaces the example's species by the fixture's own, numbers 1 to 5 in turn: piece 0
        // gets 1, piece 4 gets 5, piece 5 gets 1 again. Text and code use the same number and so
        // stay a pair.
        fields[QStringLiteral("species")] = CalcFixture::speciesText(1 + n % 5);
        fields[QStringLiteral("SpeciesCode")] = CalcFixture::speciesCode(1 + n % 5);
        ++n;
        insertRow(f.state.gConnInventory, QStringLiteral("Material3Plus"), fields);
    }
}

// Values come from the plot, transect and piece numbers, not from a random source, so each run
// builds the same inventory. The remainders vary them and include zeros: plot 40 has slope 0, plot
// 64 has 24.
void largeInventory(ReportContentFixture &f)
{
    for (int p = 1; p <= 64; ++p) {
        const qint64 id = f.addPlot({{"TrnsSlope", p % 40}, {"FuelBedDepth1", p % 7}, {"FuelBedDepth2", 3},
                                     {"FuelBedDepth3", 12}, {"DuffDepth1", 1.5}, {"DuffDepth2", 10.5},
                                     {"ParticleCount0_25", 10 + p}, {"ParticleCount25_1", p % 13},
                                     {"ParticleCount1_3", p % 5}, {"HerbTonsPerAcre", 0.35}, {"WoodyTonsPerAcre", 1.2}});
        for (int s = 1; s <= 2; ++s) {
            QList<double> diameters, lengths;
            // Gives 10 to 20 pieces; plot 1 with s = 1 gets 12.
            for (int k = 0; k < 10 + (p + s) % 11; ++k) {
                // Diameters run in tenths from 3.1 up to at most 31.0: p = 1, k = 0, s = 1 gives
                // 3.1 + 0.8 = 3.9.
                diameters << 3.1 + ((p * 7 + k * 13 + s) % 280) / 10.0;
                lengths << 6 + (p + k * 3) % 40 + 0.5 * (k % 2);
            }
            f.addPieces(id, CalcFixture::speciesText(s + p % 3), diameters, lengths);
        }
    }
}

}

InventoryKind kindOf(ReportInventory inventory)
{
    return inventory == ReportInventory::PSExample ? InventoryKind::PhotoSeries : InventoryKind::PlanarIntercept;
}

// The calculation comes last because it takes the value of the log-lengths box and works on the
// plots and pieces loaded before it.
void loadInventory(ReportContentFixture &f, ReportInventory inventory)
{
    switch (inventory) {
    case ReportInventory::PIExample: copyExample(f, QStringLiteral("PIExample.ki3")); break;
    case ReportInventory::PSExample: copyExample(f, QStringLiteral("PSExample.kS3")); break;
    case ReportInventory::LargePI: largeInventory(f); break;
    }
    f.setLogLengths(inventory != ReportInventory::PSExample);
    // The notes mix control characters, braces, a backslash, a quote and both kinds of line break.
    // Braces and backslashes have a meaning of their own in RTF, so a writer must escape them.
    f.setAreaFields({{"Notes", QStringLiteral("Windy\x01 day\x07, fog\x1b and rain {x} \\ 6\" logs\r\nplot 3 burnt\nplot 5 wet")}});
    f.calculated();
}

ReportDocument &writeNotesReport(ReportContentFixture &f, ReportInventory inventory, const QString &notes)
{
    loadInventory(f, inventory);
    // Set after loadInventory, which stores notes of its own and would overwrite these.
    f.setAreaFields({{"Notes", notes}});
    if (inventory == ReportInventory::PSExample)
        WritePSLoadingReport(f.state, f.frame);
    else
        WritePIInputReport(f.state, f.frame);
    ReportDocument &doc = f.frame.vspView();
    // Ends the document so that the caller gets it complete. The reference points into the
    // fixture's frame and is good only while f lives.
    doc.endDocument();
    return doc;
}

QList<ReportCase> reportCases()
{
    QList<ReportCase> cases;
    for (ReportInventory inventory : {ReportInventory::PIExample, ReportInventory::LargePI}) {
        const char *which = inventory == ReportInventory::PIExample ? "example" : "64 plots";
        cases << ReportCase{which, inventory, WritePILoadingReport, "Fuel Loading and Depth Results"}
              << ReportCase{which, inventory, WritePIInputReport, "Plot Data"};
    }
    cases << ReportCase{"example", ReportInventory::PSExample, WritePSLoadingReport, "Fuel Loading and Depth Results"};
    // Names are given by position: loading and input for the example, the same for 64 plots, then
    // the photo series. A case added above needs its name at the same place here.
    const char *names[] = {"PI loading, example", "PI input, example", "PI loading, 64 plots", "PI input, 64 plots",
                           "PS loading, example"};
    for (int i = 0; i < cases.size(); ++i)
        cases[i].name = names[i];
    return cases;
}

QStringList numberTokens(const QString &text)
{
    // The whole token must be a number or a fraction: "12", "-3.5", ".5" and "1/4" count, while
    // "12.", "1,200" and "5%" do not.
    static const QRegularExpression number(QStringLiteral("^-?[0-9]*\\.?[0-9]+(/[0-9]*\\.?[0-9]+)?$"));
    QStringList found;
    for (const QString &token : text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
        if (number.match(token).hasMatch())
            found << token;
    return found;
}

QStringList documentNumbers(const ReportDocument &document, bool withRepeatedHeads)
{
    QStringList numbers;
    for (const ReportDocument::Block &block : document.blocks()) {
        if (block.kind == ReportDocument::Block::Paragraph)
            numbers << numberTokens(block.text);
        if (block.kind != ReportDocument::Block::Table)
            continue;
        const ReportTable &table = *block.table;
        for (int r = 1; r <= table.rowCount; ++r)
            for (int c = 1; c <= table.colCount; ++c) {
                const ReportCell &cell = table.at(r, c);
                // Skips columns laid out with no width, and repeated heads unless asked for.
                // Widths count from 0 and cells from 1; a missing width reads as 0, so a table not
                // yet laid out gives no numbers.
                if ((cell.repeatedHead && !withRepeatedHeads) || table.laidWidths.value(c - 1) <= 0)
                    continue;
                numbers << numberTokens(QString(cell.text).replace(u'\r', u' ').replace(u'\t', u' '));
            }
    }
    return numbers;
}

// Counts repeats: expected 5, 5, 7 against actual 5, 7 leaves one 5 missing. Extra tokens in
// actual are ignored.
QStringList missingTokens(const QStringList &expected, const QStringList &actual)
{
    QHash<QString, int> have;
    for (const QString &token : actual)
        ++have[token];
    QStringList missing;
    // A token not in the table is entered with 0, drops to -1 and so is reported.
    for (const QString &token : expected)
        if (--have[token] < 0)
            missing << token;
    return missing;
}

QString pdfText(const QString &pdf)
{
    QProcess tool;
    // The final "-" sends the text to standard output instead of a file. If the tool cannot start,
    // waitForFinished returns false and the result is empty, as it is after an error exit.
    tool.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!tool.waitForFinished(60000) || tool.exitCode() != 0)
        return QString();
    return QString::fromUtf8(tool.readAllStandardOutput());
}

QList<PdfWord> pdfWords(const QString &pdf)
{
    QProcess tool;
    tool.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    if (!tool.waitForFinished(60000) || tool.exitCode() != 0)
        return {};
    const QString html = QString::fromUtf8(tool.readAllStandardOutput());
    // Matches either the start of a page or one word with its box, in document order, so counting
    // page tags gives each word its page, from 1.
    static const QRegularExpression tag(QStringLiteral(
            "<page |<word xMin=\"([^\"]*)\" yMin=\"([^\"]*)\" xMax=\"([^\"]*)\" yMax=\"([^\"]*)\">([^<]*)</word>"));
    QList<PdfWord> words;
    int page = 0;
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(0).startsWith(QLatin1String("<page")))
            ++page;
        else
            words << PdfWord{page, m.captured(2).toDouble(), m.captured(4).toDouble(), m.captured(5),
                             m.captured(1).toDouble(), m.captured(3).toDouble()};
    }
    return words;
}

QStringList pdfFonts(const QString &pdf)
{
    QProcess tool;
    tool.start(QStringLiteral("pdffonts"), {pdf});
    if (!tool.waitForFinished(60000) || tool.exitCode() != 0)
        return {};
    QStringList fonts;
    const QStringList lines = QString::fromUtf8(tool.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    // The first two lines of the listing are the heading and its rule; after them the first word
    // of each line is the font name.
    for (const QString &line : lines.mid(2))
        fonts << line.section(u' ', 0, 0);
    return fonts;
}

// Empty when neither name is on the search path, which a caller should check before using
// officeToPdf.
QString officeProgram()
{
    for (const char *name : {"soffice", "libreoffice"}) {
        const QString found = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!found.isEmpty())
            return found;
    }
    return QString();
}

bool officeToPdf(const QStringList &rtfFiles, const QString &folder, QString *error)
{
    QProcess convert;
    convert.start(officeProgram(), QStringList{QStringLiteral("-env:UserInstallation=file://") + folder + QStringLiteral("/profile"),
                                               QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                                               QStringLiteral("pdf"), QStringLiteral("--outdir"), folder}
                                           + rtfFiles);
    // Also true when the program did not start or needs more than four minutes. *error is set only
    // on this path.
    if (!convert.waitForFinished(240000) || convert.exitCode() != 0) {
        *error = QString::fromLocal8Bit(convert.readAllStandardError());
        return false;
    }
    return true;
}
