#pragma once
#include "charts/ChartContent.h"
#include "charts/SizeClassTexts.h"

#include <QColor>
#include <QList>

namespace brn {

class Recordset;

// Slice colours of the tons pie: needles, the three fine classes, the four 3.1+ classes.
// The piece pie takes the first four for its classes.
inline const QList<QColor> SummarySliceColours = {
    QColor(255, 0, 0), QColor(0, 255, 0), QColor(0, 0, 255), QColor(255, 255, 0),
    QColor(255, 0, 255), QColor(0, 255, 255), QColor(184, 134, 11), QColor(160, 82, 45)};

// chtTotal: the area's mean tons per acre by size class (needles, fine classes, the 3.1+
// classes in use) with the eleven-line loading summary as its footer. `area` stands on
// the inventory-area row; `breaks` are the classes' (ResultClassBreaks). A field missing from the row throws brn::Error; a field without
// a number gives an empty slice and an empty value text.
PieChartContent TonsPie(const Recordset &area, const ClassBreaks &breaks, int largeClassCount);

// chtPC: the area's mean pieces per acre by 3.1+ class, with the average piece count.
PieChartContent PiecePie(const Recordset &area, const ClassBreaks &breaks, int largeClassCount);

}
