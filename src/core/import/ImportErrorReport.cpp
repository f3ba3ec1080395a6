/*
 * Writes the import's error text as paragraphs, either straight to a document or through a frame
 * that sets the page header first.
 */
#include "import/ImportErrorReport.h"
#include "reports/ReportDocument.h"
#include "reports/ReportFrame.h"

#include <QStringList>

namespace brn {

void LayOutImportErrorReport(ReportDocument &document, const QString &reportText)
{
    document.startDocument();
    // Empty lines stay as empty paragraphs; an empty text gives one.
    for (const QString &line : reportText.split(u'\r'))
        document.paragraph(line);
    document.endDocument();
}

bool LayOutImportErrorReport(ReportFrame &frame, const QString &reportText)
{
    return frame.LayOutReport([&] {
        frame.setPageHeaderAndFooter(ImportErrorTitle);
        LayOutImportErrorReport(frame.vspView(), reportText);
    });
}

}
