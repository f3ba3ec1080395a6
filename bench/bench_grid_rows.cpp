// Measures the plot and piece grid work: what one cell edit, one screenful of cells, one
// row change and one Add Plot cost with 1,000 plots and with a large inventory.
// Usage: bench_grid_rows [plots]   (default 100000)
#include "inventory/AppState.h"
#include "inventory/Connection.h"
#include "inventory/DatabaseBuilder.h"
#include "inventory/RecordsetModel.h"
#include "inventory/SqlStatement.h"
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

struct GridFigures {
    double edit = 0;
    double add = 0;
};

GridFigures measure(int plotCount)
{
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
        SqlStatement plot(state.gConnInventory, QStringLiteral("INSERT INTO Plot (PlotNumber, TrnsSlope) VALUES (?, ?)"));
        SqlStatement piece(state.gConnInventory, QStringLiteral("INSERT INTO Material3Plus (PlotID, Dia1) VALUES (?, ?)"));
        for (int n = 1; n <= plotCount; ++n) {
            // Plot numbers stop below the largest one a plot can have, so plots can be added.
            plot.bind(0, qint64(1 + (n - 1) % 32000));
            plot.bind(1, qint64(n % 60));
            plot.run();
            for (int k = 0; k < 4; ++k) {
                piece.bind(0, qint64(n));
                piece.bind(1, qint64(4 + k));
                piece.run();
            }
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
    std::printf("  open plot rows:           %9.3f ms\n", openMs);
    std::printf("  store one cell edit:      %9.3f ms\n", editMs);
    std::printf("  read 30 rows of cells:    %9.3f ms\n", screenMs);
    std::printf("  row change (pieces read): %9.3f ms\n", rowChangeMs);
    std::printf("  check one typed value:    %9.4f ms\n", checkMs);
    std::printf("  Add Plot:                 %9.3f ms\n", addMs);
    state.gRsMaterial3Plus.close();
    state.gRsPlot.close();
    return {editMs, addMs};
}

}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int small = 1000;
    const int large = argc > 1 ? std::max(1, atoi(argv[1])) : 100000;
    const GridFigures a = measure(small);
    const GridFigures b = measure(large);
    std::printf("\nat %d plots against %d plots (target: at most 2x)\n", large, small);
    std::printf("  store one cell edit  %6.2fx\n", b.edit / a.edit);
    std::printf("  Add Plot             %6.2fx\n", b.add / a.add);
    return 0;
}
