#pragma once
#include "mainwin/InputRules.h"

#include <QChar>
#include <QHash>
#include <QLocale>
#include <QString>
#include <QVariant>

#include <optional>
#include <variant>
#include <utility>

namespace brn {

class Connection;

// Which typed characters a grid cell takes, decided by the stored type of its field.
enum class KeyRule {
    AnyKey,           // text and every other type
    Digits,           // whole-number fields
    DigitsAndPoint,   // floating-point fields (any number of points)
};

// The rule for a column declared with this SQLite type (its type affinity decides).
KeyRule KeyRuleForDeclaredType(const QString &declaredType);
// Rules of every column of a table, keyed by the field name in lower case.
QHash<QString, KeyRule> KeyRulesOfTable(const Connection &connection, const QString &table);
// One table's key rules, kept until another inventory is opened (a connection's serial
// changes on every open); a table that cannot be read leaves every key passing, since the
// commit rules still check the value.
class TableKeyRules {
public:
    explicit TableKeyRules(QString table) : m_table(std::move(table)) {}
    void follow(const Connection &inventory);
    KeyRule of(const QString &field) const;

private:
    QString m_table;
    QHash<QString, KeyRule> m_rules;
    quint64 m_serial = 0;
};

// Whether a typed character passes; control characters (Backspace) always do.
bool KeyPasses(KeyRule rule, QChar key);

// Whether text typed over `replacedLength` characters of `current` still fits the cell:
// an edit mask admits one digit per '#', a data width caps the length (0: no cap).
bool TypedTextFits(const QString &current, int replacedLength, const QString &typed,
                   const QString &editMask, int dataWidth);

// What a grid cell takes: the key rule of its field's stored type, its edit mask (each '#'
// one digit; empty: none), its data width (most characters; 0: no cap) and, for whole
// numbers, the largest the field holds (0: as many as the digits allow).
struct CellKind {
    KeyRule rule = KeyRule::AnyKey;
    QString editMask;
    int dataWidth = 0;
    double largest = 0;
    // Whether the cell holds numbers: a whole-number or decimal field, or a masked cell.
    bool numeric() const { return rule != KeyRule::AnyKey || !editMask.isEmpty(); }
    // Whether it takes the decimal point: a decimal field without a mask.
    bool takesPoint() const { return rule == KeyRule::DigitsAndPoint && editMask.isEmpty(); }
};
struct GridColumn;
// The cell of a grid column whose field takes keys by this rule.
CellKind CellKindOf(const GridColumn &column, KeyRule rule);

// Whether a cell takes a change of its text `current` (keys typed, a paste, a drop) by its
// key rule, mask, data width and largest number together and, when not, why: a cell with a
// mask or of a whole-number field takes whole numbers only, up to the largest it holds; any
// other cell up to its most characters. KeyRefusalText(refusal, inserted, limit) says it.
// A whole committed text is judged as typed into an empty cell.
struct CellKeyVerdict {
    KeyRefusal refusal = KeyRefusal::None;
    double limit = 0;
    bool accepted() const { return refusal == KeyRefusal::None; }
};
CellKeyVerdict CheckTypedText(const CellKind &cell, const QString &current, const TextEdit &edit);
// A change the user made to an open cell, by keys or any other road: as CheckTypedText
// judges it, said as a refused key is; a text cell takes tabs and line breaks as blanks, a
// cell that takes the decimal point takes the desktop's own decimal separator as that point.
EditVerdict CellEdit(const CellKind &cell, const QString &before, const TextEdit &edit,
                     const QLocale &desktop = QLocale::system());

// A number as the grids read one: blanks around it, an optional sign, digits with at most
// one point, an optional exponent. The empty text is not a number.
bool IsNumber(const QString &text);
// The value of a text that IsNumber accepts.
double NumberOf(const QString &text);

// What a grid does with a value typed into a cell: store a value, or keep the old one and
// say why on the status line.
struct CellVerdict {
    bool accepted = true;
    QVariant value;     // stored when accepted; an invalid QVariant stores Null
    QString message;    // the red status text when refused

    static CellVerdict store(const QVariant &value) { return {true, value, {}}; }
    static CellVerdict refuse(const QString &message) { return {false, {}, message}; }
};

// Refusal text for a value that is not a number.
QString NotANumberMessage(const QString &text);

// A committed text that no typing could have produced in this cell (a sign, a fraction in a
// whole-number cell, too many characters) is refused as the key or paste would have been;
// nullopt when keys could have typed it.
std::optional<CellVerdict> RefuseUntypeable(const CellKind &cell, const QString &text);

// What a committed, non-empty text is in the cell of a field: refused as keys could not have
// typed it, not a number, or out of the field's range; a text cell's text as typed; else
// the number it holds, for the grid to judge further and store.
std::variant<CellVerdict, double> ReadCommittedCell(const QString &field, const CellKind &cell, const QString &text);

}
