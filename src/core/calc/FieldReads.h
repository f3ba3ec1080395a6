#pragma once
#include <QVariant>
#include <cstdint>
#include <optional>

namespace brn {
class SqlStatement;
}

namespace brn::calc {

constexpr int InvalidUseOfNull = 94;   // the failure number of an empty value where one is required

// How the calculation reads stored values. A value that cannot be read gives nothing, and
// the callers use 0 for it: a value from an earlier plot or run never stands in. The
// validation before every calculation names each text that is no number (HoldsNoNumber),
// so that 0 stands only for an empty value.

// A number, or a text that is a number (NumberInText); nothing when empty.
std::optional<double> ToNumber(const QVariant &value);
// As ToNumber, rounded half to even into the signed 16-bit range ("122" gives 122,
// "000" gives 0, 10.5 gives 10); nothing when empty, not a number or out of range.
std::optional<int16_t> ToInt16(const QVariant &value);

inline double NumberOrZero(const QVariant &value) { return ToNumber(value).value_or(0.0); }
inline int16_t Int16OrZero(const QVariant &value) { return ToInt16(value).value_or(int16_t(0)); }

// As ToInt16, but a failure throws brn::Error with the number the run-time would give
// (94 empty value, 13 not a number, 6 overflow).
int16_t RequireInt16(const QVariant &value);
// As ToNumber, throwing brn::Error (94 empty value, 13 not a number).
double RequireNumber(const QVariant &value);

// A column of the current row read as ToNumber reads a value.
std::optional<double> NumberAt(const SqlStatement &statement, int column);

}
