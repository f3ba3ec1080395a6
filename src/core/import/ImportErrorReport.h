#pragma once
#include <QString>

namespace brn {

class ReportDocument;

// Lays the import's error report out on the document as it stands (no page set-up of
// its own): each line of the text a paragraph, so that a long list runs over pages.
void LayOutImportErrorReport(ReportDocument &document, const QString &reportText);

}
