/*
 * Converts stored values to numbers for the calculation. parse() and toInt16() do the work and
 * report why a value gave nothing; the To functions drop that reason, while the Require functions
 * pass it to throwFailure(), which picks the error to throw.
 */
#include "calc/FieldReads.h"
#include "inventory/SqlStatement.h"
#include "support/Error.h"
#include "support/StoredNumber.h"
#include "support/VbConversions.h"

#include <cmath>
#include <limits>

namespace brn::calc {

namespace {

enum class ReadFailure { None, Empty, NotANumber, OutOfRange };

std::optional<double> parse(const QVariant &value, ReadFailure &failure)
{
    // Reset first, because callers pass in an uninitialised variable.
    failure = ReadFailure::None;
    if (vb::isNull(value)) {
        failure = ReadFailure::Empty;
        return std::nullopt;
    }
    switch (value.typeId()) {
    case QMetaType::Double:
        return value.toDouble();
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::ULongLong:
    case QMetaType::UInt:
        return value.toDouble();
    case QMetaType::Bool:
        return value.toBool() ? double(vb::YesValue) : 0.0;
    default:
        break;
    }
    const std::optional<double> number = NumberInText(value.toString());
    if (!number)
        failure = ReadFailure::NotANumber;
    return number;
}

std::optional<int16_t> toInt16(const QVariant &value, ReadFailure &failure)
{
    const std::optional<double> number = parse(value, failure);
    if (!number)
        return std::nullopt;
    // Rounding comes before the range check: 32767.4 becomes 32767 and fits, while 32767.5 goes to
    // the even 32768 and is OutOfRange.
    const double rounded = vb::roundHalfEven(*number);
    if (rounded < std::numeric_limits<int16_t>::min() || rounded > std::numeric_limits<int16_t>::max()) {
        failure = ReadFailure::OutOfRange;
        return std::nullopt;
    }
    return static_cast<int16_t>(rounded);
}

[[noreturn]] void throwFailure(ReadFailure failure)
{
    switch (failure) {
    case ReadFailure::Empty:
        throw Error(InvalidUseOfNull, QStringLiteral("Invalid use of Null"));
    case ReadFailure::OutOfRange:
        throw Error(ErrorNumber::Overflow, QStringLiteral("Overflow"));
    // Takes NotANumber, the one reason left when a conversion has failed.
    default:
        throw Error(ErrorNumber::TypeMismatch, QStringLiteral("Type mismatch"));
    }
}
}

std::optional<double> ToNumber(const QVariant &value)
{
    ReadFailure failure;
    return parse(value, failure);
}

std::optional<int16_t> ToInt16(const QVariant &value)
{
    ReadFailure failure;
    return toInt16(value, failure);
}

int16_t RequireInt16(const QVariant &value)
{
    ReadFailure failure;
    const std::optional<int16_t> number = toInt16(value, failure);
    if (!number)
        throwFailure(failure);
    return *number;
}

double RequireNumber(const QVariant &value)
{
    ReadFailure failure;
    const std::optional<double> number = parse(value, failure);
    if (!number)
        throwFailure(failure);
    return *number;
}

std::optional<double> NumberAt(const SqlStatement &statement, int column)
{
    // Numeric columns are read directly, without a QVariant. Text goes through ToNumber, so a
    // number stored as text reads the same here as from a record.
    if (statement.isNumber(column))
        return statement.real(column);
    if (statement.isNull(column))
        return std::nullopt;
    return ToNumber(QVariant(statement.text(column)));
}

}
