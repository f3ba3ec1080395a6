#pragma once
#include "startup/EntranceActions.h"

#include <QDialog>
#include <array>

class QLabel;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace brn {

struct AppState;
class ForestPicture;

// frmEntrance: "What would you like to do?" — a new or an existing inventory of either
// type. Modeless; Continue (or a double click on an option) acts on the tab shown, Exit
// closes every window through its own close path and ends the program.
class EntranceDialog : public QDialog {
    Q_OBJECT
public:
    enum Tab { PlanarInterceptTab = 0, PhotoSeriesTab = 1 };

    EntranceDialog(AppState &state, const QString &argumentText, QWidget *parent = nullptr);

    // The dialog's load: reads the command line's type keyword. False when that keyword
    // already opened or created an inventory: the main window is shown and the dialog
    // is to close unseen.
    bool load();

    void cmdContinue_Click();
    void cmdCancel_Click();

    ForestPicture *Image1 = nullptr;
    QLabel *Label1 = nullptr;
    QTabWidget *tabEntrance = nullptr;
    std::array<QRadioButton *, 2> optNew{};
    std::array<QRadioButton *, 2> optExisting{};
    QPushButton *cmdContinue = nullptr;
    QPushButton *cmdCancel = nullptr;

public slots:
    void reject() override;   // Escape: the dialog has no cancel of its own

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    QWidget *buildTab(int index, const QString &newText, const QString &existingText);
    void showMainWindowAndClose();

    AppState &m_state;
    QString m_argumentText;
    bool m_exiting = false;
    // The click that activates the window has had its activation already.
    bool m_activatedByClick = false;
};

// Shows the entrance dialog: creates and loads it when it is not loaded (its load may
// open or create an inventory from the command line instead of showing it), or brings
// the loaded one forward. readCommandLine false skips the keyword handling.
void ShowEntranceDialog(AppState &state, bool readCommandLine = true);

}
