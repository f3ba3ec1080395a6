// The real reports of a calculated planar-intercept inventory at each plot count given
// (default 1000 and 10000): the "Planar Intercept Output" (parameters, the plot loading
// table with the area statistics, the species tables, the piece-count table and its
// species table, as log lengths are entered) and the input-data report. The inventory is
// of the calculation benchmark's shape (CalcInventory.h), calculated and saved by the
// Calculate command in the real main window (offscreen platform) before any timing.
// Timed, for each report in a process of its own that has opened the inventory in the main
// window (untimed): the report written (its cells read from the file and filled, its tables
// laid out into pages), the RTF export (the document ended), and the PDF written from the
// laid out pages; with the process's peak memory (getrusage ru_maxrss) and its rise during
// the report. A fresh process for each report, as the first report of a session: in one
// process what ran before changes the figures (the C allocator trims and regrows its heap
// around the PDF writer's buffer). The sizes and reports run in turn after one untimed
// process each. No floor: the goal compares sizes, the whole report (written + RTF + PDF)
// at 10,000 plots at most 11x the same at 1,000. Every figure is min/median/max of the
// runs (at least five), ratios taken run by run. Memory goals at 10,000 plots: the rise
// during the input-data report at most 320 MiB, that during the "Planar Intercept Output"
// at most a third of what it was while the RTF was made whole in memory; the time a page
// no worse than then.
// Usage: bench_report_layout [--runs R] [--report loading|input] [-o FOLDER] [plots ...]
//   (--report times that report alone, default both; -o leaves the last PDFs and RTFs there)
#include "CalcInventory.h"
#include "OpenProgram.h"
#include "ProcessMemory.h"
#include "ProgramFolderCopy.h"
#include "Spread.h"
#include "inventory/AppState.h"
#include "inventory/SystemHelpers.h"
#include "mainwin/CommandsCalc.h"
#include "mainwin/CommandsFile.h"
#include "mainwin/MainCommands.h"
#include "mainwin/MainWindow.h"
#include "reports/InputDataReport.h"
#include "reports/LoadingReport.h"
#include "reports/ReportDocument.h"
#include "reports/ReportDocumentPainter.h"
#include "reports/ReportFrame.h"
#include "startup/ProgramWindows.h"
#include "startup/StartupDispatch.h"
#include "startup/StartupFolders.h"
#include "support/Error.h"
#include "support/ScriptedDialogs.h"
#include "support/SettingsStore.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

using namespace brn;

namespace {

enum Report { Loading, InputData };
const char *const ReportNames[] = {"Planar Intercept Output", "input data"};

// The memory goals at 10,000 plots: the highest rise during each report, in MiB.
constexpr int GoalPlots = 10000;
// Measured on the development machine while the RTF was made whole in memory (median of 5).
constexpr double LoadingRiseBefore = 209;
const double RiseGoals[] = {LoadingRiseBefore / 3, 320};

// Calculates and saves the inventory as the Calculate command and Save do.
int calculateOnce(const QString &programFolder, const QString &settingsFile, const QString &inventory)
{
    bench::OpenProgram program(programFolder, settingsFile, inventory);
    SetNeedsCalc(program.state);
    if (CalculateCommand(program.state, *program.window->commands()) != CalcLoadingOutcome::Done)
        bench::fail(QStringLiteral("the Calculate command did not complete: ") + program.dialogs.lastMessage());
    if (!SaveCommand(program.state))
        bench::fail(QStringLiteral("the calculated inventory was not saved: ") + program.dialogs.lastMessage());
    return 0;
}

// One report in this process; prints "<written ms> <RTF ms> <PDF ms> <pages> <RTF bytes>
// <peak MiB> <rise MiB>".
int reportOnce(const QString &programFolder, const QString &settingsFile, const QString &inventory, Report report,
               const QString &pdf)
{
    bench::OpenProgram program(programFolder, settingsFile, inventory);
    ReportFrame frame(program.state);
    QTemporaryDir dir;
    bench::resetHighWater();
    const double before = bench::highWaterMiB();
    QElapsedTimer timer;
    timer.start();
    qint64 written = 0, rtf = 0, pdfMs = 0;
    try {
        if (report == Loading)
            WritePILoadingReport(program.state, frame);
        else
            WritePIInputReport(program.state, frame);
        written = timer.restart();
        frame.vspView().endDocument();
        rtf = timer.restart();
    } catch (const Error &e) {
        bench::fail(e.errorLine());
    }
    const ReportDocument &doc = frame.vspView();
    QString error;
    if (!writeReportPdf(doc, pdf.isEmpty() ? dir.filePath(QStringLiteral("report.pdf")) : pdf, &error))
        bench::fail(QStringLiteral("PDF failed: ") + error);
    if (!pdf.isEmpty()) {
        const QString rtfCopy = pdf.chopped(4) + QStringLiteral(".rtf");
        QFile::remove(rtfCopy);
        QFile::copy(doc.exportFile, rtfCopy);
    }
    pdfMs = timer.elapsed();
    std::printf("%lld %lld %lld %d %lld %.1f %.1f\n", static_cast<long long>(written), static_cast<long long>(rtf),
                static_cast<long long>(pdfMs), doc.pageCount(),
                static_cast<long long>(QFileInfo(doc.exportFile).size()), bench::lifetimePeakMiB(), bench::highWaterMiB() - before);
    std::fflush(stdout);
    return 0;
}

struct Runs {
    int plots = 0;
    Report report = Loading;
    QString inventory;
    int pages = 0;
    qint64 rtfBytes = 0;
    std::vector<double> written, rtf, pdf, whole, peak, rise;
};

QStringList runChild(const QStringList &arguments, int fields)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), arguments);
    if (!child.waitForFinished(1800000) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        bench::fail(QStringLiteral("%1 failed").arg(arguments.join(u' ')));
    const QStringList parts = QString::fromLatin1(child.readAllStandardOutput()).trimmed().split(u' ');
    if (fields > 0 && parts.size() != fields)
        bench::fail(QStringLiteral("%1 printed no figures").arg(arguments.join(u' ')));
    return parts;
}

void runReport(Runs &runs, const QString &programFolder, const QString &settingsFile, const QString &pdf, bool counted)
{
    const QStringList parts = runChild({QStringLiteral("--one-report"), programFolder, settingsFile, runs.inventory,
                                        QString::number(int(runs.report)), pdf}, 7);
    if (!counted)
        return;
    runs.written.push_back(parts[0].toDouble());
    runs.rtf.push_back(parts[1].toDouble());
    runs.pdf.push_back(parts[2].toDouble());
    runs.whole.push_back(parts[0].toDouble() + parts[1].toDouble() + parts[2].toDouble());
    runs.pages = parts[3].toInt();
    runs.rtfBytes = parts[4].toLongLong();
    runs.peak.push_back(parts[5].toDouble());
    runs.rise.push_back(parts[6].toDouble());
}

}

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.value(0) == QLatin1String("--calculate"))
        return calculateOnce(args.value(1), args.value(2), args.value(3));
    if (args.value(0) == QLatin1String("--one-report"))
        return reportOnce(args.value(1), args.value(2), args.value(3), Report(args.value(4).toInt()), args.value(5));

    QList<int> counts;
    QString keep;
    int runCount = 5;
    QList<Report> reports = {Loading, InputData};
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--report") && i + 1 < args.size())
            reports = {args[++i] == QLatin1String("input") ? InputData : Loading};
        else if (args[i] == QLatin1String("-o") && i + 1 < args.size())
            keep = QFileInfo(args[++i]).absoluteFilePath();
        else if (args[i] == QLatin1String("--runs") && i + 1 < args.size())
            runCount = std::max(5, args[++i].toInt());
        else if (const int plots = args[i].toInt(); plots > 0)
            counts << plots;
        else
            bench::fail(QStringLiteral("Usage: bench_report_layout [--runs R] [--report loading|input] [-o FOLDER] [plots ...]"));
    }
    if (counts.isEmpty())
        counts = {1000, 10000};
    if (!keep.isEmpty() && !QDir().mkpath(keep))
        bench::fail(QStringLiteral("cannot make the folder %1").arg(keep));

    QTemporaryDir dir;
    const bench::BuiltProgram built = bench::copyBuiltProgram(dir);
    const QString &example = built.example;
    const QString &programFolder = built.folder;
    const QString settingsFile = dir.filePath(QStringLiteral("settings.ini"));

    std::vector<Runs> all;
    for (const int plots : counts) {
        const QString inventory = dir.filePath(QStringLiteral("report%1.ki3").arg(plots));
        bench::buildCalcInventory(example, inventory, plots);
        runChild({QStringLiteral("--calculate"), programFolder, settingsFile, inventory}, 0);
        for (const Report report : reports) {
            Runs runs;
            runs.plots = plots;
            runs.report = report;
            runs.inventory = inventory;
            all.push_back(runs);
        }
    }
    for (Runs &runs : all)
        runReport(runs, programFolder, settingsFile, {}, false);
    for (int r = 0; r < runCount; ++r)
        for (int k = 0; k < int(all.size()); ++k) {
            // Every other round the other way round, so no size or report always follows another.
            Runs &runs = all[r % 2 ? all.size() - 1 - k : k];
            const QString pdf = !keep.isEmpty() && r == runCount - 1
                                  ? QDir(keep).filePath(QStringLiteral("report%1-%2.pdf").arg(runs.plots).arg(int(runs.report)))
                                  : QString();
            runReport(runs, programFolder, settingsFile, pdf, true);
        }

    std::printf("each report in a process of its own, %d runs of each in turn after one untimed run each;\n"
                "milliseconds and MiB as min/median/max\n", runCount);
    for (const Runs &r : all) {
        std::vector<double> perPage;
        for (const double whole : r.whole)
            perPage.push_back(whole / std::max(r.pages, 1));
        std::printf("%-24s %6d plots, %4d pages: written %s, RTF %s (%lld KB), PDF %s, whole %s, a page %s;\n"
                    "%38s peak %s MiB, rise during the report %s MiB",
                    ReportNames[r.report], r.plots, r.pages, bench::text(r.written, 0).c_str(),
                    bench::text(r.rtf, 0).c_str(), static_cast<long long>(r.rtfBytes / 1024),
                    bench::text(r.pdf, 0).c_str(), bench::text(r.whole, 0).c_str(), bench::text(perPage, 2).c_str(), "",
                    bench::text(r.peak, 0).c_str(), bench::text(r.rise, 0).c_str());
        if (r.plots == GoalPlots)
            std::printf(" (goal: at most %.0f MiB)", RiseGoals[r.report]);
        std::printf("\n");
    }
    if (counts.size() > 1)
        for (const Report report : reports) {
            const Runs *a = nullptr, *b = nullptr;
            for (const Runs &r : all)
                if (r.report == report) {
                    if (!a)
                        a = &r;
                    b = &r;
                }
            std::printf("%s, %d plots against %d, run by run (goal for the whole: at most 11x): whole %s x, "
                        "written %s x, RTF %s x, PDF %s x, peak %s x\n",
                        ReportNames[report], b->plots, a->plots,
                        bench::text(bench::ratios(b->whole, a->whole), 1).c_str(),
                        bench::text(bench::ratios(b->written, a->written), 1).c_str(),
                        bench::text(bench::ratios(b->rtf, a->rtf), 1).c_str(),
                        bench::text(bench::ratios(b->pdf, a->pdf), 1).c_str(),
                        bench::text(bench::ratios(b->peak, a->peak), 2).c_str());
        }
    return 0;
}
