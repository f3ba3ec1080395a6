// Measures the plot and piece grid work on a large inventory: what one cell edit, one
// screenful of cells, one row change and one Add Plot cost with 10,000 plots.
// Usage: bench_grid_rows [plots]   (default 10000)
#include "inventory/AppState.h"
#include "inventory/Connection.h"
#include "inventory/DatabaseBuilder.h"
#include "inventory/RecordsetModel.h"
#include "mainwin/PieceRows.h"
#include "mainwin/PlotRows.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>

using namespace brn;

namespace {

double millisecondsPer(int runs, const std::function<void(int)> &work)
{
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < runs; ++i)
        work(i);
    return double(timer.nsecsElapsed()) / 1e6 / runs;
}

}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int plotCount = argc > 1 ? std::max(1, atoi(argv[1])) : 10000;
    const QString source = QFileInfo(QStringLiteral(__FILE__)).absoluteDir().filePath(
        QStringLiteral("../data/schema/inventory.sql"));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.ki3"));
    buildDatabaseFromScript(path, source);

    AppState state;
    state.gInventoryType = InventoryKind::PlanarIntercept;
    state.gConnInventory.open(path);
    {
        Transaction fill(state.gConnInventory);
        for (int n = 1; n <= plotCount; ++n) {
            state.gConnInventory.exec(QStringLiteral("INSERT INTO Plot (PlotNumber, TrnsSlope) VALUES (?, ?)"),
                                      {n, n % 60});
            for (int k = 0; k < 4; ++k)
                state.gConnInventory.exec(QStringLiteral("INSERT INTO Material3Plus (PlotID, Dia1) VALUES (?, ?)"),
                                          {n, 4 + k});
        }
        fill.commit();
    }

    QElapsedTimer timer;
    timer.start();
    state.gRsPlot.open(state.gConnInventory, QStringLiteral("select * from Plot ORDER BY PlotNumber asc;"));
    const double openMs = double(timer.nsecsElapsed()) / 1e6;

    RecordsetModel model;
    model.bind(&state.gRsPlot);
    const int slope = model.columnOfField(QStringLiteral("TrnsSlope"));

    const double editMs = millisecondsPer(500, [&](int i) {
        model.setData(model.index((i * 7919) % plotCount, slope), double(i % 90));
    });
    const double screenMs = millisecondsPer(200, [&](int i) {
        const int top = (i * 37) % std::max(1, plotCount - 30);
        for (int r = top; r < top + 30 && r < plotCount; ++r)
            for (int c = 0; c < model.columnCount(); ++c)
                model.data(model.index(r, c));
    });
    const double rowChangeMs = millisecondsPer(200, [&](int i) {
        state.gRsPlot.setPosition((i * 104729) % plotCount);
        ReloadPieces(state);
    });
    const double checkMs = millisecondsPer(10000, [&](int i) {
        CheckPlotCell(InventoryKind::PlanarIntercept, QStringLiteral("TrnsSlope"), true, QString::number(i % 100));
    });
    const double addMs = millisecondsPer(20, [&](int) { AppendPlot(state); });

    std::printf("plots: %d (4 piece rows each)\n", plotCount);
    std::printf("open plot rows:           %9.3f ms\n", openMs);
    std::printf("store one cell edit:      %9.3f ms\n", editMs);
    std::printf("read 30 rows of cells:    %9.3f ms\n", screenMs);
    std::printf("row change (pieces read): %9.3f ms\n", rowChangeMs);
    std::printf("check one typed value:    %9.4f ms\n", checkMs);
    std::printf("Add Plot (rows read anew):%9.3f ms\n", addMs);
    state.gRsMaterial3Plus.close();
    state.gRsPlot.close();
    return 0;
}
