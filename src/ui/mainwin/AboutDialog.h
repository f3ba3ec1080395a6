#pragma once
#include <QDialog>

class QLabel;
class QPushButton;

namespace brn {

// The About box: title, version and the structure version of the inventory tables,
// which it reads from the template inventory.
class AboutDialog : public QDialog {
    Q_OBJECT
public:
    AboutDialog(const QString &templatePath, QWidget *parent = nullptr);

    QLabel *Image1 = nullptr;
    QLabel *lblTitle = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *lblVersion = nullptr;
    QLabel *lblDisclaimer = nullptr;
    QPushButton *cmdOK = nullptr;
};

// The Help menu's "About": shows the box without blocking the main window; a box
// already open is brought to the front instead of opening a second one.
AboutDialog *ShowAboutBox(const QString &templatePath, QWidget *parent);

}
