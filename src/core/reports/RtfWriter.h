#pragma once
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

// Text made safe for an RTF body: backslash and braces escaped, characters beyond ASCII
// as \u codes, other control characters left out. Carriage returns, line feeds and tabs
// are kept as they are.
QString rtfEscape(const QString &text);

}
