// The 3.1"+ class captions of the reports name the classes their numbers were computed
// for. A planar intercept whose first class break is 0 is calculated with breaks 6, 9 and
// 20, so its loading report reads, in our PDF and in LibreOffice's PDF of our RTF, word
// for word as the report of breaks 6, 9, 20 does; the input-data report lists the breaks
// as entered. A photo series keeps its own rule: a break of 0 leaves out the classes above.
#include "ReportExamples.h"
#include "reports/InputDataReport.h"
#include "reports/LoadingReport.h"
#include "reports/PhotoSeriesReport.h"
#include "reports/ReportDocumentPainter.h"
#include "support/FakeMainWindow.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace brn;

namespace {

using Breaks = QList<int>;

// The report written for an inventory with these breaks (stored and in the window's
// boxes), calculated, with log lengths where it has pieces.
struct WrittenReport {
    QString pdfText;      // our PDF, through pdftotext -layout
    QString officeText;   // LibreOffice's PDF of our RTF; empty when LibreOffice is missing
    QStringList heads;    // gLargeClassHead1 + Tail1 .. Head4 + Tail4
    QList<QStringList> tables;   // every table's rows, cells joined by "|"
};

WrittenReport writeReport(ReportInventory inventory, const Breaks &breaks,
                          const std::function<void(AppState &, ReportFrame &)> &write, const QString &folder)
{
    WrittenReport out;
    ReportContentFixture f(kindOf(inventory));
    loadInventory(f, inventory);
    f.setAreaFields({{"Lrgebrk1", breaks[0]}, {"Lrgebrk2", breaks[1]}, {"Lrgebrk3", breaks[2]}});
    const AreaControl boxes[] = {AreaControl::LrgeWdyBp1, AreaControl::LrgeWdyBp2, AreaControl::LrgeWdyBp3};
    for (int i = 0; i < 3; ++i)
        f.folder.window->texts[boxes[i]] = QString::number(breaks[i]);
    f.calculated();
    write(f.state, f.frame);
    ReportDocument &doc = f.frame.vspView();
    doc.endDocument();
    for (int n = 1; n <= 4; ++n)
        out.heads << (f.frame.gLargeClassHead[n] + f.frame.gLargeClassTail[n]).trimmed();
    for (const ReportTable *table : f.tables())
        out.tables << ReportContentFixture::rowTexts(*table);

    const QString pdf = folder + QStringLiteral("/ours.pdf");
    QString error;
    if (!writeReportPdf(doc, pdf, &error))
        qWarning() << error;
    out.pdfText = pdfText(pdf);
    if (!officeProgram().isEmpty()) {
        const QString rtf = folder + QStringLiteral("/report.rtf");
        QFile::remove(rtf);
        QFile::copy(doc.exportFile, rtf);
        if (officeToPdf({rtf}, folder, &error))
            out.officeText = pdfText(folder + QStringLiteral("/report.pdf"));
        else
            qWarning() << error;
    }
    return out;
}

// Lines of a PDF's text with their blanks left out, so cells read as one run.
QStringList squeezedLines(const QString &text)
{
    QStringList lines;
    for (QString line : text.split(u'\n')) {
        line.remove(QRegularExpression(QStringLiteral("\\s")));
        if (!line.isEmpty())
            lines << line;
    }
    return lines;
}

int linesContaining(const QStringList &lines, const QString &run)
{
    return int(std::count_if(lines.cbegin(), lines.cend(), [&](const QString &l) { return l.contains(run); }));
}

// A caption naming a class bound of 0: a class ending at "-0"" or starting at "0.1"".
bool namesBreakZero(const QString &word)
{
    return word.contains(QLatin1String("-0\"")) || word.startsWith(QLatin1String("0.1\""));
}

const QStringList ComputedClasses = {"3.1\"-6\"", "6.1\"-9\"", "9.1\"-20\"", "20.1\"+"};

}

class TestReportClassCaptions : public QObject {
    Q_OBJECT

private slots:
    void planarLoadingReportNamesTheComputedClasses_data()
    {
        QTest::addColumn<Breaks>("breaks");
        QTest::newRow("0 0 0") << Breaks{0, 0, 0};
        QTest::newRow("0 9 20") << Breaks{0, 9, 20};
    }
    void planarLoadingReportNamesTheComputedClasses()
    {
        QFETCH(Breaks, breaks);
        QTemporaryDir dir;
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("reference"))));
        const WrittenReport reference = writeReport(ReportInventory::PIExample, {6, 9, 20}, WritePILoadingReport,
                                                    dir.filePath(QStringLiteral("reference")));
        const WrittenReport report =
            writeReport(ReportInventory::PIExample, breaks, WritePILoadingReport, dir.path());

        // The captions of breaks 6, 9, 20: the parameter block, the plot table (head over
        // tail), Species Delineation, Piece Count and its species table.
        QCOMPARE(reference.heads, ComputedClasses);
        QCOMPARE(report.heads, ComputedClasses);
        const QStringList lines = squeezedLines(reference.pdfText);
        // The block reads 3.1"-6" .. 20.1"+ down its rows; the species tables across one row.
        QCOMPARE(linesContaining(lines, ComputedClasses.join(QString()) + "Total"), 2);
        // The plot and piece-count tables: the tails under their heads 3.1"-, 6.1"-, 9.1"-.
        QVERIFY(linesContaining(lines, "6\"9\"20\"20.1\"+") >= 2);
        for (const QString &c : ComputedClasses)
            QVERIFY2(linesContaining(lines, c) >= 3, qPrintable(c));

        // The same numbers under the same captions, page for page, in both PDFs.
        QVERIFY(!report.pdfText.isEmpty());
        QCOMPARE(report.tables, reference.tables);
        QCOMPARE(report.pdfText.split(u'\f'), reference.pdfText.split(u'\f'));
        if (officeProgram().isEmpty())
            QSKIP("LibreOffice is not installed (scripts/setup.sh installs it)");
        QVERIFY(!report.officeText.isEmpty());
        QCOMPARE(report.officeText.split(u'\f'), reference.officeText.split(u'\f'));
        for (const QString &text : {report.pdfText, report.officeText})
            for (const QString &word : text.split(QRegularExpression(QStringLiteral("\\s+"))))
                QVERIFY2(!namesBreakZero(word), qPrintable(word));
    }

    // The input-data report has no 3.1"+ results: its block lists the breaks as entered.
    void inputDataReportListsTheBreaksAsEntered()
    {
        QTemporaryDir dir;
        const WrittenReport report = writeReport(ReportInventory::PIExample, {0, 9, 20}, WritePIInputReport, dir.path());
        const QStringList block = report.tables.first();
        QCOMPARE(block.mid(3, 4).join(u'/').count(QStringLiteral("|0\"")), 1);   // upper bound 0 as typed
        QVERIFY(linesContaining(squeezedLines(report.pdfText), "3.1\"-0\"") == 1);
    }

    // A photo series with all three breaks 0 has one 3.1"+ class, whose loading is the
    // book's 3.1"+ loading: never the planar intercept's four classes.
    void photoSeriesKeepsItsOwnRule()
    {
        QTemporaryDir dir;
        const WrittenReport report = writeReport(ReportInventory::PSExample, {0, 0, 0}, WritePSLoadingReport, dir.path());
        QCOMPARE(report.heads.mid(0, 2), (QStringList{"3.1\"+", ""}));
        for (const QString &text : {report.pdfText, report.officeText}) {
            QVERIFY(!text.contains(QStringLiteral("-6\"")));
            QVERIFY(!text.contains(QStringLiteral("20.1")));
        }
        QVERIFY(report.pdfText.contains(QStringLiteral("3.1\"+")));
    }
};

QTEST_MAIN(TestReportClassCaptions)
#include "test_report_class_captions.moc"
