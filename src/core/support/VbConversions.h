#pragma once
#include <QString>
#include <QVariant>
#include <cstdint>

// The conversions the stored data and the calculation were defined with.
namespace brn::vb {

constexpr int YesValue = -1;   // yes/no fields store true as -1
constexpr int NoValue = 0;

// Rounds half to even, then checks the signed 16-bit range; throws brn::Error (overflow) outside it.
int16_t CInt(double value);
// Half-to-even rounding of a double to a whole number.
double roundHalfEven(double value);

// The leading number of a text: blanks skipped, optional sign, digits with at most one
// point and an optional exponent; a text without a leading number gives 0.
double Val(const QString &text);

// A stored value read as a number: Null and empty give 0, text goes through Val.
double toDouble(const QVariant &value);
// Null reads as empty text.
QString toText(const QVariant &value);
// A stored value as plain text, as an editor starts with it: a number in plain decimals
// (15 significant digits, no grouping), any other value as its text, Null as empty text.
QString plainText(const QVariant &value);
bool isNull(const QVariant &value);
// Leading and trailing blanks removed; tabs and other white space stay, as stored texts
// are compared.
QString trimBlanks(const QString &text);

}
