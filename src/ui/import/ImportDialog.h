#pragma once
#include "import/ImportStandardFile.h"

#include <QDialog>
#include <optional>

class QComboBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;

namespace brn {

struct AppState;

// The import dialog: a drive list, a folder list and a list of the folder's "*.txt"
// files; Import runs the Standard import on the chosen file and closes the dialog.
class ImportDialog : public QDialog {
    Q_OBJECT
public:
    ImportDialog(AppState &state, ImportErrorReportView &reportView, QWidget *parent = nullptr);

    QComboBox *drvKVL = nullptr;
    QListWidget *dirKVL = nullptr;
    QListWidget *filKVL = nullptr;
    QRadioButton *optType[2] = {nullptr, nullptr};
    QLabel *lblFile = nullptr;
    QPushButton *cmdImport = nullptr;
    QPushButton *cmdCancel = nullptr;

    QString currentFolder() const { return m_folder; }
    // How the import that Import ran ended; nothing when none ran.
    std::optional<ImportOutcome> outcome() const { return m_outcome; }
    // Moves the folder list (and with it the file list) to a folder.
    void setFolder(const QString &path);

public slots:
    void cmdImport_Click();
    void cmdCancel_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void drvKVL_Change(int index);
    void dirKVL_Change(QListWidgetItem *item);
    void filKVL_Click();
    void optType_Click();
    void refreshLists();

    AppState &m_state;
    ImportErrorReportView &m_reportView;
    QString m_folder;
    QString m_pattern = QStringLiteral("*");
    std::optional<ImportOutcome> m_outcome;
};

}
