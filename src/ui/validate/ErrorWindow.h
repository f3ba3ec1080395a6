#pragma once
#include "validate/ValidateData.h"

#include <QDialog>
#include <functional>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace brn {

// The error window: the validation's messages, one a line, and a Close button.
// Modal; nothing is kept once it closes.
class frmError : public QDialog {
    Q_OBJECT
public:
    explicit frmError(QWidget *parent = nullptr);

    // The list as the validation builds it: each message ends with a carriage return.
    void setMessages(const QString &list);
    QString messages() const;

    QPlainTextEdit *txtMessage;
    QLabel *Label1;
    QPushButton *cmdClose;
};

// Shows each list in a fresh error window, modal over the parent, and runs closed once
// the window has gone. The parent cannot count on getting the focus back (without a
// window manager it does not), so whatever its activation would do happens there.
class ErrorWindowView : public ErrorListView {
public:
    explicit ErrorWindowView(QWidget *parent = nullptr, std::function<void()> closed = {})
        : m_parent(parent), m_closed(std::move(closed))
    {
    }
    void showErrorList(const QString &list) override;

private:
    QWidget *m_parent;
    std::function<void()> m_closed;
};

}
