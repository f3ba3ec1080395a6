#pragma once
#include "mainwin/InputRules.h"

#include <QClipboard>
#include <QValidator>
#include <functional>

class QKeyEvent;
class QLineEdit;

namespace brn {

// The text a key types into a box: printable characters without Ctrl, Alt or Meta; empty
// for keys that carry a control character (Delete, Backspace, Escape, Tab, Enter, Ctrl+A).
QString TypedText(const QKeyEvent *key);

// Holds every change a user makes to a line edit to one rule, whatever road the text comes
// by: the clipboard by key or menu, the primary selection by the middle button, a drop, an
// input method, undo. It judges the change from the text before it, so the rule sees what
// was inserted where. Text set by the program (setText) is the program's own and passes.
// A refused change leaves the text as it was, and its message goes to the notice.
// A typed key or a paste (by key, menu or middle button) that the rule refuses, or takes as
// other text (a decimal comma as the point, a tab as a blank), is judged before it lands
// and goes in as the rule makes it, as one undoable edit of the box.
class UserEditRule : public QValidator {
public:
    // Judges a change; it may be asked about a change that is then not made.
    using Rule = std::function<EditVerdict(const QString &before, const TextEdit &edit)>;
    using Notice = std::function<void(const QString &message)>;
    // A change the rule took, as it took it, and the text it left.
    using Taken = std::function<void(const QString &before, const TextEdit &edit, const QString &after)>;

    // Installs itself as the box's validator; the box owns it.
    UserEditRule(QLineEdit *box, Rule rule, Notice notice = {}, Taken taken = {});

    State validate(QString &input, int &pos) const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Puts text in over the selection (at the caret with none) where the rule refuses it or
    // takes it as other text; false leaves it to the box (a refused typed key to whoever
    // judges the keys).
    bool enterJudged(const QString &text, bool typed);
    void pasteFrom(QClipboard::Mode mode);

    QLineEdit *m_box;
    Rule m_rule;
    Notice m_notice;
    Taken m_taken;
    mutable QString m_before;   // the text as last judged or set
    // Where the next change lands: the selection, or the caret with none.
    int m_start = 0;
    int m_selected = 0;
};

}
