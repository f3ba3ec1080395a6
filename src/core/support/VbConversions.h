#pragma once
#include <QString>
#include <QVariant>
#include <cstdint>

// The numeric conversions the stored data and the calculation were defined with.
namespace brn::vb {

constexpr int YesValue = -1;   // yes/no fields store true as -1
constexpr int NoValue = 0;

// Rounds half to even, then checks the signed 16-bit range; throws brn::Error (overflow) outside it.
int16_t CInt(double value);
// Rounds half to even, then checks the signed 32-bit range.
int32_t CLng(double value);
// Half-to-even rounding of a double to a whole number.
double roundHalfEven(double value);

// The leading number of a text: blanks skipped, optional sign, digits with at most one
// point and an optional exponent; a text without a leading number gives 0.
double Val(const QString &text);

// A stored value read as a number: Null and empty give 0, text goes through Val.
double toDouble(const QVariant &value);
// Null reads as empty text.
QString toText(const QVariant &value);
bool isNull(const QVariant &value);
// A yes/no value as the check box shows it: |value| (so -1 and 1 both tick it).
int toCheckValue(const QVariant &value);

}
