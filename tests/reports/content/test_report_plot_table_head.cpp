// A plot table whose title row would fall at the foot of a page: lines above it push the
// table down a line at a time through the page's foot. On every page the title comes
// once, with one block of captions under it and a row of plots under those: never the
// title or the captions alone at a page's foot, never a second caption block on the next
// page. Checked on the laid-out pages and in our PDF through pdftotext -bbox.
#include "ReportExamples.h"
#include "reports/InputDataReport.h"
#include "reports/LoadingPlotTable.h"
#include "reports/ReportDocumentPainter.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace brn;

namespace {

// The plot tables and the words of their title row and first caption.
struct PlotTable {
    const char *name;
    ReportInventory inventory;
    ParametersVariant variant;
    std::function<void(AppState &, ReportFrame &)> write;
    QString title;
    QString titleWord;      // a word of the title found nowhere else in a page's body
    QString firstCaption;   // the caption of the plot column
    QString marker;         // a word of the caption block found nowhere else in a page's body
};

QList<PlotTable> plotTables()
{
    return {
        {"PI loading, example", ReportInventory::PIExample, ParametersVariant::PILoading,
         [](AppState &s, ReportFrame &f) { WriteLoadingPlotTable(s, f, reports::LoadingTable::PlanarIntercept); },
         QStringLiteral("Fuel Loading and Depth Results"), QStringLiteral("Results"), QStringLiteral("Plot"), QStringLiteral("Live")},
        {"PI loading, 64 plots", ReportInventory::LargePI, ParametersVariant::PILoading,
         [](AppState &s, ReportFrame &f) { WriteLoadingPlotTable(s, f, reports::LoadingTable::PlanarIntercept); },
         QStringLiteral("Fuel Loading and Depth Results"), QStringLiteral("Results"), QStringLiteral("Plot"), QStringLiteral("Live")},
        {"PS loading, example", ReportInventory::PSExample, ParametersVariant::PSLoading,
         [](AppState &s, ReportFrame &f) { WriteLoadingPlotTable(s, f, reports::LoadingTable::PhotoSeries); },
         QStringLiteral("Fuel Loading and Depth Results"), QStringLiteral("Results"), QStringLiteral("Plot No."), QStringLiteral("Shrub")},
        {"PI input, example", ReportInventory::PIExample, ParametersVariant::PIInput, WritePIInputPlotTable,
         QStringLiteral("Plot Data"), QStringLiteral("Data"), QStringLiteral("Plot"), QStringLiteral("Particle")},
        {"PI input, 64 plots", ReportInventory::LargePI, ParametersVariant::PIInput, WritePIInputPlotTable,
         QStringLiteral("Plot Data"), QStringLiteral("Data"), QStringLiteral("Plot"), QStringLiteral("Particle")},
    };
}

// The parameters block, `lines` lines of text, the plot table and a line after it.
void layOut(ReportContentFixture &f, const PlotTable &table, int lines)
{
    f.frame.WriteParametersBlock(table.variant);
    for (int i = 0; i < lines; ++i)
        f.frame.AddReportLine(QStringLiteral("Remark %1 above the plot table").arg(i + 1));
    table.write(f.state, f.frame);
    f.frame.AddReportLine(QStringLiteral("After the plot table"));
    f.frame.vspView().endDocument();
}

bool isTitle(const PagePiece &piece, const PlotTable &table)
{
    return piece.kind == PagePiece::Box && piece.hasBack && piece.text == table.title;
}

// What is wrong with the title and caption blocks of the laid-out pages; empty when nothing.
QStringList headFaults(const ReportDocument &doc, const PlotTable &table)
{
    QStringList faults;
    for (int p = 0; p < doc.pageCount(); ++p) {
        const QList<PagePiece> &pieces = doc.pages()[p].pieces;
        int titles = 0, captions = 0;
        for (qsizetype i = 0; i < pieces.size(); ++i) {
            const PagePiece &piece = pieces[i];
            if (piece.kind == PagePiece::Box && piece.hasBack && piece.text == table.firstCaption)
                ++captions;
            if (!isTitle(piece, table))
                continue;
            ++titles;
            // Pieces follow in the order placed: the captions, then the first row of plots.
            qsizetype k = i + 1;
            int blockCaptions = 0;
            for (; k < pieces.size() && pieces[k].kind == PagePiece::Box && pieces[k].hasBack; ++k)
                blockCaptions += pieces[k].text == table.firstCaption;
            if (k == pieces.size() || pieces[k].kind != PagePiece::Box)
                faults << QStringLiteral("page %1: the title and captions without a row of plots").arg(p + 1);
            if (blockCaptions != 1)
                faults << QStringLiteral("page %1: %2 caption blocks under the title").arg(p + 1).arg(blockCaptions);
        }
        if (titles > 1 || captions != titles)
            faults << QStringLiteral("page %1: %2 titles, %3 caption blocks").arg(p + 1).arg(titles).arg(captions);
    }
    return faults;
}

// The top of the title row on its first page (twips) and that page (from 1).
std::pair<int, double> titlePlace(const ReportDocument &doc, const PlotTable &table)
{
    for (int p = 0; p < doc.pageCount(); ++p)
        for (const PagePiece &piece : doc.pages()[p].pieces)
            if (isTitle(piece, table))
                return {p + 1, piece.rect.top()};
    return {0, 0};
}

}

class TestReportPlotTableHead : public QObject {
    Q_OBJECT
private slots:
    void titleCaptionsAndFirstRowGoTogether_data()
    {
        QTest::addColumn<int>("which");
        for (int i = 0; i < plotTables().size(); ++i)
            QTest::newRow(plotTables()[i].name) << i;
    }
    void titleCaptionsAndFirstRowGoTogether()
    {
        QFETCH(int, which);
        const PlotTable table = plotTables()[which];
        ReportContentFixture f(kindOf(table.inventory));
        loadInventory(f, table.inventory);

        // How many lines above the table bring its title to the page's foot.
        layOut(f, table, 0);
        const ReportDocument &first = f.frame.vspView();
        const auto [page, top] = titlePlace(first, table);
        QCOMPARE(page, 1);
        const double lineHeight = 8 * 20 * 1.2;
        const int atTheFoot = int((first.bodyBottom() - top) / lineHeight);
        const int from = std::max(0, atTheFoot - 12), to = atTheFoot + 1;

        QTemporaryDir dir;
        int movedOn = 0;
        for (int lines = from; lines <= to; ++lines) {
            layOut(f, table, lines);
            const ReportDocument &doc = f.frame.vspView();
            movedOn += titlePlace(doc, table).first > 1;

            // In the PDF, on every page the title and the caption block once at most, the
            // title never on the last line of a page's body.
            const QString pdf = dir.filePath(QStringLiteral("lines%1.pdf").arg(lines));
            QString error;
            QVERIFY2(writeReportPdf(doc, pdf, &error), qPrintable(error));
            const QList<PdfWord> words = pdfWords(pdf);
            QVERIFY(!words.isEmpty());
            for (int p = 1; p <= doc.pageCount(); ++p) {
                int titles = 0, markers = 0;
                double titleTop = -1, lastTop = 0;
                for (const PdfWord &word : words) {
                    if (word.page != p || word.top * 20 < doc.bodyTop() || word.top * 20 > doc.bodyBottom())
                        continue;
                    if (word.text == table.titleWord) {
                        ++titles;
                        titleTop = word.top;
                    }
                    markers += word.text == table.marker;
                    lastTop = std::max(lastTop, word.top);
                }
                const QString where = QStringLiteral("%1 lines above, page %2: ").arg(lines).arg(p);
                QVERIFY2(titles <= 1 && markers == titles,
                         qPrintable(where + QStringLiteral("%1 titles, %2 caption blocks").arg(titles).arg(markers)));
                QVERIFY2(titles == 0 || titleTop < lastTop - 5, qPrintable(where + QStringLiteral("the title ends the page")));
            }
            // On the laid-out pages: a row of plots under every title and caption block.
            const QStringList faults = headFaults(doc, table);
            QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1 lines above: ").arg(lines) + faults.join(QStringLiteral("; "))));
        }
        QVERIFY(movedOn >= 1);   // the sweep reached the lines that move the table on
    }
};

QTEST_MAIN(TestReportPlotTableHead)
#include "test_report_plot_table_head.moc"
