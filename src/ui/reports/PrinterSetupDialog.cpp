/*
 * Lets the user pick one of the installed printers and shows the properties of the one picked. The
 * constructor fills the list, selects a printer and builds the layout; the first display and each
 * later change of selection then go through the same refresh. The dialog stores no choice itself:
 * the caller reads the name from it once it is accepted.
 */
#include "reports/PrinterSetupDialog.h"
#include "reports/PrinterProperties.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPrinterInfo>
#include <QVBoxLayout>

namespace brn {

PrinterSetupDialog::PrinterSetupDialog(const QString &chosen, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgPrinterSetup"));
    setWindowTitle(QStringLiteral("Printer Setup"));
    cboPrinter = new QComboBox(this);
    cboPrinter->setObjectName(QStringLiteral("cboPrinter"));
    const QStringList printers = QPrinterInfo::availablePrinterNames();
    cboPrinter->addItems(printers);
    const QString wanted = printers.contains(chosen) ? chosen : QPrinterInfo::defaultPrinterName();
    // A name missing from the list gives index -1, raised to 0 here, so the first printer is
    // selected.
    cboPrinter->setCurrentIndex(qMax(0, printers.indexOf(wanted)));
    cboPrinter->setEnabled(!printers.isEmpty());
    lblProperties = new QLabel(this);
    lblProperties->setObjectName(QStringLiteral("lblProperties"));
    // Descriptions and queue messages come from the print system, so any markup in them is shown
    // as plain characters.
    lblProperties->setTextFormat(Qt::PlainText);
    auto *paper = new QLabel(ReportPaperNote(), this);
    paper->setWordWrap(true);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Printer:"), cboPrinter);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(lblProperties);
    layout->addWidget(paper);
    layout->addWidget(buttons);

    // Connected only after the list is filled and the label exists, so filling it causes no early
    // refresh; the call below does the first one.
    connect(cboPrinter, &QComboBox::currentIndexChanged, this, &PrinterSetupDialog::showProperties);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    showProperties();
}

QString PrinterSetupDialog::printerName() const
{
    // Empty when no printer is installed.
    return cboPrinter->currentText();
}

void PrinterSetupDialog::showProperties()
{
    if (cboPrinter->count() == 0) {
        lblProperties->setText(QStringLiteral("No printer is installed: graph sheets are printed to a PDF file."));
        return;
    }
    lblProperties->setText(PrinterProperties(QPrinterInfo::printerInfo(printerName())).join(QLatin1Char('\n')));
}

}
