#pragma once
#include "inventory/Recordset.h"
#include "mainwin/GridCellRules.h"

#include <QString>
#include <QVector>

namespace brn {

struct AppState;

// Smallest diameter of a 3.1+ piece in inches; 0 marks an empty slot.
constexpr double MinPieceDiameter = 4.0;

// What SyncGrids does to the data: for a planar-intercept inventory with a current plot,
// reopens gRsMaterial3Plus on that plot's pieces (by PlotID) on every call; without a
// current plot opens it on all pieces only when it is closed. Photo series: nothing.
// Returns true when gRsMaterial3Plus was opened anew.
bool ReloadPieces(AppState &state);

// The add-row command: "Must add at least one plot." (blue) without plots; for a planar-
// intercept inventory appends a row for the current plot with lengths and results 0 and
// no species. Returns true when a row was added.
bool AddPieceRow(AppState &state);

// The delete-row command: without rows does nothing; otherwise asks
// "Do you wish to delete this 3"+ record?" and deletes the current row on Yes.
bool DeleteCurrentPieceRow(AppState &state);

// What a piece cell of this kind keeps of a committed text, typed or pasted: an emptied
// diameter (or, with log lengths, any emptied number) is 0; what keys could not have typed
// into the cell and a diameter below 4 other than 0 are refused.
CellVerdict CheckPieceCell(const QString &field, const CellKind &cell, const QString &text, bool logLengths);

// "Please enter a species first" is due when the current row has no species text.
bool SpeciesMissing(const Recordset &pieces);

// One entry of the species pick list: the trimmed species text and the code without
// leading zeros ("<No Species>" with "000" first).
struct SpeciesPickEntry {
    QString text;
    QString code;
};
QVector<SpeciesPickEntry> SpeciesPickEntries(const Recordset &species);

// A pick-list choice into the current piece row: the code as a number and the text with
// two blanks after it (two blanks alone for "<No Species>").
void SetPieceSpecies(Recordset &pieces, const SpeciesPickEntry &entry);

// The tip of every cell of a piece row: "Species Code: " and the family code of the row's code.
QString SpeciesCodeTip(const AppState &state, const QVariant &speciesCode);

}
