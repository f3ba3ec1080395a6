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
// A site of `length` characters in words of ten; one of ShortSite takes one line of any
// page header.
QString ridgeSite(int length)
{
    QString site;
    for (int i = 1; site.size() < length; ++i)
        site += QStringLiteral("Ridge%1 ").arg(i, 4, 10, QLatin1Char('0'));
    return site.left(length);
}
constexpr int ShortSite = 20;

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

    // A chart is as large as the paper lets it be under a short header: as wide as the
    // page, on small paper too, unless the page is too short for that (then the charts of a
    // page reach down to the footer). A tall header shrinks it to two thirds of that at
    // least, and charts share a page only at two thirds of their full size at least, or
    // at no loss: before they would be smaller they go on to a further page, and a sheet
    // whose chart would be smaller even alone on a page is refused, naming the header.
    // Paper on which not even the shortest header leaves room is refused naming the paper.
    // Read back from our PDF: every chart below the header's rule and above the footer.
    void graphSheetChartsFitPaperAndHeader_data()
    {
        QTest::addColumn<QSizeF>("paper");   // portrait, twips
        QTest::addColumn<bool>("landscape");
        QTest::addColumn<int>("margin");     // what the printer leaves unprinted on each side, points
        QTest::addColumn<int>("siteLength");
        QTest::addColumn<QString>("fills");   // "width": each chart as wide as the page lets it be;
                                              // "height": a page's charts down to the footer
        QTest::addColumn<QString>("why");     // empty: laid out
        const QSizeF letter(12240, 15840), a4(11906, 16838), a6(5953, 8391), card(5760, 8640);
        const QString header = GraphSheetHeaderLeavesNoRoom;
        for (const auto &[name, paper] : {std::pair{"Letter", letter}, {"A4", a4}, {"A6", a6}, {"4x6 in", card}}) {
            QTest::addRow("%s, short header", name) << paper << false << 12 << ShortSite << "width" << "";
            QTest::addRow("%s landscape, short header", name) << paper << true << 12 << ShortSite << "height" << "";
        }
        QTest::newRow("Letter, 280 characters") << letter << false << 0 << 280 << "" << "";
        QTest::newRow("Letter landscape, 1200 characters, 72 pt") << letter << true << 72 << 1200 << "" << "";
        QTest::newRow("Letter, 2000 characters, 72 pt") << letter << false << 72 << 2000 << "" << "";
        QTest::newRow("A6, 140 characters") << a6 << false << 12 << 140 << "" << "";
        QTest::newRow("A6 landscape, 100 characters") << a6 << true << 12 << 100 << "" << "";
        QTest::newRow("Letter landscape, 2000 characters, 72 pt") << letter << true << 72 << 2000 << "" << header;
        QTest::newRow("Letter, 2400 characters, 72 pt") << letter << false << 72 << 2400 << "" << header;
        QTest::newRow("A4, 4000 characters") << a4 << false << 12 << 4000 << "" << header;
        for (const auto &[name, paper] : {std::pair{"A6", a6}, {"4x6 in", card}}) {
            QTest::addRow("%s, 200 characters", name) << paper << false << 12 << 200 << "" << header;
            QTest::addRow("%s landscape, 200 characters", name) << paper << true << 12 << 200 << "" << header;
        }
        const QString paper = GraphSheetPaperTooSmall;
        QTest::newRow("2 by 1 in label") << QSizeF(1440, 2880) << true << 0 << ShortSite << "" << paper;
        QTest::newRow("1.25 in wide") << QSizeF(1800, 15840) << false << 0 << ShortSite << "" << paper;
    }
    void graphSheetChartsFitPaperAndHeader()
    {
        QFETCH(QSizeF, paper);
        QFETCH(bool, landscape);
        QFETCH(int, margin);
        QFETCH(int, siteLength);
        QFETCH(QString, fills);
        QFETCH(QString, why);
        ReportContentFixture f;
        PrinterPaper printerPaper;
        printerPaper.size = landscape ? paper.transposed() : paper;
        printerPaper.printable = QRectF(QPointF(), printerPaper.size).adjusted(margin * 20, margin * 20, -margin * 20, -margin * 20);
        const QList<QImage> pictures(3, QImage(40, 20, QImage::Format_RGB32));
        auto layOut = [&](int length, QString *refusal) {
            f.folder.window->texts[AreaControl::AreaLocation] = ridgeSite(length);
            return LayOutGraphSheet(f.frame, GraphSheetTitle(GraphSheet::Loading), pictures, printerPaper, {}, refusal);
        };
        // The size of a chart on this paper under a short header.
        QString refusal;
        const bool shortLaidOut = layOut(ShortSite, &refusal);
        const QSizeF shortChart = shortLaidOut ? f.frame.vspView().pages().first().pieces.last().rect.size() : QSizeF();
        const bool laidOut = layOut(siteLength, &refusal);
        QCOMPARE(refusal, why);
        QCOMPARE(laidOut, why.isEmpty());
        if (!laidOut)
            return;

        const ReportDocument &sheet = f.frame.vspView();
        const double widest = std::min(GraphPictureWidth, sheet.pageRightX() - sheet.pageLeftX());
        QTemporaryDir dir;
        QString error;
        const QString pdf = dir.filePath(QStringLiteral("sheet.pdf"));
        QVERIFY2(writeReportPdf(sheet, pdf, &error), qPrintable(error));
        const QList<PdfPage> pages = pdfPages(pdf);
        QCOMPARE(pages.size(), sheet.pageCount());
        const QStringList off = wordsOffThePaper(pages, printerPaper.size.width() / 20, printerPaper.size.height() / 20);
        QVERIFY2(off.isEmpty(), qPrintable(off.mid(0, 5).join(u'\n')));
        int drawn = 0;
        for (int p = 0; p < sheet.pageCount(); ++p) {
            double footerTop = 1e9;
            for (const PdfWord &word : pages[p].words)
                if (word.text == QLatin1String("Page:"))
                    footerTop = word.top;
            QList<QRectF> charts;
            for (const PagePiece &piece : sheet.pages()[p].pieces)
                if (piece.kind == PagePiece::Picture)
                    charts << piece.rect;
            for (const QRectF &chart : charts) {
                ++drawn;
                const QString where = QStringLiteral("page %1 of %2: chart at %3 pt, %4 by %5 twips; %6 by %7 under a short header")
                                              .arg(p + 1).arg(sheet.pageCount()).arg(chart.top() / 20).arg(chart.width())
                                              .arg(chart.height()).arg(shortChart.width()).arg(shortChart.height());
                QVERIFY2(chart.top() / 20 > pages[p].ruleBottom && chart.bottom() / 20 < footerTop, qPrintable(where));
                QVERIFY2(chart.height() >= shortChart.height() * SmallestGraphScale - 0.01, qPrintable(where));
                if (charts.size() > 1)
                    QVERIFY2(chart.height() >= GraphPictureHeight * SmallestGraphScale - 0.01
                                     || chart.height() >= shortChart.height() - 0.01,
                             qPrintable(where));
                if (fills == QLatin1String("width"))
                    QVERIFY2(qAbs(chart.width() - widest) < 0.01, qPrintable(where));
            }
            // The charts end a gap of 10 points above the footer's first line.
            if (fills == QLatin1String("height"))
                QVERIFY2(qAbs(charts.last().bottom() / 20 - (footerTop - 10)) < 2,
                         qPrintable(QStringLiteral("page %1: charts end at %2 pt, the footer begins at %3 pt")
                                            .arg(p + 1).arg(charts.last().bottom() / 20).arg(footerTop)));
        }
        QCOMPARE(drawn, 3);
    }

    // A sheet of no charts but the words that say why (statistics of one plot) is refused
    // only where its line has no room, naming the header or the paper as for charts.
    void graphSheetNoteFitsPaperAndHeader_data()
    {
        QTest::addColumn<QSizeF>("paper");   // twips
        QTest::addColumn<int>("siteLength");
        QTest::addColumn<QString>("why");
        QTest::newRow("Letter, short header") << QSizeF(12240, 15840) << ShortSite << "";
        QTest::newRow("A6, short header") << QSizeF(5953, 8391) << ShortSite << "";
        QTest::newRow("A6, 400 characters") << QSizeF(5953, 8391) << 400 << GraphSheetHeaderLeavesNoRoom;
        QTest::newRow("2 by 1 in label") << QSizeF(2880, 1440) << ShortSite << GraphSheetPaperTooSmall;
    }
    void graphSheetNoteFitsPaperAndHeader()
    {
        QFETCH(QSizeF, paper);
        QFETCH(int, siteLength);
        QFETCH(QString, why);
        ReportContentFixture f;
        f.folder.window->texts[AreaControl::AreaLocation] = ridgeSite(siteLength);
        PrinterPaper printerPaper{paper, QRectF(QPointF(), paper)};
        const QString note = QStringLiteral("Statistics need at least two plots.");
        QString refusal;
        const bool laidOut = LayOutGraphSheet(f.frame, GraphSheetTitle(GraphSheet::Statistical), {}, printerPaper, note, &refusal);
        QCOMPARE(refusal, why);
        QCOMPARE(laidOut, why.isEmpty());
        if (laidOut) {
            const ReportDocument &sheet = f.frame.vspView();
            QCOMPARE(sheet.pageCount(), 1);
            QVERIFY(sheet.pages().first().pieces.last().rect.bottom() <= sheet.bodyBottom());
        }
    }
};

QTEST_MAIN(TestReportLongHeader)
#include "test_report_long_header.moc"
