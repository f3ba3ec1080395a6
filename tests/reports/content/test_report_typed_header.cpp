// A bar or "%d" typed into a box of the page header prints as typed, on its label's line,
// on every page: in our PDF of a report and of a graph sheet, and in LibreOffice's PDF of
// the report's RTF, whose header keeps its line breaks. The title stands alone on its line
// and the footer's page number is the page's.
#include "ReportExamples.h"
#include "reports/GraphSheets.h"
#include "reports/LoadingReport.h"
#include "reports/ReportDocumentPainter.h"
#include "support/FakeMainWindow.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace brn;

namespace {

// A line of a PDF page: its words left to right, joined by one blank.
struct PdfLine {
    int page;
    double top;
    QString text;
};

QList<PdfLine> pdfLines(const QString &pdf)
{
    QList<PdfWord> words = pdfWords(pdf);
    std::stable_sort(words.begin(), words.end(), [](const PdfWord &a, const PdfWord &b) {
        return a.page != b.page ? a.page < b.page : a.top < b.top;
    });
    QList<QList<PdfWord>> grouped;
    for (const PdfWord &word : words) {
        if (grouped.isEmpty() || grouped.last().first().page != word.page || word.top - grouped.last().first().top > 2)
            grouped << QList<PdfWord>();
        grouped.last() << word;
    }
    QList<PdfLine> lines;
    for (QList<PdfWord> &line : grouped) {
        std::sort(line.begin(), line.end(), [](const PdfWord &a, const PdfWord &b) { return a.left < b.left; });
        QStringList texts;
        for (const PdfWord &word : line)
            texts << word.text;
        lines << PdfLine{line.first().page, line.first().top, texts.join(u' ')};
    }
    return lines;
}

QString oneBlankApart(const QString &text)
{
    return text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts).join(u' ');
}

}

class TestReportTypedHeader : public QObject {
    Q_OBJECT
private slots:
    void typedTextPrintsAsTyped_data()
    {
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("typed");
        QTest::newRow("site") << int(AreaControl::AreaLocation) << "Site:" << "Unit 7 | Block 2 | Rim %d end";
        QTest::newRow("organisation") << int(AreaControl::Org) << "Organization:" << "Org 100%d";
        QTest::newRow("crew") << int(AreaControl::InventoryBy) << "Taken By:" << "J. Baker | K. Lee %d";
        // The date prints as the inventory holds it, a date, so it can hold neither.
    }
    void typedTextPrintsAsTyped()
    {
        QFETCH(int, box);
        QFETCH(QString, label);
        QFETCH(QString, typed);
        QTemporaryDir dir;
        QString error;

        ReportContentFixture f;
        loadInventory(f, ReportInventory::PIExample);
        f.folder.window->texts[AreaControl(box)] = typed;
        WritePILoadingReport(f.state, f.frame);
        ReportDocument &doc = f.frame.vspView();
        doc.endDocument();
        const int pages = doc.pageCount();
        QVERIFY(pages >= 2);   // the page number differs from page to page
        const QString ours = dir.filePath(QStringLiteral("ours.pdf"));
        QVERIFY2(writeReportPdf(doc, ours, &error), qPrintable(error));
        const QString rtf = dir.filePath(QStringLiteral("report.rtf"));
        QVERIFY(QFile::copy(doc.exportFile, rtf));

        // A graph sheet under the same header, as written to a PDF file without a printer.
        const QList<QImage> pictures(3, QImage(40, 20, QImage::Format_RGB32));
        LayOutGraphSheet(f.frame, GraphSheetTitle(GraphSheet::Loading), pictures);
        const QString sheet = dir.filePath(QStringLiteral("sheet.pdf"));
        QVERIFY2(writeReportPdf(f.frame.vspView(), sheet, &error), qPrintable(error));

        struct Output { QString pdf, title; int pages; };
        QList<Output> outputs{{ours, PILoadingTitle, pages}, {sheet, GraphSheetTitle(GraphSheet::Loading), 1}};
        if (!officeProgram().isEmpty()) {
            QVERIFY2(officeToPdf({rtf}, dir.path(), &error), qPrintable(error));
            outputs << Output{dir.filePath(QStringLiteral("report.pdf")), PILoadingTitle, 0};
        }
        const QString expected = oneBlankApart(label + u' ' + typed);
        for (const Output &output : outputs) {
            const QList<PdfLine> lines = pdfLines(output.pdf);
            QStringList all;
            for (const PdfLine &line : lines)
                all << QStringLiteral("%1: %2").arg(line.page).arg(line.text);
            const QString shown = output.pdf + u'\n' + all.mid(0, 40).join(u'\n');
            int pageCount = 0;
            for (const PdfLine &line : lines)
                pageCount = std::max(pageCount, line.page);
            if (output.pages > 0)
                QCOMPARE(pageCount, output.pages);
            for (int page = 1; page <= pageCount; ++page) {
                int labelled = 0, titled = 0, numbered = 0, organisations = 0;
                for (const PdfLine &line : lines) {
                    if (line.page != page)
                        continue;
                    labelled += line.text == expected;
                    titled += line.text == output.title;
                    organisations += line.text.startsWith(QLatin1String("Organization:"));
                    numbered += line.text.endsWith(QStringLiteral("Page: %1").arg(page));
                }
                QVERIFY2(labelled == 1, qPrintable(QStringLiteral("page %1\n").arg(page) + shown));
                QVERIFY2(titled == 1, qPrintable(QStringLiteral("page %1\n").arg(page) + shown));
                QVERIFY2(organisations == 1, qPrintable(QStringLiteral("page %1\n").arg(page) + shown));
                QVERIFY2(numbered == 1, qPrintable(QStringLiteral("page %1\n").arg(page) + shown));
            }
        }
        if (outputs.size() < 3)
            QSKIP("LibreOffice is not installed (scripts/setup.sh installs it): its PDF of the RTF was not checked");
    }
};

QTEST_MAIN(TestReportTypedHeader)
#include "test_report_typed_header.moc"
