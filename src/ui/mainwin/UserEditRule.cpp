#include "mainwin/UserEditRule.h"

#include <QLineEdit>

namespace brn {

UserEditRule::UserEditRule(QLineEdit *box, Rule rule, Notice notice)
    : QValidator(box), m_box(box), m_rule(std::move(rule)), m_notice(std::move(notice)), m_before(box->text())
{
    box->setValidator(this);
    const auto follow = [this] {
        m_start = m_box->hasSelectedText() ? m_box->selectionStart() : m_box->cursorPosition();
        m_selected = m_box->hasSelectedText() ? int(m_box->selectionLength()) : 0;
    };
    connect(box, &QLineEdit::selectionChanged, this, follow);
    connect(box, &QLineEdit::cursorPositionChanged, this, follow);
    follow();
}

QValidator::State UserEditRule::validate(QString &input, int &pos) const
{
    if (input == m_before)
        return Acceptable;
    // A user's change is undoable, so the box counts as modified while its change is judged;
    // setText clears the undo history and the flag before the box asks.
    if (!m_box->isModified()) {
        m_before = input;
        return Acceptable;
    }
    // What was pasted over the selection is what the message names, even where it begins or
    // ends as the replaced text did.
    const TextEdit edit = EditBetween(m_before, input, m_start, m_selected);
    const EditVerdict verdict = m_rule(m_before, edit);
    if (!verdict.accepted) {
        // The text as it was goes back in as a fix-up: Qt drops an invalid change only where
        // it can undo it, and a box left invalid lets the next change through unchecked.
        if (m_notice && !verdict.message.isEmpty())
            m_notice(verdict.message);
        input = m_before;
        pos = std::min(edit.position + edit.removedLength, int(input.size()));
        return Acceptable;
    }
    if (verdict.inserted != edit.inserted) {
        input = m_before.left(edit.position) + verdict.inserted + m_before.mid(edit.position + edit.removedLength);
        pos = edit.position + int(verdict.inserted.size());
    }
    m_before = input;
    return Acceptable;
}

}
