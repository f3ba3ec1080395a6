// Page-header values too long for one line wrap within the page: in our PDF of a report
// and of a graph sheet, and in LibreOffice's PDF of the report's RTF, every word of them
// is there, nothing lies beyond the paper's edge and the page body begins below the
// header's rule. Tabs and line breaks typed into a value print as blanks.
#include "ReportExamples.h"
#include "reports/GraphSheets.h"
#include "reports/InputDataReport.h"
#include "reports/ReportDocumentPainter.h"
#include "support/FakeMainWindow.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace brn;

namespace {

const QString LongSite = QStringLiteral(
        "Upper North Fork of the Middle Fork drainage, unit 14 west of the ridge trail, "
        "below the old fire lookout and above Lost Cabin Spring");
const QString LongOrganization = QStringLiteral(
        "Northern Rockies Fire Science Cooperative, Fuels Inventory and Monitoring Program, "
        "Field Station at Elk Meadows");
// A site name without a blank, wider than the page.
QString unbrokenSite()
{
    QString name;
    for (int i = 0; i < 160; ++i)
        name += QChar(u'a' + (i * 7) % 26);
    return name;
}

// Without blanks, and ligatures (pdftotext's "ﬁ") as their letters.
QString squeezed(QString text)
{
    return text.remove(QRegularExpression(QStringLiteral("\\s"))).normalized(QString::NormalizationForm_KC);
}

// What a page of a PDF shows: its words, the bottom of the header's rule and the top of
// the first word below it (points).
struct PdfPage {
    QList<PdfWord> words;
    double ruleBottom = 0;
    double bodyTop = 0;
    QString header;   // the words above the rule, joined without blanks
};

QList<PdfPage> pdfPages(const QString &pdf)
{
    QList<PdfPage> pages;
    for (const PdfWord &word : pdfWords(pdf)) {
        while (pages.size() < word.page)
            pages << PdfPage();
        pages[word.page - 1].words << word;
    }
    for (PdfPage &page : pages) {
        for (const PdfWord &word : page.words)
            if (word.text.startsWith(QLatin1String("_____")))
                page.ruleBottom = word.bottom;
        page.bodyTop = 1e9;
        for (const PdfWord &word : page.words) {
            if (word.bottom < page.ruleBottom)
                page.header += squeezed(word.text);
            else if (word.top > page.ruleBottom)
                page.bodyTop = std::min(page.bodyTop, word.top);
        }
    }
    return pages;
}


// The words of the pages that lie beyond the paper's edges (points).
QStringList wordsOffThePaper(const QList<PdfPage> &pages, double width, double height)
{
    QStringList off;
    for (const PdfPage &page : pages)
        for (const PdfWord &word : page.words)
            if (word.left < 0 || word.right > width + 0.5 || word.top < 0 || word.bottom > height + 0.5)
                off << QStringLiteral("page %1: %2 (%3 to %4)").arg(word.page).arg(word.text).arg(word.left).arg(word.right);
    return off;
}

}

class TestReportLongHeader : public QObject {
    Q_OBJECT
private slots:
    void headerWrapsWithinThePage_data()
    {
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("organization");
        QTest::addColumn<QString>("shown");   // the site as printed
        QTest::newRow("long site and organization") << LongSite << LongOrganization << LongSite;
        QTest::newRow("site without a blank") << unbrokenSite() << QStringLiteral("USFS") << unbrokenSite();
        QTest::newRow("tab and line break in the site")
                << QStringLiteral("North\tRidge\r\nUnit 2\nEast") << QStringLiteral("USFS") << QStringLiteral("North Ridge Unit 2 East");
    }
    void headerWrapsWithinThePage()
    {
        QFETCH(QString, site);
        QFETCH(QString, organization);
        QFETCH(QString, shown);
        QTemporaryDir dir;
        QString error;
        // The site's words apart, none joined to the next.
        QStringList words = shown.split(u' ');
        for (QString &word : words)
            word = QRegularExpression::escape(word);
        const QRegularExpression wordsApart(words.join(QStringLiteral("\\s+")));
        auto apart = [&](const QString &pdf) {
            return words.size() == 1 || wordsApart.match(pdfText(pdf).normalized(QString::NormalizationForm_KC)).hasMatch();
        };

        // A text report: our PDF and LibreOffice's PDF of its RTF.
        ReportContentFixture f;
        loadInventory(f, ReportInventory::PIExample);
        f.folder.window->texts[AreaControl::AreaLocation] = site;
        f.folder.window->texts[AreaControl::Org] = organization;
        WritePIInputReport(f.state, f.frame);
        ReportDocument &doc = f.frame.vspView();
        doc.endDocument();
        const QString ours = dir.filePath(QStringLiteral("ours.pdf"));
        QVERIFY2(writeReportPdf(doc, ours, &error), qPrintable(error));
        const QString rtf = dir.filePath(QStringLiteral("report.rtf"));
        QVERIFY(QFile::copy(doc.exportFile, rtf));
        QStringList pdfs{ours};
        if (!officeProgram().isEmpty()) {
            QVERIFY2(officeToPdf({rtf}, dir.path(), &error), qPrintable(error));
            pdfs << dir.filePath(QStringLiteral("report.pdf"));
        }
        for (const QString &pdf : pdfs) {
            const QList<PdfPage> pages = pdfPages(pdf);
            QVERIFY(!pages.isEmpty());
            const QStringList off = wordsOffThePaper(pages, 792, 612);
            QVERIFY2(off.isEmpty(), qPrintable(pdf + u'\n' + off.mid(0, 5).join(u'\n')));
            for (const PdfPage &page : pages) {
                QVERIFY2(page.header.contains(squeezed(shown)), qPrintable(pdf + u'\n' + page.header));
                QVERIFY2(page.header.contains(squeezed(organization)), qPrintable(pdf + u'\n' + page.header));
                QVERIFY2(page.ruleBottom > 0 && page.bodyTop > page.ruleBottom, qPrintable(pdf));
            }
            QVERIFY2(apart(pdf), qPrintable(pdf + u'\n' + pdfText(pdf).left(1500)));
        }

        // A graph sheet on portrait paper: the pictures begin below the header's rule.
        const QList<QImage> pictures(3, QImage(40, 20, QImage::Format_RGB32));
        LayOutGraphSheet(f.frame, GraphSheetTitle(GraphSheet::Loading), pictures);
        const ReportDocument &sheet = f.frame.vspView();
        const QString sheetPdf = dir.filePath(QStringLiteral("sheet.pdf"));
        QVERIFY2(writeReportPdf(sheet, sheetPdf, &error), qPrintable(error));
        const QList<PdfPage> pages = pdfPages(sheetPdf);
        QCOMPARE(pages.size(), 1);
        const QStringList off = wordsOffThePaper(pages, 612, 792);
        QVERIFY2(off.isEmpty(), qPrintable(off.mid(0, 5).join(u'\n')));
        QVERIFY2(pages[0].header.contains(squeezed(shown)), qPrintable(pages[0].header));
        QVERIFY2(pages[0].header.contains(squeezed(organization)), qPrintable(pages[0].header));
        QVERIFY(apart(sheetPdf));
        int drawn = 0;
        for (const PagePiece &piece : sheet.pages().first().pieces) {
            if (piece.kind != PagePiece::Picture)
                continue;
            ++drawn;
            QVERIFY2(piece.rect.top() / 20 > pages[0].ruleBottom, qPrintable(QString::number(piece.rect.top() / 20)));
            QVERIFY(piece.rect.bottom() <= sheet.paperHeight);
        }
        QCOMPARE(drawn, 3);
        if (pdfs.size() < 2)
            QSKIP("LibreOffice is not installed (scripts/setup.sh installs it): its PDF of the RTF was not checked");
    }

    // A chart is drawn at two thirds of its size at least: charts go on to a further page
    // before they would be smaller, and a sheet whose chart would be smaller even alone on
    // a page is refused with the reason. Read back from our PDF: every chart below the
    // header's rule and above the footer's first line.
    void graphSheetChartsKeepTwoThirds_data()
    {
        QTest::addColumn<int>("siteLength");
        QTest::addColumn<bool>("landscape");
        QTest::addColumn<int>("margin");   // what the printer leaves unprinted on each side, points
        QTest::addColumn<bool>("refused");
        QTest::newRow("280 characters, portrait") << 280 << false << 0 << false;
        QTest::newRow("1200 characters, landscape, 72 pt") << 1200 << true << 72 << false;
        QTest::newRow("2000 characters, portrait, 72 pt") << 2000 << false << 72 << false;
        QTest::newRow("2000 characters, landscape, 72 pt") << 2000 << true << 72 << true;
        QTest::newRow("2400 characters, portrait, 72 pt") << 2400 << false << 72 << true;
    }
    void graphSheetChartsKeepTwoThirds()
    {
        QFETCH(int, siteLength);
        QFETCH(bool, landscape);
        QFETCH(int, margin);
        QFETCH(bool, refused);
        ReportContentFixture f;
        QString site;
        for (int i = 1; site.size() < siteLength; ++i)
            site += QStringLiteral("Ridge%1 ").arg(i, 4, 10, QLatin1Char('0'));
        f.folder.window->texts[AreaControl::AreaLocation] = site.left(siteLength);
        PrinterPaper paper;
        paper.size = landscape ? QSizeF(15840, 12240) : QSizeF(12240, 15840);
        paper.printable = QRectF(QPointF(), paper.size).adjusted(margin * 20, margin * 20, -margin * 20, -margin * 20);
        const QList<QImage> pictures(3, QImage(40, 20, QImage::Format_RGB32));
        QString why;
        const bool laidOut = LayOutGraphSheet(f.frame, GraphSheetTitle(GraphSheet::Loading), pictures, paper, {}, &why);
        QCOMPARE(laidOut, !refused);
        if (refused) {
            QCOMPARE(why, QStringLiteral("The page header leaves no room for the charts on this paper."));
            return;
        }

        const ReportDocument &sheet = f.frame.vspView();
        QTemporaryDir dir;
        QString error;
        const QString pdf = dir.filePath(QStringLiteral("sheet.pdf"));
        QVERIFY2(writeReportPdf(sheet, pdf, &error), qPrintable(error));
        const QList<PdfPage> pages = pdfPages(pdf);
        QCOMPARE(pages.size(), sheet.pageCount());
        int drawn = 0;
        for (int p = 0; p < sheet.pageCount(); ++p) {
            double footerTop = 1e9;
            for (const PdfWord &word : pages[p].words)
                if (word.text == QLatin1String("Page:"))
                    footerTop = word.top;
            for (const PagePiece &piece : sheet.pages()[p].pieces) {
                if (piece.kind != PagePiece::Picture)
                    continue;
                ++drawn;
                const QString where = QStringLiteral("page %1, chart at %2 pt, %3 high").arg(p + 1).arg(piece.rect.top() / 20).arg(piece.rect.height());
                QVERIFY2(piece.rect.height() >= GraphPictureHeight * SmallestGraphScale - 0.01, qPrintable(where));
                QVERIFY2(piece.rect.top() / 20 > pages[p].ruleBottom && piece.rect.bottom() / 20 < footerTop, qPrintable(where));
            }
        }
        QCOMPARE(drawn, 3);
    }
};

QTEST_MAIN(TestReportLongHeader)
#include "test_report_long_header.moc"
