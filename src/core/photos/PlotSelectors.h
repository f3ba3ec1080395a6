#pragma once
#include <QString>
#include <QVariant>
#include <array>

namespace brn {

class Connection;
class Recordset;

// What the "Select Loadings" frame shows of the current plot: its caption, depths,
// class loadings with the 3.1-inch-plus class captions, and live loadings. Indexes 1 to 7
// are the size classes; index 0 is unused.
struct SelectorsView {
    QString plotCaption;
    QString duff, fuelbed;
    std::array<QString, 8> load;
    std::array<bool, 8> loadVisible{false, true, true, true, true, false, false, false};
    std::array<QString, 8> classCaption;    // classes 4 to 7
    std::array<bool, 8> classVisible{false, false, false, false, true, false, false, false};
    QString herb, shrub;

    SelectorsView();
};

// Refreshes the frame for the current plot with psBreaks 3.1-inch-plus breaks, reading
// the class breaks of the book of the photo list's current photo. A single-book
// inventory ("SB") shows psBreaks + 1 classes; any other mode, or no break, one class.
// The first step that fails (no current photo, no current plot, no book row for the
// captions) throws and leaves what the earlier steps set.
void SetSelectors(SelectorsView &view, int psBreaks, const Recordset &plot, const QVariant &inventoryType,
                  const Recordset &photos, const Connection &photoDb);

// The book mode as the photo dialog reads it: Null is the several-books mode.
QString BookModeOf(const QVariant &inventoryType);

}
