#pragma once
#include "photos/PendingPhotoChoices.h"
#include "photos/PhotoBrowser.h"
#include "photos/PhotoPreview.h"
#include "support/WaitCursor.h"

#include <QDialog>
#include <QImage>
#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTableView;
class QTreeWidget;

namespace brn {

struct AppState;
class RecordsetModel;

// frmPhotoBrowse: matches the current plot of a photo-series inventory with photos of the
// photo books. Modeless; hidden, not closed, by Cancel and Accept, so it keeps its list,
// sort and depth option until ClosePhotoWindows. Every activation from another window of
// the program sets it up again for the plot then current.
class PhotoBrowseDialog : public QDialog, public PhotoChoiceDialog, private PreviewSurface {
    Q_OBJECT
public:
    PhotoBrowseDialog(AppState &state, PhotoSession &session, QWidget *parent = nullptr);
    ~PhotoBrowseDialog() override;

    // Sets up for the current plot and shows the dialog; false when there was nothing to
    // show (the dialog has then been closed and the cause told).
    bool showForCurrentPlot();
    // What an activation does: set-up, except on the return from the image viewer.
    void formActivate();

    PhotoBrowser &browser() { return m_browser; }

    // PhotoChoiceDialog: the choices and the Accept and Cancel buttons.
    const PhotoBrowser &choices() const override { return m_browser; }
    PhotoBrowser &choices() override { return m_browser; }
    bool acceptChoices() override { return cmdAccept_Click(); }
    bool cancelChoices() override { return cmdClose_Click(); }

    // Controls, named as the dialog's parts are.
    QLabel *lblPlot = nullptr;
    QLabel *lblSelect = nullptr;
    QComboBox *cboBook = nullptr;
    QTableView *grdPhoto = nullptr;
    QLabel *picPreviewPhoto = nullptr;
    QLabel *lblNoPic = nullptr;
    QCheckBox *chkPreview = nullptr;
    QTreeWidget *lstData = nullptr;
    QGroupBox *freSelect = nullptr;
    QPushButton *cmdSelect0to3 = nullptr, *cmdSelect3Plus = nullptr, *cmdSelectLive = nullptr;
    QLabel *lblPL0to3 = nullptr, *lblPL3Plus = nullptr, *lblPLDuff = nullptr, *lblLive = nullptr;
    QPushButton *cmdGo0to3 = nullptr, *cmdGo3Plus = nullptr, *cmdGoDepths = nullptr, *cmdGoLive = nullptr;
    QRadioButton *optWith0to3 = nullptr, *optWith3Plus = nullptr;
    QLabel *lblDuff = nullptr, *lblFuelbed = nullptr, *lblHerb = nullptr, *lblShrub = nullptr;
    std::array<QLabel *, 8> lblLoad{};    // classes 1 to 7
    std::array<QLabel *, 8> lblTpa{};     // "(t/ac)" of classes 4 to 7
    std::array<QLabel *, 8> lbl3plus{};   // captions of classes 4 to 7
    QWidget *freButtons = nullptr;
    QPushButton *cmdSelectAll = nullptr, *cmdReset = nullptr, *cmdView = nullptr;
    QPushButton *cmdClose = nullptr, *cmdAccept = nullptr;

    // Handlers, named as the dialog's events are.
    void cboBook_Click(int entry);
    void grdPhoto_HeadClick(int column);
    void grdPhoto_RowColChange();
    void chkPreview_Click();
    void picPreview_Click();
    void cmdGo_Click(SourceGroup group);
    void cmdSelect_Click(LoadingSelector selector);
    void optWith_Click(SourceGroup group);
    void cmdSelectAll_Click();
    void cmdReset_Click();
    void cmdView_Click();
    // Cancel and Accept: true when done (the dialog is then hidden).
    bool cmdClose_Click();
    bool cmdAccept_Click();

public slots:
    void reject() override;   // Escape and the window's close: Cancel

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // PreviewSurface
    bool previewTicked() const override;
    void clearPicture() override;
    void setPicture(const QImage &image) override;
    void showLabel(const QString &text) override;
    void hideLabel() override;
    void setBusy(bool busy) override;
    void yield() override;
    PhotoDirChoice askAboutPhotoFolder() override;
    void refreshPanel() override;

    QWidget *buildListAndPreview();
    QWidget *buildSelectFrame();
    QWidget *buildButtons();
    bool setForm();
    void showBrowserState();
    void showSelectors();
    void showPanel();
    void showList();
    void showListPosition();
    void previewCurrentPhoto();
    void hideAndReturnToMainWindow();
    // Runs a choice; a database failure is told with its cause.
    template <typename Work>
    void guarded(const QString &head, Work work);

    // Counts the handlers under way: an activation during one of their yields sets the
    // dialog up only once the handler is done.
    class HandlerScope;
    int m_handlerDepth = 0;
    bool m_setUpDeferred = false;

    AppState &m_state;
    PhotoSession &m_session;
    PhotoBrowser m_browser;
    RecordsetModel *m_photoModel = nullptr;
    QImage m_picture;
    bool m_showingList = false;
    WaitCursor m_waitCursor;
};

}
