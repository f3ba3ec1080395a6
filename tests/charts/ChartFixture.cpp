/*
 * Sets up an opened inventory for chart tests and fills it with plots whose values reveal where
 * they came from. The constructor opens the databases and sets the area's large-class values;
 * tests then add plots and call draw() to get the chart content. Changes go in through SQL,
 * followed by a requery so that the recordsets show them.
 */
#include "ChartFixture.h"
#include "inventory/WorkingCopy.h"

#include <QStringList>

using namespace brn;

ChartFixture::ChartFixture(InventoryKind kind) : state(folder.state)
{
    folder.openLookup();
    state.gInventoryType = kind;
    DBOpen(state, true);
    // SQLite then does not wait for the disk on each write, at the price of durability if the
    // machine fails.
    state.gConnInventory.exec(QStringLiteral("PRAGMA synchronous = OFF"));
    state.gLargeClassCount = 4;
    setArea({{"Lrgebrk1", 6}, {"Lrgebrk2", 9}, {"Lrgebrk3", 20}});
}

void ChartFixture::setArea(const QVariantMap &fields)
{
    // keys() and values() of a QMap share the same order, so each placeholder gets its own field's
    // value. The map must not be empty, and the names must be real columns because they go
    // straight into the SQL.
    QStringList assignments;
    for (const QString &field : fields.keys())
        assignments << field + QStringLiteral(" = ?");
    state.gConnInventory.exec(QStringLiteral("UPDATE InventoryArea SET %1").arg(assignments.join(u',')), fields.values());
    state.gRsInventoryArea.requery();
}

qint64 ChartFixture::addPlot(const QVariantMap &fields)
{
    const QString sql = QStringLiteral("INSERT INTO Plot (%1) VALUES (%2)")
                            .arg(fields.keys().join(u','), QStringList(fields.size(), QStringLiteral("?")).join(u','));
    const qint64 id = state.gConnInventory.exec(sql, fields.values()).lastInsertId().toLongLong();
    state.gRsPlot.requery();
    return id;
}

const QStringList &ChartFixture::plotResultFields()
{
    static const QStringList fields = {"TPABrk1", "TPABrk2", "TPABrk3", "TPABrk4", "TPABrk5", "TPABrk6",
                                       "TPABrk7", "pcBrk4", "pcBrk5", "pcBrk6", "pcBrk7", "HerbTonsPerAcre",
                                       "woodyTonsPerAcre"};
    return fields;
}

double ChartFixture::plotValue(int plotNumber, const QString &field)
{
    // The field's place in the list becomes the decimals: TPABrk2 of plot 3 is 3.02. With 13
    // fields the decimals stay below 1, so no two plots or fields share a value.
    return plotNumber + (plotResultFields().indexOf(field) + 1) / 100.0;
}

void ChartFixture::addPlots(const QList<int> &numbers)
{
    for (int number : numbers) {
        QVariantMap fields{{QStringLiteral("PlotNumber"), number}};
        for (const QString &field : plotResultFields())
            fields.insert(field, plotValue(number, field));
        addPlot(fields);
    }
}

void ChartFixture::setLogLengths(int checkValue)
{
    folder.window->setControlText(AreaControl::ThreePlusLens, QString::number(checkValue));
}

ResultChartsContent ChartFixture::draw(int chartSet, int first, int last, const ChartSwitches &switches)
{
    return ResultChartSetContent(state, switches, chartSet, first, last);
}

QStringList seriesLabels(const BarChartContent &chart)
{
    QStringList labels;
    for (const BarSeries &s : chart.series)
        labels << s.label;
    return labels;
}
