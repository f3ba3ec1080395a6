// Times laying out, exporting to RTF and writing the PDF of a loading report of many
// plots, at each plot count given (default 1000 and 10000), and compares the last with
// the first: each figure is the median of five runs. With -o PATH it also leaves the
// last PDF there for a look.
#include "inventory/AppState.h"
#include "reports/ReportDocument.h"
#include "reports/ReportDocumentPainter.h"
#include "reports/ReportFrame.h"
#include "support/FormatFixed.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>
#include <sys/resource.h>

using namespace brn;

namespace {

struct Timing {
    int plots = 0, pages = 0;
    qint64 layout = 0, rtf = 0, pdf = 0, rtfBytes = 0;
};

Timing run(const QString &folder, int plots, const QString &pdf)
{
    AppState state;
    state.useProgramFolder(folder);
    ReportFrame frame(state);
    Timing t;
    t.plots = plots;

    frame.PrepareReportDocument(true);
    frame.SetReportPageHeader(PILoadingTitle);
    frame.AddReportLine(QStringLiteral("Inventory Parameters:"));
    frame.AddReportLine(QStringLiteral(" "));
    ReportDocument &doc = frame.vspView();
    const QString heads[] = {"", "3.1\"-", "6.1\"-", "9.1\"-", " "};
    const QString tails[] = {"", "6\"", "9\"", "20\"", "20.1\"+"};
    for (int k = 1; k <= 4; ++k) {
        frame.gLargeClassHead[k] = heads[k];
        frame.gLargeClassTail[k] = tails[k];
    }
    frame.gCurrentPlotTable = PILoadingPlotTable;
    doc.startTable();
    doc.setTableBorder(7);
    doc.setColCount(16);
    doc.setRowCount(plots);
    for (int c = 1; c <= 16; ++c)
        doc.setColWidth(c, c == 1 ? 800 : 700);
    for (int r = 1; r <= plots; ++r) {
        doc.setCellText(r, 1, FormatFixed(r, 3, 0));
        for (int c = 2; c <= 16; ++c)
            doc.setCellText(r, c, FormatFixed((r * 37 + c * 11) % 99991 / 10.0, 4, 2));
    }
    doc.setCellFontSize(CellRange::whole(), 8);
    doc.setCellAlign(CellRange::whole(), AlignRightCode);
    doc.insertRows(1, 1);
    doc.setColSpan(CellRange::cell(1, 1), 16);
    doc.setCellText(1, 1, QStringLiteral("Fuel Loading and Depth Results"));
    doc.setCellAlign(CellRange::row(1), AlignCentreCode);
    doc.setCellBackColor(CellRange::row(1), reportGrey());
    doc.setTableHeadRows(1);

    QElapsedTimer timer;
    timer.start();
    frame.beginPlotTable();
    doc.endTable();
    frame.endPlotTable();
    frame.AddReportLine(QStringLiteral("Needle loading 1.25 t/ac; diameters in inches (^)"));
    t.layout = timer.restart();
    doc.endDocument();
    t.rtf = timer.restart();
    t.rtfBytes = QFileInfo(doc.exportFile).size();

    QString error;
    if (!writeReportPdf(doc, pdf, &error)) {
        std::fprintf(stderr, "PDF failed: %s\n", qPrintable(error));
        std::exit(1);
    }
    t.pdf = timer.elapsed();
    t.pages = doc.pageCount();
    return t;
}

constexpr int Runs = 5;

// Each phase's median over the runs.
Timing medianOf(std::vector<Timing> runs)
{
    Timing t = runs.front();
    auto median = [&runs](qint64 Timing::*field) {
        std::vector<qint64> values;
        for (const Timing &r : runs)
            values.push_back(r.*field);
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    };
    t.layout = median(&Timing::layout);
    t.rtf = median(&Timing::rtf);
    t.pdf = median(&Timing::pdf);
    return t;
}

long peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

}

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    QList<int> counts;
    QString keep;
    for (int i = 1; i < argc; ++i) {
        if (QByteArray(argv[i]) == "-o" && i + 1 < argc)
            keep = QString::fromLocal8Bit(argv[++i]);
        else
            counts << QByteArray(argv[i]).toInt();
    }
    if (counts.isEmpty())
        counts = {1000, 10000};

    std::printf("median of %d runs\n", Runs);
    QList<Timing> timings;
    for (int plots : counts) {
        const QString pdf = !keep.isEmpty() && plots == counts.last() ? keep : dir.filePath(QStringLiteral("bench.pdf"));
        std::vector<Timing> runs;
        for (int i = 0; i < Runs; ++i)
            runs.push_back(run(dir.path(), plots, pdf));
        const Timing t = medianOf(runs);
        timings << t;
        std::printf("%6d plots, %4d pages: layout %6lld ms, RTF export %6lld ms (%lld KB), PDF %6lld ms; "
                    "peak memory so far %ld MB\n",
                    t.plots, t.pages, static_cast<long long>(t.layout), static_cast<long long>(t.rtf),
                    static_cast<long long>(t.rtfBytes / 1024), static_cast<long long>(t.pdf), peakMegabytes());
    }
    if (timings.size() > 1) {
        const Timing &a = timings.first(), &b = timings.last();
        auto ratio = [](qint64 x, qint64 y) { return double(std::max<qint64>(x, 1)) / double(std::max<qint64>(y, 1)); };
        std::printf("%d plots against %d: layout+PDF %.1fx, RTF %.1fx\n", b.plots, a.plots,
                    ratio(b.layout + b.pdf, a.layout + a.pdf), ratio(b.rtf, a.rtf));
    }
    return 0;
}
