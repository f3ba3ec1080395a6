#pragma once
#include <QString>
#include <QVariant>
#include <optional>

namespace brn {

// How a stored value reads as a number, the one way the calculation, the validation and the
// save read it: a number, or a text that is one C-locale number, white space around it
// allowed (" 12.5", "1e3"); nothing for Null, the empty text, blanks or any other text
// ("steep", "12 in", "1,5").

// The number a text holds; nothing for any other text.
std::optional<double> NumberInText(const QString &text);
// The number a stored value holds; nothing for Null and for a text that holds none.
std::optional<double> StoredNumber(const QVariant &value);

// A value that holds something and yet no number: a text other than white space that
// NumberInText refuses. A number, Null and a blank or empty text (which the program leaves
// where it has no number) hold none. The validation names such a value, so that nothing is
// ever read as 0 in its place.
bool HoldsNoNumber(const QVariant &value);

// The number a parameter box's text stands for, read the one way the save, the validation and
// the calculation read it: the number the text holds (" 60", or 60 after a no-break space);
// for a text that holds none, its leading number ("10ft" gives 10, which the validation
// names as no number anyway), and 0 for an empty or blank box.
double BoxNumber(const QString &text);

// Such a text as a message shows it: on one line, and no longer than a message line.
QString ShownStoredText(const QString &text);

}
