#include "mainwin/UserEditRule.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>

namespace brn {

QString TypedText(const QKeyEvent *key)
{
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return QString();
    const QString text = key->text();
    for (QChar c : text)
        if (c.unicode() < 32 || c.category() == QChar::Other_Control)
            return QString();
    return text;
}

UserEditRule::UserEditRule(QLineEdit *box, Rule rule, Notice notice, Taken taken)
    : QValidator(box), m_box(box), m_rule(std::move(rule)), m_notice(std::move(notice)), m_taken(std::move(taken)),
      m_before(box->text())
{
    box->setValidator(this);
    box->installEventFilter(this);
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
    const TextEdit taken{edit.position, edit.removedLength, verdict.inserted};
    const QString after = TextAfterEdit(m_before, taken);
    if (m_taken)
        m_taken(m_before, taken, after);
    // Rewritten here only on a road nobody judged before it landed (a drop, an input
    // method): the box then forgets its undo history.
    if (after != input) {
        input = after;
        pos = taken.position + int(taken.inserted.size());
    }
    m_before = input;
    return Acceptable;
}

bool UserEditRule::enterJudged(const QString &text, bool typed)
{
    const TextEdit edit{m_box->hasSelectedText() ? int(m_box->selectionStart()) : m_box->cursorPosition(),
                        m_box->hasSelectedText() ? int(m_box->selectionLength()) : 0, text};
    const EditVerdict verdict = m_rule(m_box->text(), edit);
    if (verdict.accepted && verdict.inserted == text)
        return false;
    if (!verdict.accepted) {
        if (typed)
            return false;
        if (m_notice && !verdict.message.isEmpty())
            m_notice(verdict.message);
        return true;
    }
    // As a typed key goes in: one edit the box can undo, judged again as it lands.
    m_box->insert(verdict.inserted);
    return true;
}

void UserEditRule::pasteFrom(QClipboard::Mode mode)
{
    if (!enterJudged(QGuiApplication::clipboard()->text(mode), false))
        m_box->paste();
}

bool UserEditRule::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_box || m_box->isReadOnly())
        return false;
    QClipboard *clipboard = QGuiApplication::clipboard();
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->matches(QKeySequence::Paste)) {
            // Ctrl+Shift+Insert pastes the primary selection, as the box itself would.
            const bool primary = key->key() == Qt::Key_Insert
                                 && key->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier)
                                 && clipboard->supportsSelection();
            return enterJudged(clipboard->text(primary ? QClipboard::Selection : QClipboard::Clipboard), false);
        }
        const QString typed = TypedText(key);
        return !typed.isEmpty() && enterJudged(typed, true);
    }
    case QEvent::MouseButtonRelease:
        // The middle button pastes the primary selection at the caret its press placed.
        if (static_cast<QMouseEvent *>(event)->button() == Qt::MiddleButton && clipboard->supportsSelection()) {
            m_box->deselect();
            return enterJudged(clipboard->text(QClipboard::Selection), false);
        }
        return false;
    case QEvent::ContextMenu: {
        // The box's own menu, its Paste judged as Ctrl+V is.
        if (m_box->contextMenuPolicy() != Qt::DefaultContextMenu)
            return false;
        QMenu *menu = m_box->createStandardContextMenu();
        if (!menu)
            return false;
        // Qt versions connect the menu's Paste by name or by pointer.
        for (QAction *action : menu->actions())
            if (disconnect(action, SIGNAL(triggered()), m_box, SLOT(paste()))
                || disconnect(action, &QAction::triggered, m_box, &QLineEdit::paste))
                connect(action, &QAction::triggered, this, [this] { pasteFrom(QClipboard::Clipboard); });
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(static_cast<QContextMenuEvent *>(event)->globalPos());
        return true;
    }
    default:
        return false;
    }
}

}
