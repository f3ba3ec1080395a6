/*
 * Lets the user pick photos and copies their values into the current plot, keeping track of what
 * was written until it is accepted or put back. SetForm opens the photo list and takes a snapshot
 * of the plot; SetLoadings copies a group from the current photo through copyGroup and
 * writeChoice, which notes each write in m_unaccepted. accept writes the combined labels and
 * forgets the notes, while cancel uses them to restore the plots. m_captions holds the
 * "book/photo" key of each group's source, and an empty one means not chosen. beginChoices clears
 * what SetForm records, so it belongs before it.
 */
#include "photos/PhotoBrowser.h"
#include "inventory/AppState.h"
#include "inventory/CreateInventory.h"
#include "inventory/MainWindowServices.h"
#include "inventory/SystemHelpers.h"
#include "photos/PhotoChoiceValues.h"
#include "photos/PhotoQueries.h"
#include "support/Error.h"
#include "support/UserDialogs.h"
#include "support/VbConversions.h"

#include <algorithm>


namespace brn {

namespace {

const QString NoPhotoSelected = QStringLiteral("Can't find this photo in current selection. Please select all books.");
const QString AllBooks = QStringLiteral("All Books");

QString text(const QVariant &value)
{
    return vb::toText(value);
}

}

// mSavedLabels holds its values at the same positions as these names, and ReSetLoadings writes
// them back by position. A field added here is saved and reset with the others.
const std::array<const char *, 10> PhotoBrowser::SavedLabelFields = {
    "PhotoLabel", "BookLabel", "tpa1booklabel", "tpa4booklabel", "Duffavgbooklabel", "HerbBookLabel",
    "TPA1PhotoLabel", "tpa4photolabel", "Duffavgphotolabel", "herbphotolabel"};

const std::array<const char *, 11> PhotoBrowser::SavedValueFields = {
    "TPABrk1", "TPABrk2", "TPABrk3", "TPABrk4", "TPABrk5", "TPABrk6", "TPABrk7",
    "HerbTonsPerAcre", "woodyTonsPerAcre", "DuffDepthAvg", "FuelBedDepthAvg"};

// The plot results a calculation writes from the photo values.
static const std::array<const char *, 4> PlotTotalFields = {"TotTPA0to3", "TotTPA3Plus", "TotTPAPlot", "TotLive"};

// Four equal labels shrink to one: "P1" four times gives "P1", while P1, P1, P2, P1 gives
// "P1/P1/P2/P1". One missing label among present ones is enough to get the joined form. Four
// missing or four empty labels give a single blank.
QString CombinedSourceLabel(const std::array<QVariant, 4> &labels)
{
    bool allMissing = true;
    bool allEmpty = true;
    for (const QVariant &label : labels) {
        allMissing = allMissing && vb::isNull(label);
        allEmpty = allEmpty && !vb::isNull(label) && label.toString().isEmpty();
    }
    if (allMissing || allEmpty)
        return QStringLiteral(" ");
    bool allSame = !vb::isNull(labels[0]);
    for (int i = 1; i < 4 && allSame; ++i)
        allSame = !vb::isNull(labels[i]) && labels[i].toString() == labels[0].toString();
    if (allSame)
        return labels[0].toString();
    QStringList parts;
    for (const QVariant &label : labels)
        parts << text(label);
    return parts.join(u'/');
}

PhotoBrowser::PhotoBrowser(AppState &state)
    : m_state(state)
{
}

bool PhotoBrowser::hasCurrentPhoto() const
{
    return rsPhotoTmp.isOpen() && !rsPhotoTmp.eof() && !rsPhotoTmp.bof();
}

QVariant PhotoBrowser::inventoryType() const
{
    return m_state.gRsInventoryArea.value(QStringLiteral("InventoryType"));
}

void PhotoBrowser::closeWithMessage(const QString &message)
{
    ClosePhotoWindows(m_state);
    if (m_state.dialogs)
        m_state.dialogs->message(message, MsgButtons::Ok);
}

// False means the photo windows were closed and the user was told why: no current plot, a single
// book without photos, or no active books. On true, the list, captions, panel and snapshot belong
// to the current plot.
bool PhotoBrowser::SetForm()
{
    Recordset &plot = m_state.gRsPlot;
    if (!plot.isOpen() || plot.eof() || plot.bof()) {
        closeWithMessage(QStringLiteral("There is no plot to choose photos for. Add a plot first."));
        return false;
    }
    m_captions = {};
    m_setUpPlot = plot.value(QStringLiteral("ID"));
    m_selectors.plotCaption = QStringLiteral("Plot: ") + text(plot.value(QStringLiteral("PlotNumber")));
    mArr = QVector<PanelRow>(17);

    const QString mode = text(inventoryType());
    m_singleBook = mode == SingleBookMode;
    if (m_singleBook) {
        const QString book = text(m_state.gRsInventoryArea.value(QStringLiteral("BookLabel")));
        OpenPhotosOfBookByLabel(rsPhotoTmp, m_state.gConnPhoto, book);
        if (rsPhotoTmp.recordCount() == 0) {
            // Closing the empty list makes hasCurrentPhoto answer false afterwards.
            rsPhotoTmp.close();
            closeWithMessage(QStringLiteral("The book: ") + book + QStringLiteral(" is not installed.\r")
                             + QStringLiteral("Not able to display a photo series list"));
            return false;
        }
        m_caption = QStringLiteral("Photo Series - Single Book: ") + book;
        m_bookEntries.clear();
    } else {
        m_caption = QStringLiteral("Photo Series - Multiple Book");
        Recordset books;
        OpenActiveBooks(books, m_state.gConnPhoto);
        if (books.recordCount() == 0) {
            closeWithMessage(QStringLiteral("No books loaded, unable to display the photo series list\r")
                             + QStringLiteral("Check for loaded books via the Manage Photo Series menu"));
            return false;
        }
        // Entry 0 has to stay the one for all books, since chooseBook tests for that position. The
        // other entries start with the book label and a comma, which chooseBook cuts at.
        m_bookEntries = QStringList{AllBooks};
        for (books.moveFirst(); !books.eof(); books.moveNext())
            m_bookEntries << text(books.value(QStringLiteral("BookLabel"))) + QStringLiteral(", ")
                                 + text(books.value(QStringLiteral("BookDescription")));
        m_bookEntry = 0;
        // The first list shown leaves out photos without a book and is ordered.
        OpenLabelledPhotos(rsPhotoTmp, m_state.gConnPhoto);
    }

    if (rsPhotoTmp.recordCount() > 0) {
        rsPhotoTmp.moveFirst();
        // The list starts from the photo the plot's 0 to 3 inch values came from, if the plot
        // names one.
        const QVariant sourcePhoto = plot.value(QStringLiteral("TPA1PhotoLabel"));
        if (!vb::isNull(sourcePhoto))
            rsPhotoTmp.find(QStringLiteral("PhotoLabel"), sourcePhoto);
    }
    // The order matters: the captions are built from the saved labels, and RefreshGridArray reads
    // the photo positioned above.
    saveSetUpValues();
    rememberOpening();
    setCaptionsFromSaved();
    RefreshGridArray();
    return true;
}

// Keeping gNeedsCalc as it was lets cancel tell whether a calculation ran while choices were open.
void PhotoBrowser::beginChoices()
{
    m_opened.clear();
    m_unaccepted.clear();
    m_needsCalcAtOpening = m_state.gNeedsCalc;
}

void PhotoBrowser::rememberOpening()
{
    const QVariant id = m_state.gRsPlot.value(QStringLiteral("ID"));
    // Only the first sight of a plot counts. Taking the totals again on a later visit could store
    // results already computed from the choices, and cancel would then miss that calculation.
    for (const OpenedPlot &opened : m_opened)
        if (valuesEqual(opened.id, id))
            return;
    OpenedPlot opened{id, {}};
    for (size_t i = 0; i < PlotTotalFields.size(); ++i)
        opened.totals[i] = m_state.gRsPlot.value(QString::fromLatin1(PlotTotalFields[i]));
    m_opened.push_back(opened);
}

// Puts back, plot by plot, the values the choices replaced. The search moves a clone, so gRsPlot
// keeps its current plot.
void PhotoBrowser::cancel()
{
    bool valuesChanged = false;
    // If results were already out of date at opening and gNeedsCalc is off now, a calculation must
    // have run in between, so this starts as true. If they were up to date, a changed plot total
    // is the sign looked for instead.
    bool calculatedMeanwhile = m_needsCalcAtOpening;
    Recordset plot = m_state.gRsPlot.clone();
    for (const OpenedPlot &o : m_opened) {
        plot.moveFirst();
        if (!plot.find(QStringLiteral("ID"), o.id))
            continue;   // deleted meanwhile
        for (size_t i = 0; i < PlotTotalFields.size(); ++i)
            calculatedMeanwhile = calculatedMeanwhile
                               || !valuesEqual(plot.value(QString::fromLatin1(PlotTotalFields[i])), o.totals[i]);
    }
    // A plot put back no longer holds what the dialog wrote, so a failed Cancel can be
    // given again for the plots still waiting.
    for (const QVariant &id : m_unaccepted.plots()) {
        plot.moveFirst();
        if (!plot.find(QStringLiteral("ID"), id))
            continue;
        // A plot with nothing to put back is skipped and does not count as changed, so it cannot
        // by itself make the results out of date.
        const std::vector<PlotField> putBack = m_unaccepted.unacceptedFields(plot);
        if (putBack.empty())
            continue;
        valuesChanged = true;
        try {
            for (const PlotField &accepted : putBack)
                plot.setValue(accepted.field, accepted.value);
            plot.update();
        } catch (...) {
            plot.cancelUpdate();
            throw;
        }
    }
    // Reached only when every update went through; an exception above leaves both records for
    // another try.
    m_opened.clear();
    m_unaccepted.clear();
    // Results computed from the choices no longer belong to the values put back.
    if (valuesChanged && calculatedMeanwhile && !m_state.gNeedsCalc)
        SetNeedsCalc(m_state);
    showCalcState();
}

// Gives plot numbers for the user to read, not IDs. Plots deleted since the write are left out,
// and so are those where no written value is still waiting.
QStringList PhotoBrowser::plotsWithPendingChoices() const
{
    QStringList plots;
    const QVariantList written = m_unaccepted.plots();
    if (written.isEmpty() || !m_state.gRsPlot.isOpen())
        return plots;
    Recordset plot = m_state.gRsPlot.clone();
    for (const QVariant &id : written) {
        plot.moveFirst();
        if (plot.find(QStringLiteral("ID"), id) && m_unaccepted.holdsUnaccepted(plot))
            plots << text(plot.value(QStringLiteral("PlotNumber")));
    }
    return plots;
}

// PhotoLabel becomes the user's along with the field, because PlotValueTyped rewrites that label
// with or without its mark right after this call.
void PhotoBrowser::valueTyped(const QVariant &plotId, const QString &field)
{
    m_unaccepted.userEdited(plotId, field);
    m_unaccepted.userEdited(plotId, QStringLiteral("PhotoLabel"));
    showCalcState();
}

// Takes the values ReSetLoadings goes back to and setCaptionsFromSaved reads, so gRsPlot must have
// a current plot here.
void PhotoBrowser::saveSetUpValues()
{
    const Recordset &plot = m_state.gRsPlot;
    for (size_t i = 0; i < SavedLabelFields.size(); ++i)
        mSavedLabels[i] = plot.value(QString::fromLatin1(SavedLabelFields[i]));
    for (size_t i = 0; i < SavedValueFields.size(); ++i)
        mSavedValues[i] = plot.value(QString::fromLatin1(SavedValueFields[i]));
}

// The comparison is case-sensitive and the field names mix their case: "TPA1PhotoLabel" is found,
// "tpa1photolabel" would give an invalid value without an error. Callers must spell a name as
// SavedLabelFields does.
QVariant PhotoBrowser::savedLabel(const char *field) const
{
    for (size_t i = 0; i < SavedLabelFields.size(); ++i)
        if (qstrcmp(SavedLabelFields[i], field) == 0)
            return mSavedLabels[i];
    return {};
}

// Rebuilds the captions in the form FindSource looks up, such as "B1/P1". Groups without a source
// must end up empty, because accept takes an empty caption as not chosen.
void PhotoBrowser::setCaptionsFromSaved()
{
    auto key = [this](const char *book, const char *photo) {
        return text(savedLabel(book)) + u'/' + text(savedLabel(photo));
    };
    m_captions[int(SourceGroup::Fine)] = key("tpa1booklabel", "TPA1PhotoLabel");
    m_captions[int(SourceGroup::Large)] = key("tpa4booklabel", "tpa4photolabel");
    m_captions[int(SourceGroup::Depths)] = key("Duffavgbooklabel", "Duffavgphotolabel");
    m_captions[int(SourceGroup::Live)] = key("HerbBookLabel", "herbphotolabel");
    // A new plot holds one blank in both live labels and nothing in the others.
    if (m_captions[int(SourceGroup::Live)] == QLatin1String(" / "))
        m_captions[int(SourceGroup::Live)].clear();
    for (SourceGroup group : {SourceGroup::Fine, SourceGroup::Large, SourceGroup::Depths})
        if (m_captions[int(group)] == QLatin1String("/"))
            m_captions[int(group)].clear();
}

// A single-book inventory has no list to choose from, so the call does nothing there. For entry
// "B1, Pine" the photos of "B1" are opened. The panel is not filled again here;
// ensurePanelMatchesPhoto catches up before values are copied.
void PhotoBrowser::chooseBook(int entry)
{
    if (m_singleBook || entry < 0 || entry >= m_bookEntries.size())
        return;
    m_bookEntry = entry;
    rsPhotoTmp.close();
    if (entry == 0) {
        OpenAllPhotos(rsPhotoTmp, m_state.gConnPhoto);
    } else {
        const QString &label = m_bookEntries[entry];
        OpenPhotosOfBook(rsPhotoTmp, m_state.gConnPhoto, label.left(label.indexOf(u',')));
    }
}

void PhotoBrowser::sortByColumn(int column)
{
    // One direction serves all three columns and flips on each call, so changing the column also
    // reverses the order.
    m_sortDirection = m_sortDirection == QLatin1String("ASC") ? QStringLiteral("DESC") : QStringLiteral("ASC");
    static const char *const fields[] = {"BookLabel", "GroupLabel", "PhotoLabel"};
    if (!rsPhotoTmp.isOpen() || rsPhotoTmp.recordCount() == 0 || column < 0 || column > 2)
        return;
    rsPhotoTmp.sortBy(QString::fromLatin1(fields[column]), m_sortDirection == QLatin1String("ASC"));
}

// An empty caption returns false without a message, since no photo was chosen for the group. The
// key is looked up through the photo connection and not in the list shown, and only a key missing
// there is reported.
bool PhotoBrowser::FindSource(SourceGroup group)
{
    const QString &key = m_captions[int(group)];
    if (key.isEmpty())
        return false;
    const QVariant id = FindPhotoIdByKey(m_state.gConnPhoto, key);
    if (vb::isNull(id)) {
        if (m_state.dialogs)
            m_state.dialogs->message(QStringLiteral("Unable to locate: ") + key, MsgButtons::Ok, MsgIcon::Exclamation);
        return false;
    }
    if (!rsPhotoTmp.isOpen())
        return false;
    rsPhotoTmp.moveFirst();
    rsPhotoTmp.find(QStringLiteral("ID"), id);
    return true;
}

QString PhotoBrowser::photoKey() const
{
    return PhotoKey(rsPhotoTmp.value(QStringLiteral("BookLabel")), rsPhotoTmp.value(QStringLiteral("PhotoLabel")));
}

void PhotoBrowser::ensurePanelMatchesPhoto()
{
    // The values copied must be those of the photo whose labels are written with them.
    if (vb::toDouble(rsPhotoTmp.value(QStringLiteral("ID"))) != m_panelPhotoId)
        RefreshGridArray();
}

// Writes the pending edits of the current plot. On failure they are dropped, so they cannot slip
// into a later update.
void PhotoBrowser::commitPlot()
{
    try {
        m_state.gRsPlot.update();
    } catch (...) {
        m_state.gRsPlot.cancelUpdate();
        throw;
    }
}

// Callers use this after the plot or panel is already changed; an exception from the display would
// make a stored choice look like a failed one.
void PhotoBrowser::refreshSelectorsQuietly()
{
    try {
        SetSelectors(mPSBreaks);
    } catch (const std::exception &) {
        // The frame is a display: what it could not show stays as it was.
    }
}

void PhotoBrowser::SetLoadings(LoadingSelector selector)
{
    if (!hasCurrentPhoto()) {
        if (m_state.dialogs)
            m_state.dialogs->message(NoPhotoSelected, MsgButtons::Ok, MsgIcon::Exclamation);
        return;
    }
    // Without this, a move in the list since the last refresh would store one photo's values under
    // another's labels.
    ensurePanelMatchesPhoto();
    switch (selector) {
    case LoadingSelector::SelectDepths:
        copyGroup(SourceGroup::Depths);
        break;
    case LoadingSelector::SelectFine:
        copyGroup(SourceGroup::Fine);
        // When the depths go with this group, they are taken from the same photo, which keeps
        // accept's rule that the depths' source equals one of the other two. The call nests only
        // once, since SelectDepths makes no further one.
        if (m_depthsWith == SourceGroup::Fine)
            SetLoadings(LoadingSelector::SelectDepths);
        break;
    case LoadingSelector::SelectLarge:
        copyGroup(SourceGroup::Large);
        if (m_depthsWith == SourceGroup::Large)
            SetLoadings(LoadingSelector::SelectDepths);
        break;
    case LoadingSelector::SelectLive:
        copyGroup(SourceGroup::Live);
        break;
    }
    showCalcState();
}

void PhotoBrowser::showCalcState()
{
    // The grid shows choices the results do not hold yet: Calculate is offered to settle them.
    if (m_state.mainWindow)
        m_state.mainWindow->setCalcEnabled(m_state.gNeedsCalc || !plotsWithPendingChoices().isEmpty());
}

// Copies a group's values and its two source labels as one row update, so the values are not
// stored without the labels that name their photo. mArr must already show the current photo, which
// SetLoadings sees to.
void PhotoBrowser::copyGroup(SourceGroup group)
{
    Recordset &plot = m_state.gRsPlot;
    const SourceLabelFields labels = SourceLabelsOf(group);
    try {
        for (const PlotFieldValue &chosen : PhotoChoiceValues(group, mArr, rsPhotoTmp, inventoryType()))
            writeChoice(QString::fromLatin1(chosen.field), chosen.value);
        writeChoice(QString::fromLatin1(labels.book), rsPhotoTmp.value(QStringLiteral("BookLabel")));
        writeChoice(QString::fromLatin1(labels.photo), rsPhotoTmp.value(QStringLiteral("PhotoLabel")));
    } catch (...) {
        plot.cancelUpdate();
        throw;
    }
    commitPlot();
    // The caption changes only after the update succeeded, so a failed write leaves the earlier
    // source shown.
    m_captions[int(group)] = photoKey();
    refreshSelectorsQuietly();
}

void PhotoBrowser::writeChoice(const QString &field, const QVariant &value)
{
    // Noted before the new value is set, while the plot still holds the one being replaced.
    m_unaccepted.noteWrite(m_state.gRsPlot, field, value);
    m_state.gRsPlot.setValue(field, value);
}

// Depths have no call of their own here: they come along with the group that m_depthsWith names.
void PhotoBrowser::selectAll()
{
    SetLoadings(LoadingSelector::SelectFine);
    SetLoadings(LoadingSelector::SelectLarge);
    SetLoadings(LoadingSelector::SelectLive);
}

void PhotoBrowser::chooseDepthsWith(SourceGroup group)
{
    if (group != SourceGroup::Fine && group != SourceGroup::Large)
        return;
    // Remembered even if the caption is too short to go on, so a later choice for that group still
    // brings the depths along.
    m_depthsWith = group;
    if (m_captions[int(group)].size() <= 5)
        return;
    FindSource(group);
    RefreshGridArray();
    SetLoadings(LoadingSelector::SelectDepths);
}

// Returns the plot to the snapshot SetForm took, which is not the same as cancel: choices accepted
// before that snapshot stay. Writing through writeChoice keeps the record of unaccepted values in
// step with the reset.
void PhotoBrowser::ReSetLoadings()
{
    Recordset &plot = m_state.gRsPlot;
    // Every saved field goes back as it was, so no source label outlives the values it
    // stood for.
    try {
        for (size_t i = 0; i < SavedLabelFields.size(); ++i)
            writeChoice(QString::fromLatin1(SavedLabelFields[i]), mSavedLabels[i]);
        for (size_t i = 0; i < SavedValueFields.size(); ++i)
            writeChoice(QString::fromLatin1(SavedValueFields[i]), mSavedValues[i]);
    } catch (...) {
        plot.cancelUpdate();
        throw;
    }
    setCaptionsFromSaved();
    commitPlot();
    refreshSelectorsQuietly();
    showCalcState();
}

// True tells the caller the dialog may go; false means a check refused and the plot was left
// untouched. The checks run before the first write for that reason.
bool PhotoBrowser::accept()
{
    UserDialogs *dialogs = m_state.dialogs;
    auto refuse = [dialogs](const QString &message, MsgIcon icon = MsgIcon::None) {
        if (dialogs)
            dialogs->message(message, MsgButtons::Ok, icon);
        return false;
    };
    // Every plot was deleted while the dialog was shown: its choices went with them, and
    // the dialog may go as after an Accept.
    const Recordset &plots = m_state.gRsPlot;
    if (!plots.isOpen() || plots.eof() || plots.bof()) {
        m_unaccepted.clear();
        m_opened.clear();
        refuse(QStringLiteral("There is no plot to choose photos for. Add a plot first."));
        return true;
    }
    const QString &fine = m_captions[int(SourceGroup::Fine)];
    const QString &large = m_captions[int(SourceGroup::Large)];
    const QString &depths = m_captions[int(SourceGroup::Depths)];
    if (fine.isEmpty())
        return refuse(QStringLiteral("Please Select 0 to 3 inch photo"));
    if (large.isEmpty() || depths.isEmpty())
        return refuse(QStringLiteral("Please Select 3 inch plus photo"));
    if (m_captions[int(SourceGroup::Live)].isEmpty())
        return refuse(QStringLiteral("Please Select live photo"));
    // Compares whole "book/photo" keys: with fine "B1/P1" and large "B1/P2", depths from "B2/P1"
    // are refused though the photo label matches.
    if (depths != fine && depths != large)
        return refuse(QStringLiteral("Warning - Selected photo for Duff and Fuel Bed Depths should \r"
                                     "be the same as the 0 to 3 inch or 3 plus photo"),
                      MsgIcon::Exclamation);

    // Set before the labels are written, so results count as out of date even if one of those
    // writes throws.
    SetNeedsCalc(m_state);
    // The plot the dialog was set up for takes the labels of its choices, though another be
    // current by now (a save's Yes); choices made on other plots while the dialog was shown
    // stand under their own labels.
    auto labelsDue = [this](const QVariant &id, const Recordset &plot) {
        return valuesEqual(id, m_setUpPlot) || m_unaccepted.holdsUnaccepted(plot);
    };
    // The current plot is written through gRsPlot itself and the others through a clone, so
    // accepting does not move the user to another plot.
    const QVariant current = m_state.gRsPlot.value(QStringLiteral("ID"));
    if (labelsDue(current, m_state.gRsPlot))
        writeCombinedLabels(m_state.gRsPlot);
    Recordset other = m_state.gRsPlot.clone();
    m_opened.clear();
    // The set-up plot may be the current one and may also be among the written ones. Checking
    // against the IDs already seen gives each plot its labels once.
    QVariantList seen{current};
    for (const QVariant &id : QVariantList{m_setUpPlot} + m_unaccepted.plots()) {
        if (std::any_of(seen.cbegin(), seen.cend(), [&id](const QVariant &s) { return valuesEqual(s, id); }))
            continue;
        seen << id;
        other.moveFirst();
        // The search has to come before labelsDue, which looks at the clone's current row; a plot
        // deleted meanwhile is not found and is passed over.
        if (other.find(QStringLiteral("ID"), id) && labelsDue(id, other))
            writeCombinedLabels(other);
    }
    // Cleared only after the loop, because labelsDue still asks this record. From here on a cancel
    // has nothing to put back.
    m_unaccepted.clear();
    if (m_state.mainWindow)
        m_state.mainWindow->commitGridEdits();
    return true;
}

// Both labels list their sources in the same order (fine, large, live, depths), so the parts of a
// joined BookLabel and PhotoLabel correspond by position.
void PhotoBrowser::writeCombinedLabels(Recordset &plot)
{
    auto labels = [&plot](const char *a, const char *b, const char *c, const char *d) {
        return std::array<QVariant, 4>{plot.value(QString::fromLatin1(a)), plot.value(QString::fromLatin1(b)),
                                       plot.value(QString::fromLatin1(c)), plot.value(QString::fromLatin1(d))};
    };
    QString photoLabel = CombinedSourceLabel(labels("TPA1PhotoLabel", "tpa4photolabel", "herbphotolabel", "Duffavgphotolabel"));
    // A value typed over a photo's keeps the plot's mark until a choice gives the photo's back.
    const bool markedBefore = vb::toText(plot.value(QStringLiteral("PhotoLabel"))).endsWith(u'*');
    if (ValuesDifferFromChosenPhotos(m_state.gConnPhoto, plot, inventoryType()).value_or(markedBefore))
        photoLabel += u'*';
    try {
        plot.setValue(QStringLiteral("BookLabel"),
                      CombinedSourceLabel(labels("tpa1booklabel", "tpa4booklabel", "HerbBookLabel", "Duffavgbooklabel")));
        plot.setValue(QStringLiteral("PhotoLabel"), photoLabel);
        plot.update();
    } catch (...) {
        plot.cancelUpdate();
        throw;
    }
}

// Fills the panel from the list's current photo. Breaks that cannot be read do not stop it: the
// rows are then built without a book and the break count is 0.
void PhotoBrowser::RefreshGridArray()
{
    std::optional<BookBreaks> book;
    if (hasCurrentPhoto()) {
        try {
            book = ReadBookBreaks(m_state.gConnPhoto, rsPhotoTmp.value(QStringLiteral("BookLabel")));
        } catch (const std::exception &) {
            book.reset();
        }
    }
    mArr = PhotoDataRows(rsPhotoTmp, book);
    mPSBreaks = book ? BreakCount(*book) : 0;
    // Records whose values mArr holds, for ensurePanelMatchesPhoto to compare; -1 stands for no
    // photo.
    m_panelPhotoId = hasCurrentPhoto() ? vb::toDouble(rsPhotoTmp.value(QStringLiteral("ID"))) : -1;
    refreshSelectorsQuietly();
}

void PhotoBrowser::SetSelectors(int psBreaks)
{
    // The namespace is needed, because the plain name would find this method itself and not the
    // free function.
    brn::SetSelectors(m_selectors, psBreaks, m_state.gRsPlot, inventoryType(), rsPhotoTmp, m_state.gConnPhoto);
}

}
