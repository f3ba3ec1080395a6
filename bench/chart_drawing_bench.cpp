// Time to read the contents of the result charts from a large inventory: the five chart
// sets for the first page (what every calculation draws) and the four sets a paging
// click draws, on the second and on the last page (the last reads every plot). The
// inventory is the program's working copy (DBOpen); no floor and no goal. Each figure is
// min/median/max of R drawings, the three kinds in turn.
//
//   chart_drawing_bench [--plots N] [--repeat R]
//       builds an inventory of N plots (default 10,000) from the built template in a
//       temporary folder; each drawing is repeated R times (default 20, at least 5).
#include "Spread.h"
#include "charts/ResultChartSet.h"
#include "charts/ResultChartsContent.h"
#include "inventory/AppState.h"
#include "inventory/Connection.h"
#include "inventory/WorkingCopy.h"
#include "support/Error.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

using namespace brn;

namespace {

[[noreturn]] void fail(const QString &message)
{
    std::fprintf(stderr, "chart_drawing_bench: %s\n", qPrintable(message));
    std::exit(1);
}

int option(const QStringList &args, const char *name, int fallback)
{
    const qsizetype at = args.indexOf(QString::fromLatin1(name));
    return at >= 0 && at + 1 < args.size() ? args[at + 1].toInt() : fallback;
}

void buildPlots(AppState &state, int plots)
{
    Transaction transaction(state.gConnInventory);
    QStringList fields{QStringLiteral("PlotNumber")};
    for (int c = 1; c <= 7; ++c)
        fields << QStringLiteral("TPABrk%1").arg(c);
    for (int c = 4; c <= 7; ++c)
        fields << QStringLiteral("pcBrk%1").arg(c);
    fields << QStringLiteral("HerbTonsPerAcre") << QStringLiteral("woodyTonsPerAcre");
    const QString sql = QStringLiteral("INSERT INTO Plot (%1) VALUES (%2)")
                            .arg(fields.join(u','), QStringList(fields.size(), QStringLiteral("?")).join(u','));
    for (int p = 1; p <= plots; ++p) {
        QVariantList values{p};
        for (int f = 1; f < fields.size(); ++f)
            values << (p % 17) * 0.25 + f;
        state.gConnInventory.exec(sql, values);
    }
    transaction.commit();
    state.gConnInventory.exec(QStringLiteral("UPDATE InventoryArea SET Lrgebrk1 = 6, Lrgebrk2 = 9, Lrgebrk3 = 20"));
    state.gRsPlot.requery();
    state.gRsInventoryArea.requery();
}

// Milliseconds of one drawing of the sets.
double timeSets(const AppState &state, const QList<int> &sets, int first)
{
    ChartSwitches switches;
    switches.logLengths = true;
    QElapsedTimer timer;
    timer.start();
    for (int set : sets)
        ResultChartSetContent(state, switches, set, first, first + ChartPageSize - 1);
    return timer.nsecsElapsed() / 1e6;
}

}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.contains(QStringLiteral("--help"))) {
        std::printf("chart_drawing_bench [--plots N] [--repeat R]\n");
        return 0;
    }
    const int plots = option(args, "--plots", 10000);
    const int repeats = std::max(5, option(args, "--repeat", 20));
    if (plots < 1)
        fail(QStringLiteral("--plots needs a positive number"));

    const QString built = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../bin"));
    if (!QFileInfo::exists(QDir(built).filePath(QStringLiteral("MasterInv3.Mdb"))))
        fail(QStringLiteral("%1/MasterInv3.Mdb not found: build the databases first").arg(built));
    QTemporaryDir dir;
    QFile::copy(QDir(built).filePath(QStringLiteral("MasterInv3.Mdb")), dir.filePath(QStringLiteral("MasterInv3.Mdb")));
    QFile(dir.filePath(QStringLiteral("MasterInv3.Mdb"))).setPermissions(QFile::ReadOwner | QFile::WriteOwner);

    AppState state;
    state.useProgramFolder(dir.path());
    state.gInventoryType = InventoryKind::PlanarIntercept;
    try {
        DBOpen(state, true);
        state.gConnInventory.exec(QStringLiteral("PRAGMA synchronous = OFF"));
        buildPlots(state, plots);

        const QList<int> calculation{ChartsFines, ChartsLarge, ChartsTotals, ChartsStatistics, ChartsLive};
        const QList<int> paging{ChartsFines, ChartsLarge, ChartsTotals, ChartsLive};
        const int lastPage = (plots - 1) / ChartPageSize * ChartPageSize + 1;
        std::vector<double> first, second, last;
        for (int r = 0; r < repeats; ++r) {
            first.push_back(timeSets(state, calculation, 1));
            second.push_back(timeSets(state, paging, 11));
            last.push_back(timeSets(state, paging, lastPage));
        }
        std::printf("%d plots, %d drawings of each; milliseconds as min/median/max\n", plots, repeats);
        std::printf("  after a calculation (sets 1-5, plots 1-10): %s\n", bench::text(first, 3).c_str());
        std::printf("  paging to the second page (sets 1,2,3,5):  %s\n", bench::text(second, 3).c_str());
        std::printf("  paging to the last page (sets 1,2,3,5):    %s\n", bench::text(last, 3).c_str());
    } catch (const Error &e) {
        fail(e.errorLine());
    }
    state.gRsPlot.close();
    state.gRsInventoryArea.close();
    state.gConnInventory.close();
    return 0;
}
