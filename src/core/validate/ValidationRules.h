#pragma once
#include "inventory/InventoryKind.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>

namespace brn {

// The inventory-parameter block as the user left it: the boxes' texts, not the stored
// record, so the checks judge what the next save will write.
struct AreaInputs {
    InventoryKind inventoryType = InventoryKind::None;
    std::array<QString, 4> tranLen;      // 0-0.25, 0.26-1, 1.1-3 and 3.1+ inch transects
    QString needles;                     // percent of foliage retained
    QString percentMixed;                // "Percent yet to be allocated"
    std::array<QString, 3> spPercent;    // composition species, as shown
    std::array<QString, 3> percent;
    std::array<QString, 3> dbh;
    std::array<QString, 3> lrgeWdyBp;    // 3.1+ class breaks
    QString acres;
    int threePlusLens = 0;               // 1 when log lengths are entered
    std::array<QVariant, 3> storedSpeciesCode;   // Species1..3 of the area record
};

// One stored 3.1+ piece row. A slot whose stored text is no number holds that text in
// diaText or lenText and 0 in dia or len; the other slots hold an empty text.
struct PieceRow {
    QVariant plotId;
    QVariant species;
    std::array<double, 20> dia{};
    std::array<double, 20> len{};
    std::array<QString, 20> diaText{};
    std::array<QString, 20> lenText{};
};

namespace ValidationText {
inline const QString TransectZero = QStringLiteral("- One or more transect lengths is zero");
inline const QString CompositionNot100 = QStringLiteral("- Total percent for 0-3 composition must be 100%");
inline const QString NoCompositionSpecies = QStringLiteral("- You must enter at least one species for 0-3 composition");
inline const QString CompositionGap = QStringLiteral("- Fines Species Composition. Gap in species 1 or 2");
inline const QString CompositionOver100 = QStringLiteral("-  Fines Species Composition. Total percent greater then 100.");
inline const QString BreaksNotIncreasing = QStringLiteral("-  Large Woody Breakpoints. Not in increasing value");
inline const QString NoPlots = QStringLiteral("-  No Plots Entered");
inline const QString InventoryOk = QStringLiteral("Inventory OK");
}

// 100 less the three composition percents, to a millionth of a percent: decimal percents
// such as 33.3 + 33.3 + 33.4 leave exactly 0, never a binary remainder like -1.4e-14. The
// percent-left label and the validation both judge the composition by this one value.
double PercentYetToAllocate(double percent1, double percent2, double percent3);
// The same from the boxes' texts, as the "yet to be allocated" label shows it.
QString percentYetToAllocate(const QString &percent1, const QString &percent2, const QString &percent3);

// A composition percent (slot 1 to 3) that no percent box could hold.
QString CompositionPercentRange(int slot);

// The checks of the parameter block, in their fixed order: stored species codes, transect
// lengths, the composition (gated by the foliage value), the range of each composition
// percent and the class breaks.
QStringList CheckAreaInputs(const AreaInputs &inputs);

// "Plot: <n>, 3.1" + Material for Species: <species>", the head of every piece message.
QString PieceMessagePrefix(const QVariant &plotNumber, const QVariant &species);
// The messages of one piece row: no diameters (or, without a species, the first slot that
// has a piece the calculation would drop), texts that are no number, small diameters, then
// (with log lengths) missing lengths and missing diameters. Lengths count only with log
// lengths, as the calculation reads them only then.
QStringList CheckPieceRow(const PieceRow &row, const QString &prefix, bool lengthsEntered);
// A piece row whose plot is gone: it is shown in no grid and counted in no plot.
QString OrphanPieceMessage(const PieceRow &row);

// Each message followed by a carriage return, the last one included.
QString JoinMessages(const QStringList &messages);

}
