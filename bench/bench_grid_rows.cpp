// The plot and piece grid work with 1,000 plots and with a large inventory: the first cell
// edit after the plots are opened, one cell edit stored (the mean of 500), 30 rows of cells
// read, a row change (the plot's pieces read), one typed value checked and one Add Plot
// (the mean of 100; the plots added go again after each round).
//
// Each inventory is opened as the program opens its working copy (openWorkingCopy: commits
// are atomic but not flushed), through the same grid model and row routines the windows
// use. A round opens each inventory afresh and measures it; one untimed round first, then
// the rounds alternate which size goes first, so neither absorbs the one-time costs. The
// floor of the large inventory is the same work at 1,000 plots: a cell edit and Add Plot
// should cost at most 2x there. Every figure is min/median/max over the rounds.
//
// Usage: bench_grid_rows [plots] [--rounds R]   (default 100000 plots, 5 rounds; at least 5)
#include "Spread.h"
#include "inventory/AppState.h"
#include "inventory/Connection.h"
#include "inventory/RecordsetModel.h"
#include "inventory/SqlStatement.h"
#include "inventory/WorkingCopy.h"
#include "mainwin/PieceRows.h"
#include "mainwin/PlotRows.h"
#include "support/Error.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <array>
#include <cstdio>
#include <functional>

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

// An inventory of plotCount plots, 4 piece rows each, in a copy of the built template.
void buildInventory(const QString &templateFile, const QString &path, int plotCount)
{
    if (!QFile::copy(templateFile, path))
        throw Error(ErrorNumber::PathFileAccess, QStringLiteral("Cannot copy %1: build the databases first").arg(templateFile));
    QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    Connection connection;
    openWorkingCopy(connection, path);
    Transaction fill(connection);
    SqlStatement plot(connection, QStringLiteral("INSERT INTO Plot (PlotNumber, TrnsSlope) VALUES (?, ?)"));
    SqlStatement piece(connection, QStringLiteral("INSERT INTO Material3Plus (PlotID, Dia1) VALUES (?, ?)"));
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

constexpr int Figures = 7;
const char *const FigureNames[Figures] = {"open plot rows",        "first cell edit after open", "store one cell edit",
                                          "read 30 rows of cells", "row change (pieces read)",   "check one typed value",
                                          "Add Plot"};
enum Figure { Open, FirstEdit, Edit, Screen, RowChange, Check, Add };

using Round = std::array<double, Figures>;

// One round on the inventory at path: its figures in milliseconds.
Round measure(const QString &path)
{
    AppState state;
    state.gInventoryType = InventoryKind::PlanarIntercept;
    openWorkingCopy(state.gConnInventory, path);
    Round f{};

    QElapsedTimer timer;
    timer.start();
    state.gRsPlot.open(state.gConnInventory, QString::fromLatin1(PlotSql));
    f[Open] = double(timer.nsecsElapsed()) / 1e6;
    const int plotCount = state.gRsPlot.recordCount();

    RecordsetModel model;
    model.bind(&state.gRsPlot);
    const int slope = model.columnOfField(QStringLiteral("TrnsSlope"));

    f[FirstEdit] = millisecondsPer(1, [&](int) { model.setData(model.index(plotCount / 2, slope), 7.0); });
    f[Edit] = millisecondsPer(500, [&](int i) {
        model.setData(model.index((i * 7919) % plotCount, slope), double(i % 90));
    });
    f[Screen] = millisecondsPer(200, [&](int i) {
        const int top = (i * 37) % std::max(1, plotCount - 30);
        for (int r = top; r < top + 30 && r < plotCount; ++r)
            for (int c = 0; c < model.columnCount(); ++c)
                model.data(model.index(r, c));
    });
    f[RowChange] = millisecondsPer(200, [&](int i) {
        state.gRsPlot.setPosition((i * 104729) % plotCount);
        ReloadPieces(state);
    });
    const CellKind slopeCell{KeyRule::DigitsAndPoint, QString(), 3};   // the slope cell: a REAL field three wide
    f[Check] = millisecondsPer(10000, [&](int i) {
        CheckPlotCell(InventoryKind::PlanarIntercept, QStringLiteral("TrnsSlope"), slopeCell, QString::number(i % 100));
    });
    const qint64 lastPlot = state.gConnInventory.scalar(QStringLiteral("SELECT max(ID) FROM Plot")).toLongLong();
    f[Add] = millisecondsPer(100, [&](int) { AppendPlot(state); });

    model.unbind();
    state.gRsMaterial3Plus.close();
    state.gRsPlot.close();
    // Every round finds the same plots.
    state.gConnInventory.exec(QStringLiteral("DELETE FROM Plot WHERE ID > ?"), {lastPlot});
    return f;
}

}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    const qsizetype roundsAt = args.indexOf(QStringLiteral("--rounds"));
    const int rounds = roundsAt >= 0 ? std::max(5, args.value(roundsAt + 1).toInt()) : 5;
    QStringList rest = args;
    if (roundsAt >= 0)
        rest.remove(roundsAt, std::min<qsizetype>(2, rest.size() - roundsAt));
    const int sizes[2] = {1000, rest.isEmpty() ? 100000 : std::max(1, rest.value(0).toInt())};

    const QString templateFile = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../bin/MasterInv3.Mdb"));
    QTemporaryDir dir;
    QString paths[2];
    std::vector<double> figures[2][Figures];
    try {
        for (int s = 0; s < 2; ++s) {
            paths[s] = dir.filePath(QStringLiteral("grid%1.ki3").arg(sizes[s]));
            buildInventory(templateFile, paths[s], sizes[s]);
        }
        measure(paths[0]);
        measure(paths[1]);
        for (int round = 0; round < rounds; ++round)
            for (const int s : round % 2 ? std::array{1, 0} : std::array{0, 1}) {
                const Round f = measure(paths[s]);
                for (int k = 0; k < Figures; ++k)
                    figures[s][k].push_back(f[k]);
            }
    } catch (const Error &e) {
        std::fprintf(stderr, "bench_grid_rows: %s\n", qPrintable(e.errorLine()));
        return 1;
    }

    std::printf("%d rounds after one untimed round, sizes in turn; milliseconds as min/median/max\n", rounds);
    std::printf("  %-28s %-28s %-28s\n", "", qPrintable(QStringLiteral("%1 plots").arg(sizes[0])),
                qPrintable(QStringLiteral("%1 plots").arg(sizes[1])));
    for (int k = 0; k < Figures; ++k) {
        const int decimals = k == Check ? 4 : 3;
        std::printf("  %-28s %-28s %-28s\n", FigureNames[k], bench::text(figures[0][k], decimals).c_str(),
                    bench::text(figures[1][k], decimals).c_str());
    }
    std::printf("\nat %d plots against %d plots, round by round (goal: at most 2x)\n", sizes[1], sizes[0]);
    for (const Figure k : {Edit, Add})
        std::printf("  %-28s %s x\n", FigureNames[k], bench::text(bench::ratios(figures[1][k], figures[0][k]), 2).c_str());
    return 0;
}
