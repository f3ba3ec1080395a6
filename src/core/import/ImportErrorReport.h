#pragma once
#include <QString>

namespace brn {

class ReportDocument;
class ReportFrame;

// The title in the page header of the import's error report.
inline const QString ImportErrorTitle = QStringLiteral("Kavelry - Import Error Report");

// Lays the import's error report out on the document as it stands (no page set-up of
// its own): each line of the text a paragraph, so that a long list runs over pages.
void LayOutImportErrorReport(ReportDocument &document, const QString &reportText);
// The same on the frame's document, under a page header and footer of its own: its title
// and the values of the inventory open now, never those of an earlier document. False,
// with nothing of it kept, when that header leaves no room for it (a message says so).
bool LayOutImportErrorReport(ReportFrame &frame, const QString &reportText);

}
