// Laying out, exporting to RTF and writing the PDF of a loading report of many plots, at
// each plot count given (default 1000 and 10000). Timed: the table's layout (the report's
// end of table and the lines after it), the RTF export, and the PDF written from the laid
// out pages; the table's cells are filled before the timer starts. Each report runs in a
// fresh process of its own, as the first report of a session does: after any earlier
// report in the same process the same PDF takes the same instructions but some 10,000
// more page faults (the C allocator trims and regrows its heap around the PDF writer's
// buffer for each page), so figures from one process depend on what ran before. The sizes
// run in turn after one untimed process each. No floor: the goal compares sizes, layout + PDF at 10,000 plots at
// most 11x the same at 1,000. Every figure is min/median/max of the runs (at least five).
// Usage: bench_report_layout [--runs R] [-o PATH] [plots ...]   (-o leaves the last PDF at PATH)
#include "Spread.h"
#include "inventory/AppState.h"
#include "reports/ReportDocument.h"
#include "reports/ReportDocumentPainter.h"
#include "reports/ReportFrame.h"
#include "support/FormatFixed.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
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

long peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

// One report in this process; prints its figures on one line.
int runOnce(int plots, const QString &pdf)
{
    QTemporaryDir dir;
    const Timing t = run(dir.path(), plots, pdf.isEmpty() ? dir.filePath(QStringLiteral("bench.pdf")) : pdf);
    std::printf("%lld %lld %lld %d %lld %ld\n", static_cast<long long>(t.layout), static_cast<long long>(t.rtf),
                static_cast<long long>(t.pdf), t.pages, static_cast<long long>(t.rtfBytes), peakMegabytes());
    return 0;
}

struct Runs {
    int plots = 0, pages = 0;
    qint64 rtfBytes = 0;
    std::vector<double> layout, rtf, pdf, layoutAndPdf, peak;
};

void runInChild(Runs &runs, const QString &pdf, bool counted)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--one"), QString::number(runs.plots), pdf});
    if (!child.waitForFinished(600000) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
        std::fprintf(stderr, "a report of %d plots failed\n", runs.plots);
        std::exit(1);
    }
    const QStringList parts = QString::fromLatin1(child.readAllStandardOutput()).trimmed().split(u' ');
    if (parts.size() != 6) {
        std::fprintf(stderr, "a report of %d plots printed no figures\n", runs.plots);
        std::exit(1);
    }
    if (!counted)
        return;
    runs.layout.push_back(parts[0].toDouble());
    runs.rtf.push_back(parts[1].toDouble());
    runs.pdf.push_back(parts[2].toDouble());
    runs.layoutAndPdf.push_back(parts[0].toDouble() + parts[2].toDouble());
    runs.pages = parts[3].toInt();
    runs.rtfBytes = parts[4].toLongLong();
    runs.peak.push_back(parts[5].toDouble());
}

}

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.value(0) == QLatin1String("--one"))
        return runOnce(args.value(1).toInt(), args.value(2));

    QList<int> counts;
    QString keep;
    int runCount = 5;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("-o") && i + 1 < args.size())
            keep = QFileInfo(args[++i]).absoluteFilePath();
        else if (args[i] == QLatin1String("--runs") && i + 1 < args.size())
            runCount = std::max(5, args[++i].toInt());
        else
            counts << args[i].toInt();
    }
    if (counts.isEmpty())
        counts = {1000, 10000};

    std::vector<Runs> all;
    for (const int plots : counts) {
        Runs runs;
        runs.plots = plots;
        all.push_back(runs);
    }
    for (Runs &runs : all)
        runInChild(runs, {}, false);
    for (int r = 0; r < runCount; ++r)
        for (int k = 0; k < int(all.size()); ++k) {
            // Every other round the other way round, so no size always follows another.
            Runs &runs = all[r % 2 ? all.size() - 1 - k : k];
            const bool last = r == runCount - 1 && &runs == &all.back();
            runInChild(runs, last ? keep : QString(), true);
        }

    std::printf("each report in a fresh process, %d runs of each size in turn after one untimed run each;\n"
                "milliseconds as min/median/max\n", runCount);
    for (const Runs &r : all)
        std::printf("%6d plots, %4d pages: layout %s, RTF export %s (%lld KB), PDF %s, layout+PDF %s; "
                    "peak memory %s MB\n",
                    r.plots, r.pages, bench::text(r.layout, 0).c_str(), bench::text(r.rtf, 0).c_str(),
                    static_cast<long long>(r.rtfBytes / 1024), bench::text(r.pdf, 0).c_str(),
                    bench::text(r.layoutAndPdf, 0).c_str(), bench::text(r.peak, 0).c_str());
    if (all.size() > 1) {
        const Runs &a = all.front(), &b = all.back();
        std::printf("%d plots against %d, run by run (goal for layout+PDF: at most 11x): layout+PDF %s x, RTF %s x\n",
                    b.plots, a.plots, bench::text(bench::ratios(b.layoutAndPdf, a.layoutAndPdf), 1).c_str(),
                    bench::text(bench::ratios(b.rtf, a.rtf), 1).c_str());
    }
    return 0;
}
