#include "import/ImportErrorPreview.h"
#include "import/ImportErrorReport.h"
#include "reports/QtReportPreviewHost.h"
#include "reports/ReportFrame.h"

namespace brn {

void ImportErrorPreview::showImportErrorReport(const QString &reportText)
{
    QtReportPreviewHost host(m_state, m_parent);
    ReportFrame frame(m_state, &host);
    LayOutImportErrorReport(frame.vspView(), reportText);
    frame.showPreview(false);
}

}
