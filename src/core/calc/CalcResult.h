#pragma once
#include "support/Error.h"

#include <QString>
#include <optional>

namespace brn {

// How a calculation ended. Only Done wrote anything: the other outcomes leave the
// inventory as it was, so it still needs a calculation.
struct CalcResult {
    enum class Outcome { Done, AgeClassOutOfRange, Failed };

    Outcome outcome = Outcome::Done;
    // AgeClassOutOfRange: the text of the message box (OK button, the program's title).
    QString message;
    // Failed: the cause, to be shown with its number and description.
    std::optional<Error> error;

    bool done() const { return outcome == Outcome::Done; }

    static CalcResult ageClassOutOfRange();
    static CalcResult failed(const Error &cause);
};

// The only message of the planar-intercept calculation (two blanks after the colon, and a
// blank at the end).
inline constexpr const char *AgeClassOutOfRangeMessage = "Error:  Slash age is outside the allowable range - stopped ";

inline CalcResult CalcResult::ageClassOutOfRange()
{
    CalcResult r;
    r.outcome = Outcome::AgeClassOutOfRange;
    r.message = QString::fromLatin1(AgeClassOutOfRangeMessage);
    return r;
}

inline CalcResult CalcResult::failed(const Error &cause)
{
    CalcResult r;
    r.outcome = Outcome::Failed;
    r.error = cause;
    return r;
}

}
