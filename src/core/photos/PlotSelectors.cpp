/*
 * Turns the current plot row into the texts and visibility flags of the loadings frame.
 * SetSelectors fills the values common to all modes first and then the classes from 3.1 inches up,
 * whose number and captions depend on the book mode, psBreaks and the breaks of the current
 * photo's book.
 */
#include "photos/PlotSelectors.h"
#include "inventory/Recordset.h"
#include "photos/ClassTexts.h"
#include "photos/PhotoQueries.h"
#include "photos/PhotoTypes.h"
#include "support/Error.h"
#include "support/VbConversions.h"

namespace brn {

namespace {

const QString Inch = QStringLiteral("\"");

// A plot value as the frame shows it; a missing value shows empty.
QString shown(const Recordset &plot, const char *field)
{
    return vb::toText(FormatTwoDecimals(plot.value(QString::fromLatin1(field))));
}

}

SelectorsView::SelectorsView()
{
    classCaption[4] = QStringLiteral("3.1") + Inch + u'+';
}

QString BookModeOf(const QVariant &inventoryType)
{
    return vb::isNull(inventoryType) ? MultipleBookMode : vb::toText(inventoryType);
}

void SetSelectors(SelectorsView &view, int psBreaks, const Recordset &plot, const QVariant &inventoryType,
                  const Recordset &photos, const Connection &photoDb)
{
    if (!photos.isOpen() || photos.eof() || photos.bof())
        throw Error(ErrorNumber::NoCurrentRecord, QStringLiteral("No photo is selected."));
    // Looked up for every mode, but a missing book is an error only further down, where the
    // captions need its breaks.
    const std::optional<BookBreaks> book = ReadBookBreaks(photoDb, photos.value(QStringLiteral("BookLabel")));
    const QString mode = BookModeOf(inventoryType);

    // Hides classes left over from an earlier call with more breaks. Class 4 is not reset, because
    // both branches below show it.
    for (int k = 5; k <= 7; ++k) {
        view.loadVisible[k] = false;
        view.classVisible[k] = false;
    }
    view.plotCaption = QStringLiteral("Plot: ") + vb::toText(plot.value(QStringLiteral("PlotNumber")));
    view.duff = shown(plot, "DuffDepthAvg");
    view.fuelbed = shown(plot, "FuelBedDepthAvg");
    view.load[1] = shown(plot, "TPABrk1");
    view.load[2] = shown(plot, "TPABrk2");
    view.load[3] = shown(plot, "TPABrk3");
    view.herb = shown(plot, "HerbTonsPerAcre");
    view.shrub = shown(plot, "woodyTonsPerAcre");

    if (psBreaks >= 1 && psBreaks <= 3 && mode == SingleBookMode) {
        // Runs to 4 + psBreaks inclusive, as n breaks make n + 1 classes: two breaks fill classes
        // 4, 5 and 6 from TPABrk4 to TPABrk6.
        for (int k = 4; k <= 4 + psBreaks; ++k) {
            view.load[k] = shown(plot, qPrintable(QStringLiteral("TPABrk%1").arg(k)));
            view.loadVisible[k] = true;
        }
        if (!book)
            throw Error(ErrorNumber::NoCurrentRecord, QStringLiteral("The photo's book is not in the photo database."));
        const double breaks[3] = {book->inches4, book->inches5, book->inches6};
        // With psBreaks 2 and breaks 6 and 12, class 4 runs from 3.1 up to 6, class 5 from just
        // after 6 up to 12, and class 6 is open above 12. With psBreaks 1 the loop below does not
        // run and class 5 is the open one.
        view.classCaption[4] = QStringLiteral("3.1") + Inch + u'-' + UpperBound(breaks[0]) + Inch;
        view.classVisible[4] = true;
        for (int k = 5; k < 4 + psBreaks; ++k) {
            view.classCaption[k] = LowerBoundAfter(breaks[k - 5]) + Inch + u'-' + UpperBound(breaks[k - 4]) + Inch;
            view.classVisible[k] = true;
        }
        const int last = 4 + psBreaks;
        view.classCaption[last] = LowerBoundAfter(breaks[psBreaks - 1]) + Inch + QStringLiteral(" +");
        view.classVisible[last] = true;
    } else if (psBreaks >= 0 && psBreaks <= 3) {
        // Also taken for a single-book inventory without breaks. When psBreaks lies outside 0 to 3
        // neither branch runs, and class 4 keeps what it showed before.
        view.load[4] = shown(plot, "TPABrk4");
        view.loadVisible[4] = true;
        view.classCaption[4] = QStringLiteral("3.1") + Inch + u'+';
        view.classVisible[4] = true;
    }
}

}
