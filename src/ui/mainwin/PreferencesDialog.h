#pragma once
#include "inventory/Recordset.h"

#include <QDialog>
#include <functional>

class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;

namespace brn {

struct AppState;
class PreferencesSpeciesModel;

// The Preferences window: the species in use (written to the lookup database as each
// check box changes) and the organization proposed for new inventories. It refuses to
// close while no species is in use.
class PreferencesDialog : public QDialog {
    Q_OBJECT
public:
    enum Tab { GeneralTab = 0, SpeciesTab = 1 };

    PreferencesDialog(AppState &state, QWidget *parent = nullptr);

    // Empty when the species list was read; otherwise why it was not.
    const QString &loadError() const { return m_loadError; }

    QTabWidget *tabPrefer = nullptr;
    QLineEdit *txtOrg = nullptr;
    QTableView *grdSpeciesUse = nullptr;
    QPushButton *cmdSelectAll = nullptr;
    QPushButton *cmdSelectNone = nullptr;
    QPushButton *cmdClose = nullptr;

public slots:
    // Every way of closing (Close, the title-bar box, Escape) passes the closing check.
    void done(int result) override;

private:
    void buildWindow();
    void loadSpecies();
    void setUseOnAll(bool use);
    void closeStoringOrganization();
    void reportWriteFailure(const QString &errorLine);

    AppState &m_state;
    Recordset m_species;
    PreferencesSpeciesModel *m_model = nullptr;
    QString m_loadError;
};

// The File menu's "Preferences ..." command: shows the window modally, then requeries
// gRsSpecies so that it holds the species now in use and calls rebuildSpeciesLists.
// Returns false when the window could not be shown (the cause has been reported).
bool RunPreferencesCommand(AppState &state, QWidget *parent, const std::function<void()> &rebuildSpeciesLists);

}
