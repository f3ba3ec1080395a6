/*
 * Reduces a report document to paragraphs and table cells, then holds that text against the record
 * of what was entered. ReadReportText makes the text; CheckReport finds the class breaks by fixed
 * position in the first table and the species tables by the ending of a title cell. A change to
 * the layout of the parameter block therefore has to be followed in the row and column numbers
 * here. Disagreements come back as findings, and neither the text nor the record is changed.
 */
#include "ReportChecks.h"
#include "reports/ReportDocument.h"

#include <QLocale>
#include <QSet>

namespace seq {

// Paragraphs and tables go into separate lists, each in document order; where a paragraph stood
// between two tables is lost.
ReportText ReadReportText(const brn::ReportDocument &document)
{
    ReportText text;
    for (const brn::ReportDocument::Block &block : document.blocks()) {
        if (block.kind == brn::ReportDocument::Block::Paragraph)
            text.paragraphs << block.text;
        if (block.kind != brn::ReportDocument::Block::Table || !block.table)
            continue;
        QList<QStringList> rows;
        // The document's table counts rows and columns from 1, the lists built here from 0: the
        // cell at (4, 6) ends up as rows[3][5] when no repeated head row was dropped before it.
        for (int r = 1; r <= block.table->rowCount; ++r) {
            // A title and caption block repeated on a new page is no row of the table's own.
            if (block.table->colCount > 0 && block.table->at(r, 1).repeatedHead)
                continue;
            QStringList cells;
            for (int c = 1; c <= block.table->colCount; ++c)
                cells << block.table->at(r, c).text;
            rows << cells;
        }
        text.tables << rows;
    }
    return text;
}

QString ReportText::dump() const
{
    QStringList lines = paragraphs;
    for (const QList<QStringList> &table : tables) {
        lines << QStringLiteral("--");
        for (const QStringList &row : table)
            lines << row.join(u'|');
    }
    return lines.join(u'\n');
}

namespace {

const QString In = QStringLiteral("\"");

// Fifteen significant digits hide the binary remainder of a sum: 6 + 0.1 gives "6.1", and a whole
// break such as 9 stays "9".
QString captionNumber(double v)
{
    return QLocale::c().toString(v, 'g', 15);
}

// The class-break rows a parameter block prints for these breaks: the classes in use, a
// closed class as its two ends, the last one open. The planar-intercept loading report
// names the classes computed, 6, 9 and 20 when the first break is 0.
QStringList expectedBreakRows(ReportKind kind, std::array<double, 3> b, int rows)
{
    if (kind == ReportKind::InterceptLoading && b[0] == 0)
        b = {6, 9, 20};
    // The first break of 0 ends the list. Breaks 6, 9, 0 give three classes: 3.1"-6", 6.1"-9" and
    // 9.1"+, then blank rows. With four classes in use and three rows asked for, the third row is
    // a closed class and the open one has no row.
    const int inUse = b[0] == 0 ? 1 : b[1] == 0 ? 2 : b[2] == 0 ? 3 : 4;
    QStringList expected;
    for (int n = 1; n <= rows; ++n) {
        if (n > inUse) {
            expected << QString();
            continue;
        }
        const QString start = n == 1 ? QStringLiteral("3.1") : captionNumber(b[n - 2] + 0.1);
        expected << (n < inUse ? start + In + u'-' + captionNumber(b[n - 1]) + In : start + In + u'+');
    }
    return expected;
}

// Blank text is no number, which lets the species check tell caption rows from value rows.
bool isNumber(const QString &text)
{
    bool ok = false;
    QLocale::c().toDouble(text.trimmed(), &ok);
    return ok;
}

}

QList<Finding> CheckReport(ReportKind kind, const ReportText &report, const InventoryRecord &record,
                           const QSet<QString> &known)
{
    QList<Finding> found;
    const QString name = kind == ReportKind::InterceptLoading ? QStringLiteral("Planar Intercept Output")
                       : kind == ReportKind::InterceptInput   ? QStringLiteral("Input Data")
                                                              : QStringLiteral("Photo Series Loading");
    if (report.tables.isEmpty())
        return {{QStringLiteral("report-parameters"), name + QStringLiteral(": no parameter block")}};

    // The class breaks of the open inventory.
    const bool passBreaks = known.contains(QStringLiteral("class-breaks")) && record.createdByNew;
    // The breaks are passed over when the fault is a known one and the record was created by New;
    // either alone still has them compared.
    if (!passBreaks) {
        const QList<QStringList> &block = report.tables.first();
        const bool photo = kind == ReportKind::PhotoLoading;
        const int breakCol = photo ? 1 : 6;
        const int rows = photo ? 3 : 4;
        const QStringList expected = expectedBreakRows(kind, record.breaks, rows);
        QStringList printed;
        for (int n = 1; n <= rows; ++n) {
            const int r = 3 + n;   // rows 4 on, from 1
            QString row;
            // A block that is too short gives an empty text, equal to what a class not in use
            // expects. The three cells are joined, so the caption may be spread over them or stand
            // in one.
            if (r <= block.size())
                for (int c = breakCol; c <= breakCol + 2 && c <= block[r - 1].size(); ++c)
                    row += block[r - 1][c - 1];
            printed << row;
        }
        if (printed != expected)
            found << Finding{QStringLiteral("report-class-breaks"),
                             QStringLiteral("%1 prints the class breaks [%2]; the open inventory's are %3/%4/%5: [%6]")
                                 .arg(name, printed.join(QStringLiteral(", ")), NumberText(record.breaks[0]),
                                      NumberText(record.breaks[1]), NumberText(record.breaks[2]),
                                      expected.join(QStringLiteral(", ")))};
    }

    // One row per species, for the species of the pieces entered.
    if (kind != ReportKind::InterceptLoading || known.contains(QStringLiteral("species-blanks")))
        return found;
    QSet<QString> entered;
    for (const PlotRecord &plot : record.plots)
        for (const Piece &piece : plot.pieces)
            if (!piece.species.trimmed().isEmpty())
                entered << piece.species.trimmed();
    for (const QList<QStringList> &table : report.tables) {
        QString title;
        // The ending matches "Species Delineation" as well as "Piece Count Species Delineation",
        // so both tables are held against the same set of species.
        for (const QStringList &row : table)
            for (const QString &cell : row)
                if (cell.trimmed().endsWith(QLatin1String("Species Delineation")))
                    title = cell.trimmed();
        if (title.isEmpty())
            continue;
        QStringList species;
        for (const QStringList &row : table) {
            // A species row has six cells, a name and five numbers. Anything else, the captions
            // and the total row included, is left out.
            if (row.size() != 6 || row[0].trimmed().isEmpty() || row[0].trimmed() == QLatin1String("Total"))
                continue;
            bool numbers = true;
            for (int c = 1; c < 6; ++c)
                numbers = numbers && isNumber(row[c]);
            if (numbers)
                species << row[0].trimmed();
        }
        const QSet<QString> printed(species.begin(), species.end());
        // The set drops repeats, so a smaller set than list means a species was printed twice.
        if (printed.size() != species.size())
            found << Finding{QStringLiteral("report-species-rows"),
                             QStringLiteral("%1, \"%2\": a species on more than one row: %3")
                                 .arg(name, title, species.join(QStringLiteral("; ")))};
        if (printed != entered) {
            // A QSet has no fixed order; sorting keeps the message the same from run to run.
            QStringList a(printed.begin(), printed.end()), b(entered.begin(), entered.end());
            a.sort();
            b.sort();
            found << Finding{QStringLiteral("report-species-rows"),
                             QStringLiteral("%1, \"%2\" lists the species [%3]; the pieces entered are of [%4]")
                                 .arg(name, title, a.join(QStringLiteral("; ")), b.join(QStringLiteral("; ")))};
        }
    }
    return found;
}

}
