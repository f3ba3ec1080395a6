#include "import/ImportErrorPreview.h"
#include "import/ImportErrorReport.h"
#include "inventory/AppState.h"
#include "reports/QtReportPreviewHost.h"
#include "reports/ReportFrame.h"

namespace brn {

void ImportErrorPreview::showImportErrorReport(const QString &reportText)
{
    // The window's report frame when it has one, so the report takes the document as it
    // stands; otherwise a frame of its own with the document's defaults.
    if (ReportFrame *shared = m_state.reports; shared && shared->host()) {
        if (LayOutImportErrorReport(*shared, reportText))
            shared->showPreview(false);
        return;
    }
    QtReportPreviewHost host(m_state, m_parent);
    ReportFrame frame(m_state, &host);
    if (LayOutImportErrorReport(frame, reportText))
        frame.showPreview(false);
}

}
