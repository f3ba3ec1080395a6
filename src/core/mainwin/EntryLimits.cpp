/*
 * Derives the largest number per grid field from the column definitions of both grids, so a
 * changed mask or data width moves the limit with it. The table is built once, on first use, under
 * lower-case field names. EntryInRange and OutOfRangeMessage both look it up through LargestEntry.
 */
#include "mainwin/EntryLimits.h"
#include "mainwin/GridColumns.h"
#include "mainwin/InputRules.h"
#include "mainwin/PlotRows.h"

#include <QHash>
#include <cmath>

namespace brn {

namespace {

double largestTyped(const GridColumn &column)
{
    // The mask wins over the width: "###" gives 1000 - 1 = 999.
    const qsizetype digits = column.editMask.isEmpty() ? column.dataWidth : column.editMask.count(u'#');
    return std::pow(10.0, double(digits)) - 1;
}

const QHash<QString, double> &limits()
{
    static const QHash<QString, double> byField = [] {
        QHash<QString, double> table;
        for (const GridColumns &columns : {PlotGridColumns(), PieceGridColumns()})
            for (const GridColumn &column : columns) {
                const QString field = column.dataField.toLower();
                // Keys are never typed; text columns have no number to judge.
                if (field.isEmpty() || field == QLatin1String("id") || field == QLatin1String("plotid")
                    || column.cellButton || column.numberFormat.isEmpty()
                    || (column.dataWidth == 0 && column.editMask.isEmpty()))
                    continue;
                table.insert(field, largestTyped(column));
            }
        // The mask "#####" alone would allow 99999; the smaller of that and MaxPlotNumber holds.
        const double plotNumber = table.value(QStringLiteral("plotnumber"), double(MaxPlotNumber));
        table.insert(QStringLiteral("plotnumber"), std::min(plotNumber, double(MaxPlotNumber)));
        return table;
    }();
    return byField;
}

QString numberText(double value)
{
    // Fifteen digits keep a seven-digit limit readable: 9999999 would show as 1e+07 with the
    // default six.
    return QString::number(value, 'g', 15);
}

}

std::optional<double> LargestEntry(const QString &field)
{
    const auto found = limits().constFind(field.toLower());
    if (found == limits().constEnd())
        return std::nullopt;
    return *found;
}

bool EntryInRange(const QString &field, double value)
{
    // Needed for fields without a limit, where NaN or infinity would otherwise pass.
    if (!std::isfinite(value))
        return false;
    const std::optional<double> largest = LargestEntry(field);
    return !largest || std::fabs(value) <= *largest;
}

QString OutOfRangeMessage(const QString &field, const QString &text)
{
    const std::optional<double> largest = LargestEntry(field);
    return QStringLiteral("Out of range: ") + OneLine(text.trimmed())
         + (largest ? QStringLiteral(" (the largest number here is ") + numberText(*largest) + u')' : QString());
}

}
