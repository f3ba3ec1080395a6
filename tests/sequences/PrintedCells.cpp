/*
 * Builds expectations for report cells from stored values and compares printed tables with them.
 * The cell functions return an Expect, whose kind decides how Matches reads the printed text.
 * CompareRows pairs printed rows with expected ones and passes the differences to Findings, whose
 * take() gives the result at the end. Numbers are read in the C locale, with a point as decimal
 * sign, whatever the system's locale is.
 */
#include "PrintedCells.h"

#include <QLocale>
#include <cmath>

namespace seq {

namespace {

Expect numberCell(Expect::Kind kind, const QVariant &v, int decimals)
{
    // Number first, then blank, then text: "12.5" held as a string counts as a number, spaces
    // alone as blank, "n/a" as text.
    if (const auto d = NumberOf(v))
        return NumberCell(kind, *d, decimals);
    if (IsBlankValue(v))
        return BlankCell();
    return TextCell(v.toString());
}

int decimalsOf(const QString &t)
{
    const qsizetype dot = t.indexOf(u'.');
    return dot < 0 ? 0 : int(t.size() - dot - 1);
}

// The decimals a value holds, at least `least`, to 15 significant digits.
int heldDecimals(double v, int least)
{
    // Rounding to 15 digits drops binary noise: 0.1 + 0.2 is held as 0.3, so with least 0 the loop
    // stops at 1 decimal. With least 2, 2.5 gives 2, as "2.50" reads back the same.
    const double held = QString::number(v, 'g', 15).toDouble();
    for (int d = least; d < 20; ++d)
        if (QString::number(v, 'f', d).toDouble() == held)
            return d;
    return 20;
}

bool near(double printed, double value, int decimals)
{
    // Half a unit of the last printed place, plus a little for floating-point error. At 2 decimals
    // 2.345 may be printed as 2.34 or 2.35, so either way of rounding a half passes.
    return std::abs(printed - value) <= 0.5 * std::pow(10.0, -decimals) + 1e-9 * std::max(1.0, std::abs(value));
}

bool samePlain(const QString &printed, const std::optional<double> &value)
{
    if (!value || std::isnan(*value))
        return printed.trimmed().isEmpty();
    bool ok = false;
    const double p = QLocale::c().toDouble(printed.trimmed(), &ok);
    return ok && std::abs(p - *value) <= 1e-9 * std::max(1.0, std::abs(*value));
}

}

Expect BlankCell()
{
    Expect e;
    e.kind = Expect::Blank;
    return e;
}

Expect NumberCell(Expect::Kind kind, double value, int decimals)
{
    Expect e;
    e.kind = kind;
    e.value = value;
    e.decimals = decimals;
    return e;
}

Expect TextCell(const QString &t)
{
    Expect e;
    e.kind = Expect::Text;
    e.text = t;
    return e;
}

std::optional<double> NumberOf(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    bool ok = false;
    const double d = v.typeId() == QMetaType::QString ? QLocale::c().toDouble(v.toString().trimmed(), &ok) : v.toDouble(&ok);
    return ok ? std::optional<double>(d) : std::nullopt;
}

bool IsBlankValue(const QVariant &v)
{
    return !v.isValid() || v.isNull() || v.toString().trimmed().isEmpty();
}

Expect RoundedCell(const QVariant &v, int decimals) { return numberCell(Expect::Rounded, v, decimals); }
Expect AsStoredCell(const QVariant &v, int decimals) { return numberCell(Expect::AsStored, v, decimals); }

Expect PlainCell(const QVariant &v)
{
    Expect e;
    e.kind = Expect::Plain;
    // Without a number the value becomes NAN, for which samePlain asks for an empty cell and
    // OptionalNumberText writes "(empty)".
    if (const auto d = NumberOf(v))
        e.value = *d;
    else
        e.value = NAN;
    return e;
}

Expect PlainPairCell(const QVariant &first, const QVariant &second)
{
    Expect e = PlainCell(first);
    e.withSecond = true;
    e.second = NumberOf(second);
    return e;
}

Expect RoundedSumCell(const QVariantList &values, int decimals)
{
    double sum = 0;
    for (const QVariant &v : values) {
        const auto d = NumberOf(v);
        // One missing value blanks the whole sum rather than counting as 0; an empty list sums to
        // 0.
        if (!d)
            return BlankCell();
        sum += *d;
    }
    return NumberCell(Expect::Rounded, sum, decimals);
}

Expect StatisticTermCell(const QVariant &value, const QVariant &deviation, int decimals)
{
    // A term needs its deviation: if that is blank, the cell is expected blank even where value
    // holds a number.
    return IsBlankValue(deviation) ? BlankCell() : RoundedCell(value, decimals);
}

QString OptionalNumberText(const std::optional<double> &v)
{
    return !v || std::isnan(*v) ? QStringLiteral("(empty)") : NumberText(*v);
}

QString DescribeExpected(const Expect &e)
{
    switch (e.kind) {
    case Expect::Blank: return QStringLiteral("a blank cell");
    case Expect::Rounded: return QStringLiteral("%1 (%2 decimals)").arg(NumberText(e.value)).arg(e.decimals);
    case Expect::AsStored: return QStringLiteral("%1 (as stored)").arg(NumberText(e.value));
    case Expect::Plain:
        return e.withSecond ? OptionalNumberText(e.value) + u'/' + OptionalNumberText(e.second) : OptionalNumberText(e.value);
    case Expect::Text: return u'"' + e.text.trimmed() + u'"';
    case Expect::Any: break;
    }
    return QString();
}

bool Matches(const QString &printed, const Expect &e)
{
    const QString t = printed.trimmed();
    switch (e.kind) {
    case Expect::Any: return true;
    case Expect::Blank: return t.isEmpty();
    case Expect::Text: return t == e.text.trimmed();
    case Expect::Rounded:
    case Expect::AsStored: {
        bool ok = false;
        const double p = QLocale::c().toDouble(t, &ok);
        const int d = decimalsOf(t);
        // The count of decimals has to agree too: for 2.5 rounded to 2 decimals "2.50" matches and
        // "2.5" does not, though they are equal.
        const int shown = e.kind == Expect::Rounded ? e.decimals : heldDecimals(e.value, e.decimals);
        return ok && d == shown && near(p, e.value, d);
    }
    case Expect::Plain: {
        if (!e.withSecond)
            return samePlain(t, e.value);
        // Both halves may be empty: a lone "/" splits into two empty parts and matches a pair
        // without numbers.
        const QStringList parts = t.split(u'/');
        return parts.size() == 2 && samePlain(parts[0], e.value) && samePlain(parts[1], e.second);
    }
    }
    return false;
}

const QList<QStringList> *TableTitled(const ReportText &report, const QString &title)
{
    for (const QList<QStringList> &table : report.tables)
        if (!table.isEmpty() && !table.first().isEmpty() && table.first().first().trimmed() == title)
            return &table;
    return nullptr;
}

QString CellOf(const QStringList &row, int c)
{
    return c < row.size() ? row[c] : QString();
}

void Findings::add(const QString &where, const QString &what)
{
    // Each place lists its first 4 findings and only counts the rest: 7 at one place give 4 lines,
    // and take() adds "3 more".
    if (++m_counts[where] <= 4)
        m_found << Finding{m_check, QStringLiteral("%1, %2: %3").arg(m_report, where, what)};
}

QList<Finding> Findings::take()
{
    // The totals are appended to m_found itself, so take() has to come once, after the last add().
    for (auto it = m_counts.begin(); it != m_counts.end(); ++it)
        if (it.value() > 4)
            m_found << Finding{m_check, QStringLiteral("%1, %2: %3 more").arg(m_report, it.key()).arg(it.value() - 4)};
    return m_found;
}

void CompareRows(Findings &found, const QString &where, const QStringList &columns, const QList<QStringList> &printed,
                 const QList<ExpectedRow> &expected, const QString &source)
{
    if (printed.size() != expected.size())
        found.add(where, QStringLiteral("%1 rows printed, %2 holds %3").arg(printed.size()).arg(source).arg(expected.size()));
    // An expected row is used up by one printed row, so a row printed twice needs two expected
    // ones.
    QList<bool> used(expected.size(), false);
    for (const QStringList &row : printed) {
        // full is an unused expected row that agrees in each of its cells, candidate the first
        // unused one that agrees in the first cell. A full match is preferred; without one, the
        // candidate serves to name the cells that differ.
        int candidate = -1, full = -1;
        for (int i = 0; i < expected.size() && full < 0; ++i) {
            if (used[i] || expected[i].isEmpty() || !Matches(CellOf(row, 0), expected[i][0]))
                continue;
            if (candidate < 0)
                candidate = i;
            bool all = true;
            for (int c = 0; c < expected[i].size() && all; ++c)
                all = Matches(CellOf(row, c), expected[i][c]);
            if (all)
                full = i;
        }
        if (full >= 0) {
            used[full] = true;
            continue;
        }
        const QString key = columns.value(0) + u' ' + CellOf(row, 0).trimmed();
        if (candidate < 0) {
            found.add(where, QStringLiteral("a row of %1 is printed that %2 does not hold").arg(key, source));
            continue;
        }
        used[candidate] = true;
        const ExpectedRow &e = expected[candidate];
        for (int c = 1; c < e.size(); ++c)
            if (!Matches(CellOf(row, c), e[c]))
                found.add(where, QStringLiteral("%1, %2 prints \"%3\", %4 gives %5")
                                     .arg(key, columns.value(c), CellOf(row, c).trimmed(), source, DescribeExpected(e[c])));
    }
}

QList<QStringList> BodyRows(const QList<QStringList> &table, int captionRows)
{
    QList<QStringList> rows;
    for (int r = captionRows; r < table.size(); ++r) {
        const QString first = CellOf(table[r], 0).trimmed();
        // The body ends at the first row whose first cell is empty or "Total"; rows after it are
        // left out, even filled ones.
        if (first.isEmpty() || first == QLatin1String("Total"))
            break;
        rows << table[r];
    }
    return rows;
}

const QStringList *RowLabelled(const QList<QStringList> &table, int labelColumn, const QString &label)
{
    for (const QStringList &row : table)
        if (CellOf(row, labelColumn).trimmed() == label)
            return &row;
    return nullptr;
}

}
