/*
 * Collects the main window's chart hosts, paging buttons and stack boxes into one
 * ResultChartControls and builds the panel from it.
 */
#include "charts/AttachResultCharts.h"
#include "charts/ResultChartsPanel.h"
#include "mainwin/MainWindow.h"

#include <QFrame>

namespace brn {

ResultChartsPanel *AttachResultCharts(AppState &state, MainWindow &window)
{
    // A repeated call hands back the panel already attached instead of building a second one on
    // the same controls.
    if (ResultChartsPanel *attached = ResultChartsPanel::of(&window))
        return attached;
    ResultChartControls controls;
    controls.hosts = {window.chtTotal, window.chtPC,     window.chtFines, window.chtLarge, window.chtPlotPC,
                      window.chtLive,  window.chtStatA, window.chtStatB, window.chtStatC};
    controls.cmdPrevPlot = window.cmdPrevPlot;
    controls.cmdNextPlot = window.cmdNextPlot;
    controls.chkStackFines = window.chkStackFines;
    controls.chkStackLarge = window.chkStackLarge;
    controls.chkStackPC = window.chkStackPC;
    controls.chkStackLive = window.chkStackLive;
    return new ResultChartsPanel(state, controls, &window);
}

}
