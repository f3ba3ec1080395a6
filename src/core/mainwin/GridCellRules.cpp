/*
 * Decides what a grid cell accepts, first while its text changes and again when the text is
 * committed. The declared type of a database column gives a KeyRule, and CellKindOf joins it with
 * the column's mask, width and largest number. CheckTypedText judges both an edit in progress
 * (through CellEdit) and a whole committed text (through RefuseUntypeable), so the two cannot
 * disagree. ReadCommittedCell then adds the checks that need the complete number.
 */
#include "mainwin/GridCellRules.h"
#include "inventory/Connection.h"
#include "mainwin/EntryLimits.h"
#include "mainwin/GridColumns.h"
#include "mainwin/NumberEntry.h"
#include "support/Error.h"
#include "support/VbConversions.h"

#include <QRegularExpression>
#include <QSqlQuery>

#include <algorithm>
#include <cmath>

namespace brn {

KeyRule KeyRuleForDeclaredType(const QString &declaredType)
{
    // SQLite's affinity rules, in their order.
    const QString t = declaredType.toUpper();
    // Tested first because SQLite does so: "FLOATING POINT" contains INT and therefore counts as a
    // whole-number type.
    if (t.contains(QLatin1String("INT")))
        return KeyRule::Digits;
    if (t.contains(QLatin1String("CHAR")) || t.contains(QLatin1String("CLOB")) || t.contains(QLatin1String("TEXT")))
        return KeyRule::AnyKey;
    if (t.isEmpty() || t.contains(QLatin1String("BLOB")))
        return KeyRule::AnyKey;
    if (t.contains(QLatin1String("REAL")) || t.contains(QLatin1String("FLOA")) || t.contains(QLatin1String("DOUB")))
        return KeyRule::DigitsAndPoint;
    // Types of numeric affinity, such as DECIMAL or DATE, end here and take every key.
    return KeyRule::AnyKey;
}

QHash<QString, KeyRule> KeyRulesOfTable(const Connection &connection, const QString &table)
{
    QHash<QString, KeyRule> rules;
    QSqlQuery query = connection.exec(QStringLiteral("SELECT name, type FROM pragma_table_info(?)"), {table});
    while (query.next())
        rules.insert(query.value(0).toString().toLower(), KeyRuleForDeclaredType(query.value(1).toString()));
    return rules;
}

void TableKeyRules::follow(const Connection &inventory)
{
    if (!inventory.isOpen() || m_serial == inventory.serial())
        return;
    try {
        m_rules = KeyRulesOfTable(inventory, m_table);
        // Set only after a successful read, so after a failure the next call tries again.
        m_serial = inventory.serial();
    } catch (const Error &) {
        // Drops the rules of the inventory followed before, which need not match this one.
        m_rules.clear();
    }
}

KeyRule TableKeyRules::of(const QString &field) const
{
    return field.isEmpty() ? KeyRule::AnyKey : m_rules.value(field.toLower(), KeyRule::AnyKey);
}

bool KeyPasses(KeyRule rule, QChar key)
{
    if (key.unicode() < 32)
        return true;
    const bool digit = key >= u'0' && key <= u'9';
    switch (rule) {
    case KeyRule::AnyKey:
        return true;
    case KeyRule::Digits:
        return digit;
    case KeyRule::DigitsAndPoint:
        return digit || key == u'.';
    }
    return true;
}

bool TypedTextFits(const QString &current, int replacedLength, const QString &typed,
                   const QString &editMask, int dataWidth)
{
    // Length after the edit: 3 characters with 1 replaced by 2 typed ones give 4.
    const int length = int(current.size()) - replacedLength + int(typed.size());
    if (dataWidth > 0 && length > dataWidth)
        return false;
    if (!editMask.isEmpty()) {
        if (length > editMask.size())
            return false;
        for (QChar c : typed)
            if (!(c >= u'0' && c <= u'9'))
                return false;
    }
    return true;
}

CellKind CellKindOf(const GridColumn &column, KeyRule rule)
{
    // A field without a limit gets 0, which CheckTypedText takes as no largest number.
    return {rule, column.editMask, column.dataWidth, LargestEntry(column.dataField).value_or(0)};
}

CellKeyVerdict CheckTypedText(const CellKind &cell, const QString &current, const TextEdit &edit)
{
    const QString &editMask = cell.editMask;
    const bool wholeNumbers = cell.rule == KeyRule::Digits || !editMask.isEmpty();
    for (QChar c : edit.inserted) {
        const bool digit = c >= u'0' && c <= u'9';
        // Control characters are keys (Backspace) when typed; in a text they are characters.
        const bool passes = cell.numeric() ? digit || (!wholeNumbers && c == u'.') : KeyPasses(cell.rule, c);
        if (!passes)
            return {wholeNumbers ? KeyRefusal::NotADigit : KeyRefusal::NotANumber, 0};
    }
    // Judges the whole text after the edit, not just the inserted part. Decimal cells skip this
    // and meet their range in ReadCommittedCell.
    if (wholeNumbers && cell.largest > 0) {
        if (vb::Val(TextAfterEdit(current, edit)) > cell.largest)
            return {KeyRefusal::OverLimit, cell.largest};
    }
    if (TypedTextFits(current, edit.removedLength, edit.inserted, editMask, cell.dataWidth))
        return {};
    // Reached only when the text is too long, so a width or a mask sets the cap; with both, the
    // shorter one counts.
    int most = cell.dataWidth > 0 ? cell.dataWidth : int(editMask.size());
    if (!editMask.isEmpty())
        most = std::min(most, int(editMask.size()));
    // Leading zeros get this far: "0001" in a three-digit cell has the value 1 but four
    // characters, and is refused with the limit 999.
    if (wholeNumbers)
        return {KeyRefusal::OverLimit, std::pow(10.0, most) - 1};
    return {KeyRefusal::TooLong, double(most)};
}

EditVerdict CellEdit(const CellKind &cell, const QString &before, const TextEdit &edit, const QLocale &desktop)
{
    // Converted before the check, so that a decimal comma can pass as a point. A whole-number cell
    // keeps the text as it came and refuses either sign.
    const QString inserted = !cell.numeric()  ? OneLine(edit.inserted)
                             : cell.takesPoint() ? WithDecimalPoint(edit.inserted, desktop)
                                                 : edit.inserted;
    const TextEdit change{edit.position, edit.removedLength, inserted};
    const CellKeyVerdict verdict = CheckTypedText(cell, before, change);
    if (verdict.accepted())
        return EditVerdict::take(change.inserted);
    return EditVerdict::refuse(KeyRefusalText(verdict.refusal, OneLine(change.inserted), verdict.limit), verdict.refusal);
}

static const QRegularExpression &numberPattern()
{
    // Takes "5.", ".5" and "1e3", but neither a lone point nor the empty text.
    static const QRegularExpression pattern(
        QStringLiteral(R"(^\s*[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?\s*$)"));
    return pattern;
}

bool IsNumber(const QString &text)
{
    // A number too large for a double would be stored as infinity.
    return numberPattern().match(text).hasMatch() && std::isfinite(NumberOf(text));
}

double NumberOf(const QString &text)
{
    // A point with no digit after it is dropped before converting: "5." becomes "5", and "5.e3"
    // becomes "5e3", which is 5000.
    QString t = text.trimmed();
    if (t.endsWith(u'.'))
        t.chop(1);
    const int e = t.indexOf(QRegularExpression(QStringLiteral("[eE]")));
    if (e > 0 && t.at(e - 1) == u'.')
        t.remove(e - 1, 1);
    return t.toDouble();   // C locale
}

QString NotANumberMessage(const QString &text)
{
    return QStringLiteral("Not a valid number: ") + OneLine(text.trimmed());
}

std::optional<CellVerdict> RefuseUntypeable(const CellKind &cell, const QString &text)
{
    const CellKeyVerdict typed = CheckTypedText(cell, QString(), TextEdit{0, 0, text});
    if (typed.accepted())
        return std::nullopt;
    const QString message = KeyRefusalText(typed.refusal, text, typed.limit);
    // KeyRefusalText says nothing for a lone control character, but a refused commit must give a
    // reason.
    return CellVerdict::refuse(message.isEmpty() ? NotANumberMessage(text) : message);
}

std::variant<CellVerdict, double> ReadCommittedCell(const QString &field, const CellKind &cell, const QString &text)
{
    if (const std::optional<CellVerdict> refused = RefuseUntypeable(cell, text))
        return *refused;
    if (!cell.numeric())
        return CellVerdict::store(text);
    // The key rule lets several points through, so "1.2.3" is caught only here. An empty text in a
    // numeric cell is refused here too.
    if (!IsNumber(text))
        return CellVerdict::refuse(NotANumberMessage(text));
    const double value = NumberOf(text);
    if (!EntryInRange(field, value))
        return CellVerdict::refuse(OutOfRangeMessage(field, text));
    return value;
}

}
