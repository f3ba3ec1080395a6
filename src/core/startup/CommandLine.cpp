/*
 * Turns start-up arguments into one text, splits it into a type keyword and a file path, and maps
 * the keyword to an inventory kind. ArgumentText quotes what ParseCommandLine would otherwise
 * split, and nothing is kept between calls.
 */
#include "startup/CommandLine.h"

namespace brn {

void ParseCommandLine(const QString &argumentText, QString &typeKeyword, QString &filePath)
{
    constexpr int MaxTokens = 2;
    QString tokens[MaxTokens];
    int begun = 0;
    bool open = false;
    bool quoted = false;
    bool quoteSeen = false;   // a token has one quoted part at most

    for (const QChar c : argumentText) {
        if (c == u' ' || c == u'\t') {
            if (quoted)
                tokens[begun - 1] += c;
            else
                open = false;
            continue;
        }
        if (!open) {
            // A third token ends the scan, which also keeps begun - 1 within the array.
            if (begun == MaxTokens)
                break;
            ++begun;
            open = true;
            quoted = false;
            quoteSeen = false;
        }
        if (c == u'?') {
            tokens[begun - 1] += u' ';
        } else if (c == u'"') {
            if (!quoteSeen) {
                quoteSeen = true;
                quoted = true;
            } else {
                // The closing quote ends the token even without a blank after it: "a"b gives the
                // two tokens a and b.
                quoted = false;
                open = false;
            }
        } else {
            tokens[begun - 1] += c;
        }
    }
    typeKeyword = tokens[0];
    filePath = tokens[1];
}

QString ArgumentText(const QStringList &arguments)
{
    QStringList parts;
    for (const QString &argument : arguments) {
        // An empty argument needs its quotes to keep its place: without them a path after it would
        // become the keyword.
        if (argument.isEmpty() || argument.contains(u' ') || argument.contains(u'\t'))
            parts << u'"' + argument + u'"';
        else
            parts << argument;
    }
    return parts.join(u' ');
}

InventoryKind InventoryKindFromKeyword(const QString &typeKeyword)
{
    const QString upper = typeKeyword.toUpper();
    if (upper == QLatin1String("KI3"))
        return InventoryKind::PlanarIntercept;
    if (upper == QLatin1String("KS3"))
        return InventoryKind::PhotoSeries;
    return InventoryKind::None;
}

}
