#pragma once
#include "photos/PhotoTypes.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace brn {

// frmDefaultWarn: the photo folder cannot be reached; Retry, Manage Photo Series or
// Search Local Only. Modal; only its buttons close it.
class PhotoFolderWarning : public QDialog {
    Q_OBJECT
public:
    PhotoFolderWarning(const QString &photoDir, QWidget *parent = nullptr);

    PhotoDirChoice choice() const { return m_choice; }

    QLabel *Label1 = nullptr;
    QLabel *lblWarn = nullptr;
    QPushButton *cmdRetry = nullptr;
    QPushButton *cmdManagePhotos = nullptr;
    QPushButton *cmdSearchLocal = nullptr;

public slots:
    void reject() override;   // no way out but the buttons

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void answer(PhotoDirChoice choice);
    PhotoDirChoice m_choice = PhotoDirChoice::ChoiceNone;
};

}
