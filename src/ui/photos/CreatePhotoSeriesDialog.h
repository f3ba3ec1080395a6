#pragma once
#include "inventory/Recordset.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QRadioButton;
class QTableView;

namespace brn {

struct AppState;
class RecordsetModel;

// frmCreatePS: whether a new photo-series inventory is based on several photo books or
// on one, and which. OK writes the choice into the open inventory-area row; Cancel
// writes nothing and brings the entrance dialog back.
class CreatePhotoSeriesDialog : public QDialog {
    Q_OBJECT
public:
    explicit CreatePhotoSeriesDialog(AppState &state, QWidget *parent = nullptr);
    ~CreatePhotoSeriesDialog() override;

    void cmdOK_Click();
    void cmdCancel_Click();

    QLabel *Label1 = nullptr;
    QRadioButton *optMultiBook = nullptr;
    QRadioButton *optSingleBook = nullptr;
    QTableView *grdBook = nullptr;
    QPushButton *cmdCancel = nullptr;
    QPushButton *cmdOK = nullptr;

    Recordset rsBooks;

public slots:
    void reject() override;   // Escape: Cancel

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    AppState &m_state;
    RecordsetModel *m_bookModel = nullptr;
    bool m_closing = false;
};

// Shows the creation dialog modally; true when OK stored a choice.
bool RunCreatePhotoSeriesDialog(AppState &state, QWidget *parent);

}
