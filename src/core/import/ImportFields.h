#pragma once
#include <QString>
#include <QStringList>

namespace brn {

// A line of a Standard import file split at every comma: no quoting, no trimming. An
// empty line has no fields at all; a trailing comma adds an empty last field.
QStringList SplitImportLine(const QString &line);

// True when the whole field, apart from blanks around it, is a plain decimal number:
// optional sign, digits with an optional point, optional exponent. Empty is not numeric.
bool IsImportNumeric(const QString &field);

// The number spelt by the leading characters of a field, blanks skipped wherever they
// stand ("1 2" is 12), the period as decimal point, an exponent allowed; 0 when the
// field does not begin with a number. Always the C locale. A number beyond what a double
// holds, too large or too near 0, is an infinity of its sign, which no range test passes.
double ImportValue(const QString &field);

// Whether the number a field spells is not 0 but nearer 0 than any double ("1e-400").
bool ImportValueTooSmall(const QString &field);

// Field k (numbered from 1) of a split line, or empty text when the line is shorter.
QString FieldOrEmpty(const QStringList &fields, int k);

}
