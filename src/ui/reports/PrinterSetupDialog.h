#pragma once
#include <QDialog>

class QComboBox;
class QLabel;

namespace brn {

// File > Printer Setup: the installed printers, the given one (or the default) chosen,
// with the chosen printer's properties and the paper every report prints on.
class PrinterSetupDialog : public QDialog {
public:
    explicit PrinterSetupDialog(const QString &chosen, QWidget *parent = nullptr);
    QString printerName() const;

    QComboBox *cboPrinter;
    QLabel *lblProperties;

private:
    void showProperties();
};

}
