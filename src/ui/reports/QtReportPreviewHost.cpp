#include "reports/QtReportPreviewHost.h"
#include "reports/ReportDocument.h"
#include "reports/ReportDocumentPainter.h"
#include "reports/ReportPreviewWindow.h"

#include <QPageSetupDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace brn {

QtReportPreviewHost::QtReportPreviewHost(AppState &state, QWidget *parent) : m_state(state), m_parent(parent) {}

void QtReportPreviewHost::showPreview(ReportDocument &document, bool allowSave)
{
    ReportPreviewWindow window(m_state, document, allowSave, m_parent);
    window.setWindowState(Qt::WindowMaximized);
    window.exec();
}

QString QtReportPreviewHost::printerName() const
{
    return QPrinterInfo::defaultPrinterName();
}

bool QtReportPreviewHost::printDocument(const ReportDocument &document, QString *error)
{
    QPrinter printer(QPrinter::HighResolution);
    if (!printer.isValid()) {
        if (error)
            *error = QStringLiteral("No printer is available.");
        return false;
    }
    return paintReportDocument(printer, document, error);
}

void QtReportPreviewHost::printerSetupDialog()
{
    QPrinter printer(QPrinter::HighResolution);
    QPageSetupDialog dialog(&printer, m_parent);
    dialog.exec();
}

}
