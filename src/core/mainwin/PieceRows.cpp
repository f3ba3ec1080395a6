/*
 * Keeps the rows of 3"+ pieces in step with the current plot and holds the rules for editing them.
 * The functions share the recordset gRsMaterial3Plus in AppState: ReloadPieces opens it on the
 * pieces of the plot that gRsPlot stands on, and adding and deleting work on that same recordset
 * and mark the results as needing calculation. A typed cell is judged by CheckPieceCell, which
 * stores nothing itself, while a species picked from the list is written by SetPieceSpecies.
 */
#include "mainwin/PieceRows.h"
#include "inventory/AppState.h"
#include "inventory/BusyPointer.h"
#include "inventory/MainWindowServices.h"
#include "inventory/PiecePlots.h"
#include "inventory/SpeciesCodes.h"
#include "inventory/SystemHelpers.h"
#include "support/Error.h"
#include "support/UserDialogs.h"
#include "support/VbConversions.h"

namespace brn {

namespace {

const QString NoSpecies = QStringLiteral("<No Species>");

bool hasCurrentRow(const Recordset &rs)
{
    return rs.isOpen() && !rs.bof() && !rs.eof();
}

QVariant codeValue(const QString &code)
{
    // A whole code is kept as an integer, so "005" gives 5 and "000" gives 0; a code with a
    // fraction stays a double.
    const double v = vb::Val(code);
    if (v == double(qint64(v)))
        return qint64(v);
    return v;
}

}

bool ReloadPieces(AppState &state)
{
    if (state.gInventoryType == InventoryKind::PhotoSeries || !state.gRsPlot.isOpen())
        return false;
    // The plot's key is read anew on each call, so this has to run after gRsPlot has moved for the
    // pieces to follow it.
    if (hasCurrentRow(state.gRsPlot)) {
        const QVariant plotId = state.gRsPlot.value(QStringLiteral("ID"));
        BusyPointer busy(state);
        state.gRsMaterial3Plus.open(state.gConnInventory,
                                    QStringLiteral("SELECT * FROM Material3plus WHERE ") + PiecesOfPlotCondition(), {plotId});
        if (state.gRsMaterial3Plus.recordCount() > 0)
            state.gRsMaterial3Plus.moveFirst();
        return true;
    }
    // Without a current plot an open recordset is left as it stands, still on the rows it was last
    // opened for.
    if (state.gRsMaterial3Plus.isOpen())
        return false;
    try {
        state.gRsMaterial3Plus.open(state.gConnInventory, QStringLiteral("SELECT * FROM Material3plus;"));
        return true;
    } catch (const Error &) {
        return false;   // no inventory open yet: the grid stays empty
    }
}

bool AddPieceRow(AppState &state)
{
    // The plots are checked before the inventory kind, so a photo series without plots gets this
    // message too.
    if (!state.gRsPlot.isOpen() || state.gRsPlot.recordCount() == 0) {
        ShowStatus(state, StatusMode::StatusInfo, QStringLiteral("Must add at least one plot."));
        return false;
    }
    if (state.gInventoryType != InventoryKind::PlanarIntercept)
        return false;
    SetNeedsCalc(state);
    Recordset &pieces = state.gRsMaterial3Plus;
    if (!pieces.isOpen())
        pieces.open(state.gConnInventory, QStringLiteral("Select * from material3plus"));
    // The new row is tied to the plot that is current now; ReloadPieces later finds it by this
    // key.
    const QVariant plotId = state.gRsPlot.value(QStringLiteral("ID"));
    pieces.addNew();
    try {
        pieces.setValue(QStringLiteral("PlotID"), plotId);
        // Every number from the first result column on starts at 0; the species stays unset.
        for (int k = 1; k <= 20; ++k) {
            // A row has 20 slots of one diameter and one length each, and a diameter of 0 marks a
            // slot as empty.
            pieces.setValue(QStringLiteral("Dia%1").arg(k), 0);
            pieces.setValue(QStringLiteral("Len%1").arg(k), 0);
        }
        for (int k = 4; k <= 7; ++k) {
            pieces.setValue(QStringLiteral("TPABkr%1").arg(k), 0);
            pieces.setValue(QStringLiteral("CFPABrk%1").arg(k), 0);
            pieces.setValue(QStringLiteral("pcBrk%1").arg(k), 0);
        }
        pieces.setValue(QStringLiteral("Totpc"), 0);
        pieces.update();
    } catch (...) {
        // A row that could not be stored must not be stored later by the next move or save.
        pieces.cancelUpdate();
        throw;
    }
    // The first row becomes current, which is the new one only if no other row precedes it; a
    // caller must not take the current row for the one just added.
    pieces.moveFirst();
    return true;
}

bool DeleteCurrentPieceRow(AppState &state)
{
    Recordset &pieces = state.gRsMaterial3Plus;
    if (!pieces.isOpen() || pieces.recordCount() == 0)
        return false;
    const MsgAnswer answer = state.dialogs->message(QStringLiteral("Do you wish to delete this 3\"+ record?"),
                                                    MsgButtons::YesNo, MsgIcon::Exclamation, QString());
    // Rows may exist while the recordset stands before the first or past the last of them, so a
    // Yes deletes only if there is a current row. The results are marked for calculation only
    // after this check.
    if (answer != MsgAnswer::Yes || !hasCurrentRow(pieces))
        return false;
    SetNeedsCalc(state);
    pieces.deleteCurrent();
    if (pieces.recordCount() > 0)
        pieces.moveFirst();
    return true;
}

CellVerdict CheckPieceCell(const QString &field, const CellKind &cell, const QString &text, bool logLengths)
{
    // Species is the one text field here and leaves before the number rules. Its text is stored
    // untrimmed, and an emptied cell becomes two blanks, the same value SetPieceSpecies writes for
    // no species.
    if (field.compare(QLatin1String("Species"), Qt::CaseInsensitive) == 0)
        return CellVerdict::store(text.isEmpty() ? QStringLiteral("  ") : text);
    const bool empty = text.trimmed().isEmpty();
    const bool diameter = field.startsWith(QLatin1String("Dia"));
    // Blank text is settled before ReadCommittedCell sees it: a diameter becomes 0, a length
    // becomes 0 with log lengths and otherwise an empty value.
    if (empty)
        return CellVerdict::store((diameter || logLengths) ? QVariant(0) : QVariant());
    // The result is either a finished verdict, passed on unchanged, or the number read, which
    // still has to meet the diameter rule.
    const std::variant<CellVerdict, double> read = ReadCommittedCell(field, cell, text);
    if (const auto *verdict = std::get_if<CellVerdict>(&read))
        return *verdict;
    const double value = std::get<double>(read);
    // For a diameter 3.9 is refused, while 4 and 0 are stored; other numbers have no minimum here.
    if (diameter && value < MinPieceDiameter && value != 0)
        return CellVerdict::refuse(QStringLiteral("You have entered a diameter less than 4 inches"));
    return CellVerdict::store(value);
}

bool SpeciesMissing(const Recordset &pieces)
{
    // The text is not trimmed, so the two blanks stored for "<No Species>" count as a choice made;
    // only a text of no length is missing.
    return hasCurrentRow(pieces) && vb::toText(pieces.value(QStringLiteral("Species"))).isEmpty();
}

QVector<SpeciesPickEntry> SpeciesPickEntries(const Recordset &species)
{
    QVector<SpeciesPickEntry> entries{{NoSpecies, QStringLiteral("000")}};
    if (!species.isOpen())
        return entries;
    Recordset rows = species.clone();   // the caller's position stays where it is
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        const QVariant text = rows.value(QStringLiteral("SpeciesText"));
        if (vb::isNull(text))
            continue;
        // Going through a number drops leading zeros, so "005" is listed as "5"; only the fixed
        // first entry keeps its "000".
        const double code = vb::Val(vb::toText(rows.value(QStringLiteral("SpeciesCode"))));
        entries.append({text.toString().trimmed(), QString::number(code, 'g', 15)});
    }
    return entries;
}

void SetPieceSpecies(Recordset &pieces, const SpeciesPickEntry &entry)
{
    // Needs a current row in pieces. Code and text are set together before the one update, so the
    // row is not stored with the code of one species and the name of another.
    const QString text = entry.text.trimmed();
    pieces.setValue(QStringLiteral("SpeciesCode"), codeValue(entry.code));
    pieces.setValue(QStringLiteral("Species"), text == NoSpecies ? QStringLiteral("  ") : text + QStringLiteral("  "));
    pieces.update();
}

QString SpeciesCodeTip(const AppState &state, const QVariant &speciesCode)
{
    // SetPieceSpecies stores "005" as the number 5, so the code passes through
    // threeDigitSpeciesCode before the lookup.
    return QStringLiteral("Species Code: ") + GetBRNSpeciesCode(state, threeDigitSpeciesCode(speciesCode));
}

}
