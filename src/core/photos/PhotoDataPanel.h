#pragma once
#include "photos/ClassTexts.h"

#include <QString>
#include <QVariant>
#include <QVector>
#include <optional>

namespace brn {

class Recordset;

// One row of the photo data panel: a label and its value (a text; Null when the value
// could not be read, listed as empty).
struct PanelRow {
    QString label;
    QVariant value;
};

// Panel row numbers that the photo choices read.
namespace PanelRowIndex {
constexpr int DuffDepth = 0;
constexpr int FuelbedDepth = 1;
constexpr int Herb = 4;
constexpr int Shrub = 5;
constexpr int Class1 = 7;
constexpr int Class2 = 8;
constexpr int Class3 = 9;
}

// The recorded values of the current photo of the list (none when the list has no
// current row) as label and value rows: 14 rows plus one per class break of its book.
// A value below zero is "N/A"; a value that cannot be read stays Null.
QVector<PanelRow> PhotoDataRows(const Recordset &photos, const std::optional<BookBreaks> &book);

}
