#pragma once
#include <QString>

// Plain text of an RTF document as a reader shows it: groups of the font and colour
// tables and field instructions skipped, \par as "\n", \cell as "|", \row as "\n",
// \page as "\f", \tab as "\t", escapes and \u codes decoded. Fails (returns false) on
// unbalanced braces.
bool rtfToText(const QString &rtf, QString *text);
