#pragma once
#include <QString>

namespace brn {

class ReportDocument;

// RTF text of a report document: the raw export texts and the content blocks in the
// order they were written.
QString documentToRtf(const ReportDocument &document);

// Text made safe for an RTF body: backslash and braces escaped, characters beyond ASCII
// as \u codes. Carriage returns and tabs are kept as they are.
QString rtfEscape(const QString &text);

}
