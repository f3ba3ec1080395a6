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
// unnoticed.
// Empty for control characters (Enter, Escape, the clipboard shortcuts): they are no typing.
QString KeyRefusalText(KeyRefusal refusal, const QString &typed, double limit);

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
