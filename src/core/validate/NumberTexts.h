#pragma once
#include "inventory/InventoryKind.h"
#include "validate/ValidationRules.h"
#include "validate/ValueRanges.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace brn {

// Texts that are no number where a number belongs. An older file edited by another tool,
// or any file SQLite kept such a text in, may hold one; the calculation would read it as 0.

namespace ValidationText {
// "<name> holds "<text>", which is not a number."
QString NotANumber(const QString &name, const QString &text);
}

// The parameter boxes that hold numbers and whose text is none, or a number the calculation
// would read as another (6.6 where it reads whole numbers; as loaded from the file: typing
// puts only digits there), one message each: foliage, composition percents and diameters,
// and for planar intercept the transect lengths and class breaks. Acres is a text the
// calculation never reads.
QStringList CheckAreaNumbers(const AreaInputs &inputs);

// The plot fields of an inventory kind that hold the numbers its calculation reads, with
// their names in the messages; PlotNumber first.
using PlotNumberField = PlotEntryField;
const QList<PlotNumberField> &PlotNumberFields(InventoryKind kind);

// One message per value that holds no number ("Plot 2: Slope holds "steep", which is not a
// number."); values stand in the order of PlotNumberFields(kind), an invalid QVariant for
// a field the table lacks.
QStringList CheckPlotNumbers(InventoryKind kind, const QVariant &plotNumber, const QList<QVariant> &values);

}
