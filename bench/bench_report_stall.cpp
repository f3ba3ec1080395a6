// How long the window stops answering while a long report is made: the input-data report
// of an inventory of the calculation benchmark's shape (CalcInventory.h), made by its menu
// command in the real main window. A timer beats every few milliseconds; from the moment
// the report's progress window shows until its preview window shows, the longest time
// between two beats is a stall: no repaint, no Cancel. Cancel is honoured at the next beat,
// so the longest stall is also how long a Cancel may wait. Each run in a process of its
// own; run it under xvfb-run for an X window (the offscreen platform otherwise). Goal: no
// stall over 500 ms. Figures are min/median/max of the runs (at least three).
// Usage: bench_report_stall [--runs R] [plots]   (default 10000 plots)
#include "CalcInventory.h"
#include "OpenProgram.h"
#include "ProgramFolderCopy.h"
#include "Spread.h"
#include "mainwin/MainWindow.h"
#include "reports/ReportPreviewWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace brn;

namespace {

constexpr int BeatMs = 5;
constexpr double GoalMs = 500;

template <class T>
T *shownWindow()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *window = qobject_cast<T *>(widget); window && window->isVisible())
            return window;
    return nullptr;
}

// One report in this process; prints "<longest stall ms> <progress to preview ms>" and,
// on a line of its own, the progress window's text before the longest stall.
int reportOnce(const QString &programFolder, const QString &settingsFile, const QString &inventory)
{
    bench::OpenProgram program(programFolder, settingsFile, inventory);
    QElapsedTimer clock;
    clock.start();
    qint64 shown = -1, previewed = -1, lastBeat = 0, longest = 0;
    QString phase, longestAfter;
    QTimer beat;
    QObject::connect(&beat, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        if (shown >= 0 && previewed < 0 && now - lastBeat > longest) {
            longest = now - lastBeat;
            longestAfter = phase;
        }
        lastBeat = now;
        if (QProgressDialog *progress = shownWindow<QProgressDialog>()) {
            if (shown < 0)
                shown = now;
            phase = progress->labelText();
        }
        if (ReportPreviewWindow *preview = shownWindow<ReportPreviewWindow>(); preview && previewed < 0) {
            previewed = now;
            QTimer::singleShot(0, preview, &QDialog::reject);
        }
        if (shown < 0 && previewed < 0)
            phase = QStringLiteral("(before the progress showed)");
        else if (!shownWindow<QProgressDialog>() && previewed < 0)
            phase = QStringLiteral("(between the progress and the preview)");
    });
    beat.start(BeatMs);
    program.window->mnuInputs->trigger();
    if (shown < 0 || previewed < 0)
        bench::fail(QStringLiteral("the report showed no progress or no preview"));
    std::printf("%lld %lld\n%s\n", static_cast<long long>(longest), static_cast<long long>(previewed - shown),
                qPrintable(longestAfter));
    std::fflush(stdout);
    return 0;
}

}

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.value(0) == QLatin1String("--one-report"))
        return reportOnce(args.value(1), args.value(2), args.value(3));

    int plots = 10000, runCount = 3;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--runs") && i + 1 < args.size())
            runCount = std::max(3, args[++i].toInt());
        else if (args[i].toInt() > 0)
            plots = args[i].toInt();
        else
            bench::fail(QStringLiteral("Usage: bench_report_stall [--runs R] [plots]"));
    }
    QTemporaryDir dir;
    const bench::BuiltProgram built = bench::copyBuiltProgram(dir);
    const QString settingsFile = dir.filePath(QStringLiteral("settings.ini"));
    const QString inventory = dir.filePath(QStringLiteral("stall%1.ki3").arg(plots));
    bench::buildCalcInventory(built.example, inventory, plots);

    std::vector<double> stalls, spans;
    QStringList phases;
    for (int r = 0; r < runCount; ++r) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--one-report"), built.folder, settingsFile, inventory});
        if (!child.waitForFinished(1800000) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
            bench::fail(QStringLiteral("a report run failed"));
        const QStringList lines = QString::fromUtf8(child.readAllStandardOutput()).split(u'\n');
        const QStringList figures = lines.value(0).split(u' ');
        if (figures.size() != 2)
            bench::fail(QStringLiteral("a report run printed no figures"));
        stalls.push_back(figures[0].toDouble());
        spans.push_back(figures[1].toDouble());
        phases << lines.value(1);
    }
    std::printf("input-data report, %d plots, %d runs, %s platform; milliseconds as min/median/max\n"
                "longest stall from the progress window to the preview %s (goal: at most %.0f), "
                "progress to preview %s\nlongest stall after: %s\n",
                plots, runCount, qPrintable(QGuiApplication::platformName()), bench::text(stalls, 0).c_str(), GoalMs,
                bench::text(spans, 0).c_str(), qPrintable(phases.join(QStringLiteral("; "))));
    return 0;
}
