#pragma once
#include "support/DateText.h"
#include <QDate>
#include <QString>
#include <optional>

namespace brn {

// Why a numeric box or a grid cell refused a key or a paste.
enum class KeyRefusal {
    None,
    NotADigit,    // a whole-number box or cell
    OverLimit,    // the number would pass the limit
    NotANumber,   // a cell of numbers with decimals: neither a digit nor the point
    TooLong,      // a cell's text would pass its most characters (the limit)
};

// What a numeric box shows after one typed character or one paste.
struct KeyOutcome {
    bool accepted = false;
    QString text;         // the box's text afterwards (unchanged when refused)
    int cursor = 0;       // caret position afterwards
    KeyRefusal refusal = KeyRefusal::None;
};

// The state of a text box when a key arrives.
struct BoxState {
    QString text;
    int cursor = 0;
    int selectionStart = 0;
    int selectionLength = 0;
};

constexpr int BackspaceCode = 8;

// The numeric boxes' rule for one typed character (its code): Backspace always passes
// (deleting as the box does); with a selection a digit replaces the whole text; anything
// but a digit is refused; a digit that would make the box's number exceed limit is refused.
// The limit is judged on the text the key produces at the caret.
KeyOutcome NumericKeyRule(const BoxState &box, int charCode, double limit);
// A paste into a numeric box: only digits, and the text it produces within the limit.
KeyOutcome NumericPasteRule(const BoxState &box, const QString &pasted, double limit);
// The status-line message for what a numeric box or grid cell refused (typed is the
// character or the pasted text), so that a dropped decimal point cannot turn 42.5 into 425
// unnoticed; on one line whatever the text held.
// Empty for a lone control character (Enter, Escape, the clipboard shortcuts): no typing.
QString KeyRefusalText(KeyRefusal refusal, const QString &typed, double limit);

// One change of a box's text: removedLength characters at position replaced by inserted.
struct TextEdit {
    int position = 0;
    int removedLength = 0;
    QString inserted;
};
// The text before is left with after the edit is made in it.
QString TextAfterEdit(const QString &before, const TextEdit &edit);
// The one change that turns before into after: over the removedLength characters at start
// (the box's selection, or its caret with none) when that explains it, else the one that
// keeps their common head and tail.
TextEdit EditBetween(const QString &before, const QString &after, int start = -1, int removedLength = 0);

// What a box's rule makes of one change its user made: taken, with the text it inserts
// (tabs and line breaks made blanks in a text box), or refused with its one-line message.
struct EditVerdict {
    bool accepted = true;
    QString inserted;
    QString message;
    KeyRefusal refusal = KeyRefusal::None;   // why, where a rule of keys refused it

    static EditVerdict take(const QString &inserted) { return {true, inserted, {}, KeyRefusal::None}; }
    static EditVerdict refuse(const QString &message, KeyRefusal why = KeyRefusal::None)
    {
        return {false, {}, message, why};
    }
};
// A numeric box: what it inserts passes as a paste of it would (digits only, the text it
// gives within limit); deleting always passes.
EditVerdict NumericBoxEdit(const QString &before, const TextEdit &edit, double limit);
// A one-line text box: every character passes, tabs and line breaks as blanks.
EditVerdict TextBoxEdit(const TextEdit &edit);
// Text on one line: tabs, line breaks and other control characters become blanks.
QString OneLine(const QString &text);

// The composition rows take keys in their percent and DBH boxes only once a species is chosen.
bool SpeciesGateOpen(const QString &speciesBoxText);

// 100 minus the three percents, as the percent-left label shows it ("100", "37.5", "-20").
QString PercentLeftText(double percent1, double percent2, double percent3);
// The label is red for every value but 0.
bool PercentLeftIsRed(const QString &caption);
// The percent-left label's caption says more than 100 percent is allocated.
bool PercentOverAllocated(const QString &caption);

// A species code as three digits (5 gives "005").
QString ThreeDigitCode(int code);
// Tool tip of a composition species box: "Species Code: " + family code + "(" + 005 + ")".
QString SpeciesToolTip(const QString &familyCode, int code);

// What a composition species choice writes into the area record.
struct SpeciesSlotValues {
    QString text;   // SpeciesNText
    QString code;   // SpeciesN
};
SpeciesSlotValues SpeciesChoiceValues(const QString &entryText, int code);
extern const char *const NoSpeciesText;   // "<No Species>"

}
