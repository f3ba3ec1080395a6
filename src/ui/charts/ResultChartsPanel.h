#pragma once
#include "charts/ChartContent.h"
#include "charts/ChartPaging.h"

#include <QObject>
#include <array>

class QCheckBox;
class QPushButton;
class QWidget;

namespace brn {

struct AppState;
struct ResultChartsContent;
class ResultChartView;

// The nine result charts, by their window names.
enum class ResultChart { chtTotal, chtPC, chtFines, chtLarge, chtPlotPC, chtLive, chtStatA, chtStatB, chtStatC };
constexpr int ResultChartCount = 9;

// The results tab's controls the charts work with: a host widget per chart (in
// ResultChart order), the paging buttons (elements 0..3: fines, 3.1+, piece count, live)
// whose "tag" properties hold the page shown, and the four stack boxes.
struct ResultChartControls {
    std::array<QWidget *, ResultChartCount> hosts{};
    std::array<QPushButton *, 4> cmdPrevPlot{};
    std::array<QPushButton *, 4> cmdNextPlot{};
    QCheckBox *chkStackFines = nullptr;
    QCheckBox *chkStackLarge = nullptr;
    QCheckBox *chkStackPC = nullptr;
    QCheckBox *chkStackLive = nullptr;
};

// Puts a chart into each host and draws them: DrawResultCharts fills the charts of one
// set; the paging buttons move the four paged charts by ten plots; a stack box restacks
// its chart at once.
class ResultChartsPanel : public QObject {
    Q_OBJECT
public:
    ResultChartsPanel(AppState &state, const ResultChartControls &controls, QObject *parent = nullptr);

    // Fills the charts of chart set Mode (ResultChartSet) for the plot positions
    // FirstPlot..LastPlot; any other Mode draws nothing. Throws brn::Error when the
    // inventory-area row cannot be read; the charts then keep what they showed.
    void DrawResultCharts(int Mode, int FirstPlot, int LastPlot);

    // The paging buttons' clicks: the page before or after the shown one, sets 1, 2, 3 and 5.
    void cmdPrevPlot_Click(int Index);
    void cmdNextPlot_Click(int Index);

    ResultChartView *view(ResultChart chart) const { return m_views[int(chart)]; }
    QWidget *host(ResultChart chart) const { return m_controls.hosts[int(chart)]; }

    // The panel of a window, or nullptr.
    static ResultChartsPanel *of(const QObject *window);

private:
    void apply(const ResultChartsContent &content);
    void setPageTags(int first, int last);
    void drawPage(int Index);
    void showPage(int Index, const ChartPage &shown, const ChartPage &page);
    void pageGuarded(void (ResultChartsPanel::*click)(int), int Index);
    bool logLengths() const;

    AppState &m_state;
    ResultChartControls m_controls;
    std::array<ResultChartView *, ResultChartCount> m_views{};
};

}
