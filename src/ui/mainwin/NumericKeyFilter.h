#pragma once
#include "mainwin/InputRules.h"
#include "mainwin/NumberEntry.h"

#include <QObject>
#include <QString>
#include <functional>

class QLineEdit;
class QWidget;

namespace brn {

// The rule of a numeric box: typed keys digits only, up to a limit, Backspace always; every
// other change (a paste by key, menu or middle button, a drop) passes only when what it
// inserts is all digits and the text it gives stays within the limit. An optional gate
// refuses every key (Backspace too) and every change while it answers false. A key taken
// is an edit of the box as its own typing is, which undo and redo take back and forth.
// An entry runs from the box taking the focus to its leaving it (commitEntry): one in
// which a refused separator or digit would leave another number than the one typed goes
// back to the box's text from its start, and the refusal notice says why.
class NumericKeyFilter : public QObject {
    Q_OBJECT
public:
    // keySource is the widget that receives the keys when it is not the box itself (an
    // editable combo box passes its keys on to its line edit).
    NumericKeyFilter(QLineEdit *box, double limit, QObject *parent = nullptr, QWidget *keySource = nullptr);

    void setGate(std::function<bool()> gate, QString closedText = {})
    {
        m_gate = std::move(gate);
        m_gateClosedText = std::move(closedText);
    }
    // Receives a short message for each typed character or other change the box refuses.
    void setRefusalNotice(std::function<void(QWidget *keySource, const QString &message)> notice)
    {
        m_notice = std::move(notice);
    }
    double limit() const { return m_limit; }

    // Applies one typed character (its code) as the rule says; true when it was entered.
    bool typeCharacter(int charCode);
    // Ends the entry under way, as leaving the box does; false when it was not the number
    // typed and the box went back to its old text.
    bool commitEntry();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    EditVerdict judgeEdit(const QString &before, const TextEdit &edit);
    // The entry begins on text unless one is under way.
    void openEntry(const QString &text);
    bool gateOpen(const QString &typed);
    void tellRefusal(const KeyOutcome &outcome, const QString &typed);

    QLineEdit *m_box;
    QObject *m_source;
    double m_limit;
    std::function<bool()> m_gate;
    QString m_gateClosedText;
    std::function<void(QWidget *, const QString &)> m_notice;
    NumberEntry m_entry;
};

// Selects the first count characters of a box (all of them when count < 0) whenever it
// takes the focus.
class FocusSelection : public QObject {
    Q_OBJECT
public:
    FocusSelection(QLineEdit *box, int count, QObject *parent = nullptr, QWidget *focusSource = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *m_box;
    QObject *m_source;
    int m_count;
};

}
