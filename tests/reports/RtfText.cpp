/*
 * Reads the RTF once from left to right, keeping a stack with one skip flag for each open group.
 * Text is added only while the top flag is false. The caller's string is set at the very end, so a
 * failed call leaves it unchanged.
 */
#include "RtfText.h"

#include <QList>

bool rtfToText(const QString &rtf, QString *text)
{
    QString out;
    // The first entry stands for the level outside all groups: an empty stack means one closing
    // brace too many, and more than one entry at the end means a group left open.
    QList<bool> skip{false};
    int i = 0;
    const int n = int(rtf.size());
    while (i < n) {
        const QChar ch = rtf[i];
        if (ch == QLatin1Char('{')) {
            // A group starts with its parent's flag, so whatever is nested in a skipped group is
            // skipped too.
            skip.append(skip.last());
            ++i;
            if (rtf.mid(i, 2) == QLatin1String("\\*"))
                skip.last() = true;
            continue;
        }
        if (ch == QLatin1Char('}')) {
            skip.removeLast();
            if (skip.isEmpty())
                return false;
            ++i;
            continue;
        }
        if (ch == QLatin1Char('\\')) {
            ++i;
            if (i >= n)
                return false;
            const QChar next = rtf[i];
            if (next == QLatin1Char('\\') || next == QLatin1Char('{') || next == QLatin1Char('}')) {
                if (!skip.last())
                    out += next;
                ++i;
                continue;
            }
            int start = i;
            while (i < n && rtf[i].isLetter())
                ++i;
            const QString word = rtf.mid(start, i - start);
            start = i;
            if (i < n && (rtf[i] == QLatin1Char('-') || rtf[i].isDigit()))
                ++i;
            while (i < n && rtf[i].isDigit())
                ++i;
            const QString number = rtf.mid(start, i - start);
            // One space after a control word ends it and is not text; a second space would be.
            if (i < n && rtf[i] == QLatin1Char(' '))
                ++i;
            if (word == QLatin1String("fonttbl") || word == QLatin1String("colortbl") || word == QLatin1String("pict"))
                skip.last() = true;
            if (skip.last())
                continue;
            if (word == QLatin1String("par") || word == QLatin1String("line") || word == QLatin1String("row"))
                out += QLatin1Char('\n');
            else if (word == QLatin1String("cell"))
                out += QLatin1Char('|');
            else if (word == QLatin1String("page"))
                out += QLatin1Char('\f');
            else if (word == QLatin1String("tab"))
                out += QLatin1Char('\t');
            else if (word == QLatin1String("u")) {
                // RTF writes codes above 32767 as negative numbers: -4051 becomes 61485. A "?"
                // right after is the substitute for older readers and is dropped.
                out += QChar(ushort(short(number.toInt())));
                if (i < n && rtf[i] == QLatin1Char('?'))
                    ++i;
            }
            continue;
        }
        // Raw line breaks only wrap the RTF source; breaks in the text come from control words.
        if (ch != QLatin1Char('\n') && ch != QLatin1Char('\r') && !skip.last())
            out += ch;
        ++i;
    }
    if (skip.size() != 1)
        return false;
    *text = out;
    return true;
}
