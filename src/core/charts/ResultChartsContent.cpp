#include "charts/ResultChartsContent.h"
#include "charts/PagedBarCharts.h"
#include "charts/ResultChartSet.h"
#include "charts/StatisticsCharts.h"
#include "charts/SummaryPies.h"
#include "inventory/AppState.h"
#include "photos/AcceptedPlotValues.h"
#include "support/Error.h"

namespace brn {

namespace {

// The inventory-area row, read through a cursor of our own.
Recordset areaRow(const AppState &state)
{
    if (!state.gRsInventoryArea.isOpen())
        throw Error(ErrorNumber::ObjectClosed, QStringLiteral("Operation is not allowed when the object is closed."));
    Recordset area = state.gRsInventoryArea.clone();
    area.moveFirst();
    return area;
}

// The breaks stored in the area; a closed or empty area gives none.
ClassBreaks storedBreaks(const AppState &state)
{
    if (!state.gRsInventoryArea.isOpen())
        return {};
    Recordset area = state.gRsInventoryArea.clone();
    area.moveFirst();
    if (area.eof())
        return {};
    auto read = [&](const char *name) {
        const QString field = QString::fromLatin1(name);
        return area.hasField(field) ? area.value(field) : QVariant();
    };
    return {read("Lrgebrk1"), read("Lrgebrk2"), read("Lrgebrk3")};
}

// The breaks of the classes the results hold, which every 3.1+ caption names.
ClassBreaks legendBreaks(const AppState &state)
{
    return ResultClassBreaks(state.gInventoryType, storedBreaks(state));
}

}

ResultChartsContent ResultChartSetContent(const AppState &state, const ChartSwitches &switches, int chartSet,
                                          int firstPlot, int lastPlot)
{
    ResultChartsContent content;
    const Recordset &plots = state.gRsPlot;
    // The bars draw what the plots hold as accepted, as the results beside them do.
    const UnacceptedPhotoValues *unaccepted = UnacceptedPhotoChoices(state);
    switch (chartSet) {
    case ChartsFines:
        content.chtFines = FinesChart(plots, firstPlot, lastPlot, switches.stackFines, unaccepted);
        break;
    case ChartsLarge: {
        const ClassBreaks breaks = legendBreaks(state);
        content.chtLarge = LargeChart(plots, firstPlot, lastPlot, switches.stackLarge, breaks, state.gLargeClassCount,
                                      unaccepted);
        if (switches.logLengths)
            content.chtPlotPC = PieceCountChart(plots, firstPlot, lastPlot, switches.stackPC, breaks,
                                                state.gLargeClassCount, unaccepted);
        break;
    }
    case ChartsTotals: {
        const Recordset area = areaRow(state);
        const ClassBreaks breaks = legendBreaks(state);
        content.chtTotal = TonsPie(area, breaks, state.gLargeClassCount);
        content.chtPCVisible = switches.logLengths;
        if (switches.logLengths)
            content.chtPC = PiecePie(area, breaks, state.gLargeClassCount);
        break;
    }
    case ChartsStatistics: {
        // Fewer than two plots define no statistics: the charts are emptied, so that no
        // earlier calculation's (another inventory's) numbers stay to be shown or printed.
        const int plotCount = plots.isOpen() ? plots.recordCount() : 0;
        const StatisticsChartSet charts =
                plotCount < 2 ? StatisticsChartsWithoutStatistics()
                              : StatisticsCharts(areaRow(state), legendBreaks(state), state.gLargeClassCount,
                                                 switches.logLengths);
        content.chtStatA = charts[0];
        content.chtStatB = charts[1];
        content.chtStatC = charts[2];
        break;
    }
    case ChartsLive:
        content.chtLive = LiveChart(plots, firstPlot, lastPlot, switches.stackLive, unaccepted);
        break;
    default:
        break;
    }
    return content;
}

}
