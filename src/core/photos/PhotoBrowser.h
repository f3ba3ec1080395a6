#pragma once
#include "inventory/Recordset.h"
#include "photos/PhotoDataPanel.h"
#include "photos/PhotoTypes.h"
#include "photos/PlotSelectors.h"
#include "photos/UnacceptedPhotoValues.h"

#include <QStringList>
#include <QVariant>
#include <array>
#include <vector>

namespace brn {

struct AppState;

// The photo dialog without its widgets: the photo list with its book filter, sorting and
// finding, the choices that copy photo values into the current plot of gRsPlot, the
// plot's values as they were at set-up, the data panel rows and the frame of current
// values. Lives as long as the dialog is loaded; hiding the dialog keeps it.
class PhotoBrowser {
public:
    explicit PhotoBrowser(AppState &state);

    // Sets the dialog up for the current plot. False when there is nothing to show: the
    // dialog has then been closed (ClosePhotoWindows) and the cause told.
    bool SetForm();
    // Chooses entry `entry` of the book filter (0 is "All Books") and reopens the list.
    void chooseBook(int entry);
    // A header click on the photo list: toggles the direction and sorts by that column.
    void sortByColumn(int column);
    // Moves the photo list to the source photo of a group. False when it did not move.
    bool FindSource(SourceGroup group);

    // Copies one group from the selected photo into the plot row and commits it.
    void SetLoadings(LoadingSelector selector);
    // "Select Photos for All Values".
    void selectAll();
    // The depth option: the group that also brings the depths; takes the depths from
    // that group's source photo at once when it has one.
    void chooseDepthsWith(SourceGroup group);
    // Writes the plot's set-up values back.
    void ReSetLoadings();
    // Checks the choices and writes the plot's combined labels; true when accepted, or when
    // no plot is left to accept for. Every other plot chosen for since the dialog was shown
    // gets the labels of its choices too.
    bool accept();

    // The dialog is being shown: nothing it holds is a choice yet.
    void beginChoices();
    // Cancel: every field the dialog wrote since it was shown and that still holds what it
    // wrote gets back its accepted value; what the user typed meanwhile stays. A calculation
    // made meanwhile on the choices is marked stale.
    void cancel();
    // The numbers of the plots that hold values or source labels the dialog wrote since it
    // was shown and nobody accepted, cancelled or typed over, in the order first written.
    QStringList plotsWithPendingChoices() const;
    // Which plot values are choices not accepted yet, and what each plot holds as accepted.
    const UnacceptedPhotoValues &unacceptedValues() const { return m_unaccepted; }
    // The user typed into `field` of this plot: that field, and the plot's label that marks
    // a typed value, are the user's; no Cancel puts them back.
    void valueTyped(const QVariant &plotId, const QString &field);

    // Rebuilds the data panel for the selected photo and refreshes the frame.
    void RefreshGridArray();
    // Refreshes the frame of current values; throws on the first step that fails.
    void SetSelectors(int psBreaks);

    Recordset rsPhotoTmp;
    bool mFromViewer = false;

    bool singleBook() const { return m_singleBook; }
    const QString &caption() const { return m_caption; }
    const QStringList &bookEntries() const { return m_bookEntries; }
    int bookEntry() const { return m_bookEntry; }
    const QString &sourceCaption(SourceGroup group) const { return m_captions[int(group)]; }
    SourceGroup depthsWith() const { return m_depthsWith; }
    const QString &sortDirection() const { return m_sortDirection; }
    const QVector<PanelRow> &panelRows() const { return mArr; }
    int psBreaks() const { return mPSBreaks; }
    const SelectorsView &selectors() const { return m_selectors; }
    // True when the list has a selected photo.
    bool hasCurrentPhoto() const;

    // Plot fields in the order the set-up saves them.
    static const std::array<const char *, 10> SavedLabelFields;
    static const std::array<const char *, 11> SavedValueFields;

private:
    void closeWithMessage(const QString &text);
    void saveSetUpValues();
    void setCaptionsFromSaved();
    void copyGroup(SourceGroup group);
    void writeChoice(const QString &field, const QVariant &value);
    void commitPlot();
    void rememberOpening();
    void writeCombinedLabels(Recordset &plot);
    void showCalcState();
    void refreshSelectorsQuietly();
    void ensurePanelMatchesPhoto();
    QVariant inventoryType() const;
    QVariant savedLabel(const char *field) const;
    QString photoKey() const;

    AppState &m_state;
    bool m_singleBook = false;
    QString m_caption;
    QStringList m_bookEntries;
    int m_bookEntry = 0;
    std::array<QString, 4> m_captions;
    SourceGroup m_depthsWith = SourceGroup::Fine;
    QString m_sortDirection;
    QVariant m_setUpPlot;   // the ID of the plot the dialog was last set up for
    std::array<QVariant, 10> mSavedLabels;
    std::array<QVariant, 11> mSavedValues;
    // The results of each plot as the dialog first met it since it was shown.
    struct OpenedPlot {
        QVariant id;
        std::array<QVariant, 4> totals;   // what the last calculation wrote
    };
    std::vector<OpenedPlot> m_opened;
    UnacceptedPhotoValues m_unaccepted;
    bool m_needsCalcAtOpening = false;
    QVector<PanelRow> mArr;
    int mPSBreaks = 0;
    double m_panelPhotoId = -1;   // the photo the panel rows were built from
    SelectorsView m_selectors;
};

// The plot's combined book or photo label from its four source labels: one blank when all
// are missing or all empty, the common label when all four agree, else the four joined
// by "/" (a missing label gives nothing between its slashes).
QString CombinedSourceLabel(const std::array<QVariant, 4> &labels);

}
