#pragma once
#include <QDialog>

class QComboBox;
class QLabel;

namespace brn {

// File > Printer Setup: the installed printers, the given one (or the default) chosen,
// with the chosen printer's properties, what prints and on what paper.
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
