/*
 * Writes the book choice of a new inventory into the current area row and saves it in the same
 * call. Both writers set their fields first and then pass through store, and on failure the
 * pending edit is cancelled before the error travels on to the caller.
 */
#include "photos/PhotoSeriesCreation.h"
#include "inventory/Recordset.h"
#include "photos/PhotoTypes.h"
#include "support/VbConversions.h"

namespace brn {

static void store(Recordset &area)
{
    try {
        area.update();
    } catch (...) {
        area.cancelUpdate();
        throw;
    }
}

void WriteMultipleBookChoice(Recordset &area)
{
    area.setValue(QStringLiteral("InventoryType"), MultipleBookMode);
    store(area);
}

void WriteSingleBookChoice(Recordset &area, const Recordset &book)
{
    // Reading the book can fail after some area fields are already set, so the half-made edit is
    // dropped here. The store call stays outside because it cancels for itself.
    try {
        area.setValue(QStringLiteral("InventoryType"), SingleBookMode);
        area.setValue(QStringLiteral("BookLabel"), book.value(QStringLiteral("BookLabel")));
        area.setValue(QStringLiteral("Lrgebrk1"), vb::toDouble(book.value(QStringLiteral("BreakInches4"))));
        area.setValue(QStringLiteral("Lrgebrk2"), vb::toDouble(book.value(QStringLiteral("BreakInches5"))));
        area.setValue(QStringLiteral("Lrgebrk3"), vb::toDouble(book.value(QStringLiteral("BreakInches6"))));
    } catch (...) {
        area.cancelUpdate();
        throw;
    }
    store(area);
}

QString NoBookToChooseMessage()
{
    return QStringLiteral("No photo series book is installed, so an inventory based on a single book "
                          "cannot be created.\rChoose an inventory based on multiple photo series books.");
}

}
