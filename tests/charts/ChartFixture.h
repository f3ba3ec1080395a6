#pragma once
#include "charts/ResultChartsContent.h"
#include "inventory/InventoryKind.h"
#include "support/FakeMainWindow.h"
#include "support/TestProgramFolder.h"

#include <QVariantMap>

// An open inventory whose plot and area results are written straight into its tables,
// so each chart value can be traced to the field it came from.
class ChartFixture {
public:
    explicit ChartFixture(brn::InventoryKind kind = brn::InventoryKind::PlanarIntercept);

    // Writes fields of the inventory-area row, and adds plots; the recordsets are read again.
    void setArea(const QVariantMap &fields);
    qint64 addPlot(const QVariantMap &fields);
    // Plots numbered `numbers`, each with fields derived from its number (see plotValue).
    void addPlots(const QList<int> &numbers);
    // The value addPlots gives a result field of the plot with this number: a distinct
    // number per plot and field, so a value shown on the wrong bar is caught.
    static double plotValue(int plotNumber, const QString &field);
    // The result fields addPlots fills.
    static const QStringList &plotResultFields();

    void setLogLengths(int checkValue);
    brn::ResultChartsContent draw(int chartSet, int first = 1, int last = 10,
                                  const brn::ChartSwitches &switches = {});

    TestProgramFolder folder;
    brn::AppState &state;
};

// The series names of a bar chart, in order: its legend.
QStringList seriesLabels(const brn::BarChartContent &chart);
