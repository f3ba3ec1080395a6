#pragma once
#include "inventory/InventoryKind.h"

#include <QString>
#include <QStringList>

namespace brn {

// Splits the argument text into at most two tokens: the type keyword and the file path
// ("" when absent). Blanks and tabs separate tokens; a double quote opens a quoted part
// that keeps them, and the next one closes it and the token; "?" stands for a blank;
// everything after the second token is ignored.
void ParseCommandLine(const QString &argumentText, QString &typeKeyword, QString &filePath);

// The argument text the tokenizer reads, rebuilt from arguments the system has already
// split: an argument that is empty or holds a blank or a tab is put in double quotes.
QString ArgumentText(const QStringList &arguments);

// "KI3" planar intercept, "KS3" photo series, in any case; anything else None.
InventoryKind InventoryKindFromKeyword(const QString &typeKeyword);

}
