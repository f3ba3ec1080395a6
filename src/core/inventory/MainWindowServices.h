#pragma once
#include "inventory/InventoryKind.h"

#include <QString>

namespace brn {

class PhotoChoiceDialog;
class Recordset;

// The inventory-parameter controls of the main window that the file routines fill and read.
enum class AreaControl {
    AreaLocation, Org, Date, InventoryBy, Acres,
    Needles,
    TranLen1, TranLen2, TranLen3, TranLen4,
    LrgeWdyBp1, LrgeWdyBp2, LrgeWdyBp3,
    AgeClass,
    SpPercent1, SpPercent2, SpPercent3,
    Percent1, Percent2, Percent3,
    DBH1, DBH2, DBH3,
    ThreePlusLens,
};

// What the core's file routines and calculation need of the main window and of the
// photo-series dialogs. The window implements it; tests use a fake.
class MainWindowServices {
public:
    virtual ~MainWindowServices() = default;

    virtual void setCaption(const QString &caption) = 0;
    virtual void setBusy(bool busy) = 0;           // hourglass pointer
    virtual void repaintNow() = 0;

    // Text of a box or combo box; for ThreePlusLens the check value as "0"/"1"/"2".
    virtual QString controlText(AreaControl control) const = 0;
    virtual void setControlText(AreaControl control, const QString &text) = 0;
    virtual void setControlToolTip(AreaControl control, const QString &tip) = 0;

    // Composition species lists (slot 1..3): select the entry with this text; returns its
    // item data (numeric code, 0 for "<No Species>") or -1 when no entry has the text.
    virtual int selectCompositionSpecies(int slot, const QString &speciesText) = 0;
    // Age-class list: show and select the entry of this text.
    virtual void setAgeClassText(const QString &text) = 0;
    // The 1-based position of the selected age-class entry, or 0 when none is selected.
    virtual int ageClassPosition() const = 0;
    // The hidden "Use Chinkapin" option (on unless "Use Mixed" was chosen).
    virtual bool useChinkapin() const = 0;

    virtual void bindPlotGrid(Recordset *plots) = 0;
    virtual void commitGridEdits() = 0;
    // Ends the entry under way in a numeric box of the inventory-parameter block as leaving
    // the box does, so that what is read next is what the box keeps.
    virtual void commitBoxEntries() {}
    virtual void showStatus(StatusMode mode, const QString &text) = 0;
    virtual void setCalcEnabled(bool enabled) = 0;
    virtual bool calcEnabled() const = 0;

    virtual void setUpForInventoryType() = 0;
    virtual void syncGrids() = 0;
    virtual void calcLoading() = 0;

    // Photo-series dialogs.
    virtual void closePhotoWindows() = 0;
    // The creation dialog, modal on the open area record; false when cancelled.
    virtual bool createPhotoSeriesDialog() = 0;
    // The photo dialog while one is loaded, else null.
    virtual PhotoChoiceDialog *photoChoiceDialog() { return nullptr; }
};

}
