/*
 * Reads and writes the Notes field of the current area record. The writer first compares the new
 * text with what the reader returns, so an unchanged text neither touches the record nor marks the
 * inventory for calculation.
 */
#include "mainwin/AreaNotes.h"
#include "inventory/AppState.h"
#include "inventory/SystemHelpers.h"
#include "support/VbConversions.h"

namespace brn {

namespace {

const QString NotesField = QStringLiteral("Notes");

bool hasAreaRecord(const Recordset &area)
{
    return area.isOpen() && area.recordCount() > 0;
}

// The area record made current.
Recordset &areaRecord(AppState &state)
{
    Recordset &area = state.gRsInventoryArea;
    // Before the first or past the last record there is nothing to read or write. Callers check
    // hasAreaRecord first.
    if (area.bof() || area.eof())
        area.moveFirst();
    return area;
}

}

QString StoredAreaNotes(AppState &state)
{
    if (!hasAreaRecord(state.gRsInventoryArea))
        return QString();
    return vb::toText(areaRecord(state).value(NotesField));
}

bool StoreAreaNotes(AppState &state, const QString &text)
{
    if (!hasAreaRecord(state.gRsInventoryArea) || text == StoredAreaNotes(state))
        return false;
    Recordset &area = areaRecord(state);
    try {
        area.setValue(NotesField, text);
        area.update();
    } catch (...) {
        area.cancelUpdate();   // not written later by the next save either
        throw;
    }
    // Reached only after update() succeeded; a failed write leaves by the rethrow above.
    SetNeedsCalc(state);
    return true;
}

}
