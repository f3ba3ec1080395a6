#pragma once
#include "mainwin/InputRules.h"

#include <QLocale>
#include <QString>

namespace brn {

// Whether a character may part a number as someone types one: the period, the comma, a
// blank or an apostrophe, or the desktop's own decimal or group separator.
bool IsNumberSeparator(QChar c, const QLocale &desktop = QLocale::system());

// Text typed where the decimal point is taken, with the desktop's own decimal separator
// (the comma of a German desktop) read as that point: the value is kept with a period.
QString WithDecimalPoint(const QString &typed, const QLocale &desktop = QLocale::system());

// One entry into a numeric box or grid cell, from the text it held when the entry began
// to its commit. A refused key leaves the digits around it in place, so a separator refused
// inside the number (12.5 giving 125) or a digit refused past the cell's width or limit
// (123 giving 12) would store a number nobody typed: such an entry keeps its old value at
// commit, and says why. Emptying the entry, or typing a new number over all of it, starts
// it afresh.
class NumberEntry {
public:
    // The entry begins on text, the value it keeps when it cannot be stored; refusedBefore
    // is the message of a separator refused before the entry opened (typed on a closed
    // cell, which opens on the next key).
    void begin(const QString &text, const QString &refusedBefore = QString());
    bool isOpen() const { return m_open; }
    void end() { m_open = false; }
    const QString &oldText() const { return m_old; }

    // A typed key the rule refused, why, and the message that said so.
    void keyRefused(QChar key, KeyRefusal why, const QString &message, const QLocale &desktop = QLocale::system());
    // A change the rule took, by a key or any other road, and the text it gave.
    void changeTaken(const TextEdit &edit, const QString &after);
    // The message of the first separator refused; empty when none was.
    const QString &refusedSeparator() const { return m_separator; }

    // Why text, at commit, is not the number typed, on one line; empty when it may be
    // stored. Text the program has put in since the last change taken is not judged.
    QString commitRefusal(const QString &text) const;

private:
    bool m_open = false;
    bool m_changed = false;   // a change was taken since the entry began
    QString m_old;
    QString m_last;           // the text after the last change taken
    QString m_separator;      // a separator refused, which the next digit puts inside the number
    QString m_voided;         // why the text is no longer the number typed
};

}
