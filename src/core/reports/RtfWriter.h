#pragma once
#include "support/FileOps.h"

#include <QString>

namespace brn {

class ReportDocument;

// The number of the font of the page header and footer groups.
inline constexpr int RtfHeaderFont = 999;

// RTF text of a report document: the raw export texts and the content blocks in the
// order they were written.
QString documentToRtf(const ReportDocument &document);
// The same as the bytes of the file (every character beyond ASCII is escaped).
QByteArray documentRtfBytes(const ReportDocument &document);
// Those bytes handed to sink piece by piece as they are made, never all held at once;
// stops early once sink fails.
void writeDocumentRtf(const ReportDocument &document, const ContentSink &sink);

// Text made safe for an RTF body: backslash and braces escaped, characters beyond ASCII
// as \u codes, other control characters left out. Carriage returns, line feeds and tabs
// are kept as they are.
QString rtfEscape(const QString &text);

}
