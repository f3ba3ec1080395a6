/*
 * Keeps a line edit numeric along two paths that share one entry record. Key presses caught by the
 * event filter go to typeCharacter, which asks the gate and the key rule before it edits the box;
 * other user edits are judged by the rule object made in the constructor. Both paths tell refusals
 * through the notice callback, and m_entry holds the text an entry began with until commitEntry
 * ends it. FocusSelection is independent of this and selects the start of a box when it takes the
 * focus.
 */
#include "mainwin/NumericKeyFilter.h"
#include "mainwin/UserEditRule.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

namespace brn {

NumericKeyFilter::NumericKeyFilter(QLineEdit *box, double limit, QObject *parent, QWidget *keySource)
    : QObject(parent ? parent : box), m_box(box), m_source(keySource ? static_cast<QObject *>(keySource) : box),
      m_limit(limit)
{
    m_source->installEventFilter(this);
    // The three callbacks judge a change, tell of a refused one and record a taken one. They
    // capture this, so the filter has to live as long as the rule may call them.
    new UserEditRule(
        box, [this](const QString &before, const TextEdit &edit) { return judgeEdit(before, edit); },
        [this](const QString &message) {
            if (m_notice)
                m_notice(qobject_cast<QWidget *>(m_source), message);
        },
        [this](const QString &before, const TextEdit &edit, const QString &after) {
            // A change can come while no entry is open, for instance a drop on a box without the
            // focus; the entry then starts from the text before that change.
            openEntry(before);
            m_entry.changeTaken(edit, after);
        });
}

static BoxState stateOf(const QLineEdit *box)
{
    BoxState s;
    s.text = box->text();
    s.cursor = box->cursorPosition();
    // QLineEdit gives a selection start of -1 when nothing is selected, so without a selection the
    // fields keep the defaults of BoxState.
    if (box->hasSelectedText()) {
        s.selectionStart = box->selectionStart();
        s.selectionLength = int(box->selectedText().size());
    }
    return s;
}

// A key the rule took goes in as the box's own edit would, so that it can be undone; the
// box's rule sees it land and tells the entry.
static void enterKey(QLineEdit *box, int charCode)
{
    if (charCode == BackspaceCode) {
        box->backspace();
        return;
    }
    // A digit typed over a selection starts the value afresh.
    if (box->hasSelectedText())
        box->selectAll();
    // insert() replaces the selection, which by now is the whole text: with the 2 of 125 selected,
    // a typed 7 leaves 7, not 175.
    box->insert(QChar(char16_t(charCode)));
}

bool NumericKeyFilter::gateOpen(const QString &typed)
{
    if (!m_gate || m_gate())
        return true;
    // A closed gate refuses in silence those characters for which KeyRefusalText has no words as a
    // non-digit.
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

void NumericKeyFilter::openEntry(const QString &text)
{
    if (!m_entry.isOpen())
        m_entry.begin(text);
}

// The gate is asked before anything else, so a key it stops neither opens an entry nor is noted in
// one.
bool NumericKeyFilter::typeCharacter(int charCode)
{
    const QString typed = QChar(char16_t(charCode));
    if (!gateOpen(typed))
        return false;
    const BoxState before = stateOf(m_box);
    openEntry(before.text);
    const KeyOutcome outcome = NumericKeyRule(before, charCode, m_limit);
    if (outcome.accepted) {
        enterKey(m_box, charCode);
    } else {
        tellRefusal(outcome, typed);
        // The entry is told of the refused key as well, because commitEntry later asks it whether
        // the text left is the number that was typed.
        m_entry.keyRefused(typed.at(0), outcome.refusal, KeyRefusalText(outcome.refusal, typed, m_limit));
    }
    return outcome.accepted;
}

EditVerdict NumericKeyFilter::judgeEdit(const QString &before, const TextEdit &edit)
{
    if (m_gate && !m_gate())
        return EditVerdict::refuse(m_gateClosedText);
    return NumericBoxEdit(before, edit, m_limit);
}

bool NumericKeyFilter::commitEntry()
{
    if (!m_entry.isOpen())
        return true;
    // The verdict and the old text are both read before end() closes the entry.
    const QString notTheNumberTyped = m_entry.commitRefusal(m_box->text());
    const QString old = m_entry.oldText();
    m_entry.end();
    if (notTheNumberTyped.isEmpty())
        return true;
    // setText also clears the box's undo history, so undo cannot bring the rejected number back.
    m_box->setText(old);
    if (m_notice)
        m_notice(qobject_cast<QWidget *>(m_source), notTheNumberTyped);
    return false;
}

bool NumericKeyFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_source)
        return false;
    if (event->type() == QEvent::FocusIn) {
        // Focus events are only observed: returning false lets the box do its own focus handling.
        openEntry(m_box->text());
        return false;
    }
    // A menu of the box (its Paste) keeps the entry open.
    if (event->type() == QEvent::FocusOut && static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason) {
        commitEntry();
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() == Qt::Key_Backspace) {
        typeCharacter(BackspaceCode);
        // The key stops here even when it was refused; passed on, Backspace would act on the box a
        // second time.
        return true;
    }
    const QString text = key->text();
    // Navigation keys keep working; Delete and Shift+Insert change the text by the box's rule.
    if (text.isEmpty() || key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab || key->key() == Qt::Key_Delete)
        return false;
    // The result is inverted, since true swallows the key: of the Ctrl and Meta keys that carry
    // text, just these six shortcuts reach the box.
    if (key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) {
        // The box's own shortcuts: what they change (paste, cut, undo) meets its rule.
        return !key->matches(QKeySequence::Copy) && !key->matches(QKeySequence::SelectAll)
               && !key->matches(QKeySequence::Paste) && !key->matches(QKeySequence::Cut)
               && !key->matches(QKeySequence::Undo) && !key->matches(QKeySequence::Redo);
    }
    typeCharacter(text.at(0).unicode());
    return true;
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
            // The focus may have moved on before the timer fires, and then the selection is left
            // alone. A focus proxy holding the focus counts as the box having it.
            if (!box->hasFocus() && !(box->focusProxy() && box->focusProxy()->hasFocus()))
                return;
            // With count 3 the text 12 gives length 2 and 12345 gives 3; a negative count gives
            // the whole length.
            const int length = count < 0 ? int(box->text().size()) : std::min(count, int(box->text().size()));
            box->setSelection(0, length);
        });
    }
    return false;
}

}
