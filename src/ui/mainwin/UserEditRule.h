#pragma once
#include "mainwin/InputRules.h"

#include <QValidator>
#include <functional>

class QLineEdit;

namespace brn {

// Holds every change a user makes to a line edit to one rule, whatever road the text comes
// by: the clipboard by key or menu, the primary selection by the middle button, a drop, an
// input method, undo. It judges the change from the text before it, so the rule sees what
// was inserted where. Text set by the program (setText) is the program's own and passes.
// A refused change leaves the text as it was, and its message goes to the notice.
class UserEditRule : public QValidator {
public:
    using Rule = std::function<EditVerdict(const QString &before, const TextEdit &edit)>;
    using Notice = std::function<void(const QString &message)>;

    // Installs itself as the box's validator; the box owns it.
    UserEditRule(QLineEdit *box, Rule rule, Notice notice = {});

    State validate(QString &input, int &pos) const override;

private:
    QLineEdit *m_box;
    Rule m_rule;
    Notice m_notice;
    mutable QString m_before;   // the text as last judged or set
    // Where the next change lands: the selection, or the caret with none.
    int m_start = 0;
    int m_selected = 0;
};

}
