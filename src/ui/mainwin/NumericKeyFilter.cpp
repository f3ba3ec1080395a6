#include "mainwin/NumericKeyFilter.h"
#include "mainwin/InputRules.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>

namespace brn {

NumericKeyFilter::NumericKeyFilter(QLineEdit *box, double limit, QObject *parent, QWidget *keySource)
    : QObject(parent ? parent : box), m_box(box), m_source(keySource ? static_cast<QObject *>(keySource) : box),
      m_limit(limit)
{
    m_source->installEventFilter(this);
    if (m_source != box)
        box->installEventFilter(this);   // its own context menu
    box->setAcceptDrops(false);   // a drop would bypass the rule
}

static BoxState stateOf(const QLineEdit *box)
{
    BoxState s;
    s.text = box->text();
    s.cursor = box->cursorPosition();
    if (box->hasSelectedText()) {
        s.selectionStart = box->selectionStart();
        s.selectionLength = int(box->selectedText().size());
    }
    return s;
}

static void show(QLineEdit *box, const KeyOutcome &outcome)
{
    if (box->text() != outcome.text)
        box->setText(outcome.text);
    box->setCursorPosition(outcome.cursor);
}

bool NumericKeyFilter::gateOpen(const QString &typed)
{
    if (!m_gate || m_gate())
        return true;
    if (m_notice && !m_gateClosedText.isEmpty() && !KeyRefusalText(KeyRefusal::NotADigit, typed, m_limit).isEmpty())
        m_notice(qobject_cast<QWidget *>(m_source), m_gateClosedText);
    return false;
}

void NumericKeyFilter::tellRefusal(const KeyOutcome &outcome, const QString &typed)
{
    if (!m_notice)
        return;
    const QString message = KeyRefusalText(outcome.refusal, typed, m_limit);
    if (!message.isEmpty())
        m_notice(qobject_cast<QWidget *>(m_source), message);
}

bool NumericKeyFilter::typeCharacter(int charCode)
{
    const QString typed = QChar(char16_t(charCode));
    if (!gateOpen(typed))
        return false;
    const KeyOutcome outcome = NumericKeyRule(stateOf(m_box), charCode, m_limit);
    if (outcome.accepted)
        show(m_box, outcome);
    else
        tellRefusal(outcome, typed);
    return outcome.accepted;
}

bool NumericKeyFilter::pasteText(const QString &text)
{
    if (!gateOpen(text))
        return false;
    const KeyOutcome outcome = NumericPasteRule(stateOf(m_box), text, m_limit);
    if (outcome.accepted)
        show(m_box, outcome);
    else
        tellRefusal(outcome, text);
    return outcome.accepted;
}

void NumericKeyFilter::showContextMenu(const QPoint &globalPos)
{
    QMenu *menu = m_box->createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const auto actions = menu->actions();
    for (QAction *action : actions) {
        const QString name = action->objectName();
        if (name == QLatin1String("edit-paste")) {
            disconnect(action, &QAction::triggered, nullptr, nullptr);
            connect(action, &QAction::triggered, this, [this] { pasteText(QGuiApplication::clipboard()->text()); });
        } else if (name == QLatin1String("edit-cut") || name == QLatin1String("edit-delete")
                   || name == QLatin1String("edit-undo") || name == QLatin1String("edit-redo")) {
            // Deleting through the menu is a Backspace, which the rule never refuses,
            // unless the gate is closed.
            if (m_gate && !m_gate())
                action->setEnabled(false);
        }
    }
    menu->popup(globalPos);
}

bool NumericKeyFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_box && watched != m_source)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress: {
        if (watched != m_source)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->matches(QKeySequence::Paste)) {
            pasteText(QGuiApplication::clipboard()->text());
            return true;
        }
        if (key->key() == Qt::Key_Backspace) {
            typeCharacter(BackspaceCode);
            return true;
        }
        if (key->matches(QKeySequence::Cut) || key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo)
            || key->key() == Qt::Key_Delete)
            return m_gate && !m_gate();
        const QString text = key->text();
        if (text.isEmpty() || key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
            return false;   // navigation keys keep working
        if (key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))
            return !key->matches(QKeySequence::Copy) && !key->matches(QKeySequence::SelectAll);
        typeCharacter(text.at(0).unicode());
        return true;
    }
    case QEvent::ContextMenu:
        showContextMenu(static_cast<QContextMenuEvent *>(event)->globalPos());
        return true;
    default:
        return false;
    }
}

FocusSelection::FocusSelection(QLineEdit *box, int count, QObject *parent, QWidget *focusSource)
    : QObject(parent ? parent : box), m_box(box),
      m_source(focusSource ? static_cast<QObject *>(focusSource) : box), m_count(count)
{
    m_source->installEventFilter(this);
}

bool FocusSelection::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_source && event->type() == QEvent::FocusIn) {
        // After the box's own focus handling, which would move the caret.
        QTimer::singleShot(0, m_box, [box = m_box, count = m_count] {
            if (!box->hasFocus() && !(box->focusProxy() && box->focusProxy()->hasFocus()))
                return;
            const int length = count < 0 ? int(box->text().size()) : std::min(count, int(box->text().size()));
            box->setSelection(0, length);
        });
    }
    return false;
}

}
