/*
 * Describes the plot grid's starting columns as plain data and looks them up by field.
 * SetUpPlotGrid appends the columns in display order, so a column's index is just its place in
 * that sequence, and columnOf scans the same list. Nothing is shared: each call returns a fresh
 * layout by value.
 */
#include "inventory/PlotGridColumns.h"

namespace brn {

int PlotGridLayout::columnOf(const QString &field) const
{
    // The first match wins and case is ignored, so "photolabel" finds "Photolabel" at 12.
    for (int i = 0; i < columns.size(); ++i)
        if (columns.at(i).dataField.compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

PlotGridLayout SetUpPlotGrid()
{
    using C = PlotGridColumn;
    const QString general = QStringLiteral("General Number");
    const QString fixed = QStringLiteral("Fixed");
    const QString free3 = QStringLiteral("???");
    const QString depth = QStringLiteral("00.0");
    const QChar inch = u'"';

    PlotGridLayout layout;
    QVector<C> &c = layout.columns;
    // The braces fill PlotGridColumn's members by position, so reordering them or inserting one in
    // the struct shifts these values.
    c.append({QStringLiteral("ID"), QStringLiteral("ID"), C::Left, 2, 0, {}, {}, true});
    c.append({QStringLiteral("PlotNumber"), QStringLiteral("Plot Number"), C::Left, 2, 0, {}, {}, false});
    c.append({QStringLiteral("TrnsSlope"), QStringLiteral("Slope Along Transect"), C::Left, 3, 600, free3, general, false});
    // Fuelbed depths land at 3 to 5 and duff depths at 6 and 7; 600 twips is 600/1440, about 0.42
    // inch.
    for (int i = 1; i <= 3; ++i)
        c.append({QStringLiteral("FuelBedDepth%1").arg(i), QStringLiteral("Fuelbed Depth%1").arg(i), C::Left, 11, 600,
                  free3, general, false});
    for (int i = 1; i <= 2; ++i)
        c.append({QStringLiteral("DuffDepth%1").arg(i), QStringLiteral("DuffDepth%1").arg(i), C::Right, 11, 600, depth,
                  fixed, false});
    c.append({QStringLiteral("ParticleCount0_25"), QStringLiteral("Particle Count 0") + inch + QStringLiteral(" - .24") + inch,
              C::Right, 255, 0, {}, fixed, false});
    // The transposed letters are the caption users know.
    c.append({QStringLiteral("ParticleCount25_1"), QStringLiteral("Paritcle Count .25") + inch + QStringLiteral(" to .99") + inch,
              C::Right, 255, 0, {}, fixed, false});
    c.append({QStringLiteral("ParticleCount1_3"), QStringLiteral("Particle Count 1") + inch + QStringLiteral(" to 2.99") + inch,
              C::Right, 255, 0, {}, fixed, false});
    c.append({QStringLiteral("BookLabel"), QStringLiteral("Book"), C::Left, 0, 0, {}, {}, false});
    c.append({QStringLiteral("Photolabel"), QStringLiteral("Book Label"), C::Left, 0, 0, {}, {}, false});
    // TPABrk1 to TPABrk7 take 13 to 19, which leaves 20 to 23 for the last four fields.
    for (int i = 1; i <= 7; ++i) {
        const QString field = QStringLiteral("TPABrk%1").arg(i);
        c.append({field, field, C::Left, 0, 0, {}, {}, false});
    }
    for (const char *field : {"HerbTonsPerAcre", "WoodyTonsPerAcre", "DuffDepthAvg", "FuelBedDepthAvg"})
        c.append({QString::fromLatin1(field), QString::fromLatin1(field), C::Left, 0, 0, {}, {}, false});
    return layout;
}

}
