/*
 * Desktop implementation of the dialog interface, with both file calls sharing one private routine
 * and every box opened over the current parent.
 */
#pragma once
#include "support/UserDialogs.h"

class QWidget;

namespace brn {

// Message boxes and file dialogs of the desktop.
class QtDialogs : public UserDialogs {
public:
    explicit QtDialogs(QWidget *parent = nullptr) : m_parent(parent) {}
    void setParent(QWidget *parent) { m_parent = parent; }

    bool openFile(FileDialogRequest &request) override;
    bool saveFile(FileDialogRequest &request) override;

protected:
    MsgAnswer showMessage(const QString &text, MsgButtons buttons, MsgIcon icon, const QString &title) override;

private:
    bool runFileDialog(FileDialogRequest &request, bool save);
    // Not owned; replace it through setParent before that widget is destroyed.
    QWidget *m_parent;
};

}
