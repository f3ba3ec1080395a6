#pragma once
#include "validate/ValidationRules.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace brn {

// Values that no field entry can mean: they would give negative or endless loadings.
namespace ValueLimits {
// No tree is wider: the widest trunks ever measured stay under 40 feet (480 inches).
constexpr double MaxPieceDiameterInches = 500;
}

namespace ValidationText {
inline const QString TransectNegative = QStringLiteral("- One or more transect lengths is less than zero");
}

// The transect lengths of a planar-intercept inventory below zero.
QStringList CheckAreaRanges(const AreaInputs &inputs);

// The messages of one piece row for diameters wider than any tree and (with log lengths)
// negative lengths, in slot order; prefix as for CheckPieceRow.
QStringList CheckPieceRanges(const PieceRow &row, const QString &prefix, bool lengthsEntered);

// Plot fields of a planar-intercept inventory that cannot be negative, with their names
// in the messages.
struct PlotEntryField {
    const char *field;
    const char *name;
};
const QList<PlotEntryField> &PlotEntryFields();
// One message per negative value ("Plot: 3 - Negative Duff Depth 1") and per count the
// calculation would read as another number ("Plot 3: Particle Count 0 to .25" holds 40000,
// which is more than 32767 ..."); values stand in the order of PlotEntryFields, nothing for
// an empty one.
QStringList CheckPlotEntries(const QVariant &plotNumber, const QList<std::optional<double>> &values);

}
