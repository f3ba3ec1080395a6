/*
 * Holds the input rules of the entry boxes as functions without shared state: each takes the
 * present text and a proposed change and returns the outcome, leaving its application to the
 * caller. Keys go through NumericKeyRule; changes made any other way are described as a TextEdit,
 * which EditBetween can work out from two texts, and judged by NumericBoxEdit or TextBoxEdit.
 * KeyRefusalText words the refusals, for the grid cells as well. The last functions make and read
 * the percent and species texts.
 */
#include "mainwin/InputRules.h"
#include "support/VbConversions.h"
#include "validate/ValidationRules.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

namespace brn {

const char *const NoSpeciesText = "<No Species>";

namespace {

bool isDigitCode(int code) { return code >= '0' && code <= '9'; }

bool allDigits(const QString &text)
{
    // An empty text does not count as digits, so an empty paste is refused.
    if (text.isEmpty())
        return false;
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// Text with the selection (or nothing, at the caret) replaced by insert.
KeyOutcome produce(const BoxState &box, const QString &insert, double limit)
{
    KeyOutcome out;
    QString text = box.text;
    int at = box.cursor;
    if (box.selectionLength > 0) {
        text.remove(box.selectionStart, box.selectionLength);
        at = box.selectionStart;
    }
    // QString::insert would pad with blanks if the position lay past the end.
    at = std::clamp(at, 0, int(text.size()));
    text.insert(at, insert);
    // The limit applies to the whole resulting text: with a limit of 99, typing 3 after "12" gives
    // 123, and the box keeps "12".
    if (vb::Val(text) > limit) {
        out.text = box.text;
        out.cursor = box.cursor;
        out.refusal = KeyRefusal::OverLimit;
        return out;
    }
    out.accepted = true;
    out.text = text;
    out.cursor = at + int(insert.size());
    return out;
}

KeyOutcome refused(const BoxState &box, KeyRefusal why)
{
    // Carries the old text and cursor, so an outcome describes the box completely even when
    // refused.
    KeyOutcome out;
    out.text = box.text;
    out.cursor = box.cursor;
    out.refusal = why;
    return out;
}

}

KeyOutcome NumericKeyRule(const BoxState &box, int charCode, double limit)
{
    // Deleting is accepted without looking at the limit. At the start of the text with nothing
    // selected, it is accepted and changes nothing.
    if (charCode == BackspaceCode) {
        KeyOutcome out;
        out.accepted = true;
        out.text = box.text;
        out.cursor = box.cursor;
        if (box.selectionLength > 0) {
            out.text.remove(box.selectionStart, box.selectionLength);
            out.cursor = box.selectionStart;
        } else if (box.cursor > 0) {
            out.text.remove(box.cursor - 1, 1);
            out.cursor = box.cursor - 1;
        }
        return out;
    }
    if (!isDigitCode(charCode))
        return refused(box, KeyRefusal::NotADigit);
    const QString digit = QString(QChar(charCode));
    // The unselected part goes too: with only the 5 of "45" selected, typing 7 gives "7". A paste,
    // by contrast, replaces just the selection.
    if (box.selectionLength > 0) {
        // A digit typed over a selection starts the value afresh.
        const KeyOutcome fresh = produce(BoxState{}, digit, limit);
        // The refusal is built from the real box, because fresh holds the empty one's text.
        return fresh.accepted ? fresh : refused(box, fresh.refusal);
    }
    return produce(box, digit, limit);
}

KeyOutcome NumericPasteRule(const BoxState &box, const QString &pasted, double limit)
{
    if (!allDigits(pasted))
        return refused(box, KeyRefusal::NotADigit);
    return produce(box, pasted, limit);
}

QString TextAfterEdit(const QString &before, const TextEdit &edit)
{
    // For example, "1234" with 2 characters removed at position 1 and "9" inserted gives "194".
    return before.left(edit.position) + edit.inserted + before.mid(edit.position + edit.removedLength);
}

TextEdit EditBetween(const QString &before, const QString &after, int start, int removedLength)
{
    // The reported position is used when it explains the new text. Comparison alone is ambiguous:
    // from "11" to "111" it cannot tell where the 1 went in.
    if (start >= 0 && removedLength >= 0 && start + removedLength <= before.size()) {
        const qsizetype kept = before.size() - removedLength;
        if (after.size() >= kept && after.startsWith(QStringView(before).left(start))
            && after.endsWith(QStringView(before).mid(start + removedLength)))
            return {start, removedLength, after.mid(start, after.size() - kept)};
    }
    const qsizetype shorter = std::min(before.size(), after.size());
    qsizetype head = 0;
    while (head < shorter && before.at(head) == after.at(head))
        ++head;
    qsizetype tail = 0;
    // Stopping at shorter - head keeps the common end from overlapping the common start. From "11"
    // to "111" the head is 2 and the tail 0, which gives "1" inserted at 2.
    while (tail < shorter - head && before.at(before.size() - 1 - tail) == after.at(after.size() - 1 - tail))
        ++tail;
    return {int(head), int(before.size() - head - tail), after.mid(head, after.size() - head - tail)};
}

EditVerdict NumericBoxEdit(const QString &before, const TextEdit &edit, double limit)
{
    // A pure deletion must be taken here, since NumericPasteRule refuses an empty text.
    if (edit.inserted.isEmpty())
        return EditVerdict::take(QString());
    // The replaced range is passed as the selection, so the limit is checked on the full text
    // after the change.
    BoxState box{before, edit.position, edit.position, edit.removedLength};
    const KeyOutcome outcome = NumericPasteRule(box, edit.inserted, limit);
    if (outcome.accepted)
        return EditVerdict::take(edit.inserted);
    return EditVerdict::refuse(KeyRefusalText(outcome.refusal, OneLine(edit.inserted), limit), outcome.refusal);
}

EditVerdict TextBoxEdit(const TextEdit &edit)
{
    return EditVerdict::take(OneLine(edit.inserted));
}

QString OneLine(const QString &text)
{
    QString line = text;
    // Each character is replaced by one blank, so the length stays the same; a CR LF pair becomes
    // two blanks.
    for (QChar &c : line)
        if (c.unicode() < 32 || c.unicode() == 127 || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = u' ';
    return line;
}

QString KeyRefusalText(KeyRefusal refusal, const QString &typed, double limit)
{
    // A control key such as Backspace has nothing to quote, so no message is given. Callers that
    // need one must supply their own.
    if (typed.isEmpty() || (typed.size() == 1 && typed.at(0).unicode() < 32) || typed.at(0).unicode() == 127)
        return QString();
    const QString shown = OneLine(typed.size() > 12 ? typed.left(12) + QStringLiteral("...") : typed);
    switch (refusal) {
    case KeyRefusal::NotADigit:
        return QStringLiteral("Whole numbers only: \"%1\" was not entered").arg(shown);
    case KeyRefusal::OverLimit:
        // Both values go into a single arg call, so a "%1" within the typed text is not taken for
        // a placeholder.
        return QStringLiteral("At most %1 here: \"%2\" was not entered").arg(QString::number(limit, 'g', 15), shown);
    case KeyRefusal::NotANumber:
        return QStringLiteral("Digits and the decimal point only: \"%1\" was not entered").arg(shown);
    case KeyRefusal::TooLong:
        return QStringLiteral("At most %1 characters here: \"%2\" was not entered").arg(QString::number(limit, 'g', 15), shown);
    case KeyRefusal::None:
        break;
    }
    return QString();
}

bool SpeciesGateOpen(const QString &speciesBoxText)
{
    // Blanks alone keep the gate closed, and blanks are what SpeciesChoiceValues gives for no
    // species.
    return !speciesBoxText.trimmed().isEmpty();
}

QString PercentLeftText(double percent1, double percent2, double percent3)
{
    return QString::number(PercentYetToAllocate(percent1, percent2, percent3), 'g', 15);
}

bool PercentLeftIsRed(const QString &caption)
{
    // The state is read back from the caption text. Both a remainder and an over-allocation are
    // red; PercentOverAllocated tells the second by its sign.
    return vb::Val(caption) != 0;
}

bool PercentOverAllocated(const QString &caption)
{
    return vb::Val(caption) < 0;
}

QString ThreeDigitCode(int code)
{
    // Pads but never cuts: 7 gives "007", 1234 stays "1234".
    return QStringLiteral("%1").arg(code, 3, 10, QLatin1Char('0'));
}

QString SpeciesToolTip(const QString &familyCode, int code)
{
    return QStringLiteral("Species Code: ") + familyCode + QLatin1Char('(') + ThreeDigitCode(code) + QLatin1Char(')');
}

SpeciesSlotValues SpeciesChoiceValues(const QString &entryText, int code)
{
    // No species is stored as blanks, five for the entry and one for the code, and the passed code
    // is ignored.
    if (entryText == QLatin1String(NoSpeciesText))
        return {QStringLiteral("     "), QStringLiteral(" ")};
    return {entryText, ThreeDigitCode(code)};
}

}
