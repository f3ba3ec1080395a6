/*
 * Shows validation errors in a modal window built anew for each list. The view fills the window,
 * blocks in exec() until the user closes it, lets it be destroyed and then runs the callback, so
 * code that depends on the closing belongs in that callback.
 */
#include "validate/ErrorWindow.h"
#include "mainwin/FlatLook.h"
#include "support/ScreenFit.h"

#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace brn {

frmError::frmError(QWidget *parent)
    : QDialog(parent)
{
    // Only registers the window here; fitting happens on show, so the size set at the end of the
    // constructor is what gets bounded.
    KeepWithinScreen(this);
    setWindowTitle(QStringLiteral("Error in Data Entry"));
    setModal(true);

    txtMessage = new QPlainTextEdit(this);
    txtMessage->setObjectName(QStringLiteral("txtMessage"));
    txtMessage->setReadOnly(true);
    txtMessage->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(8.5);
    txtMessage->setFont(font);

    Label1 = new QLabel(QStringLiteral("Please correct the above errors"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);

    cmdClose = new QPushButton(QStringLiteral("Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setToolTip(QStringLiteral("Close Program"));
    // Dialog buttons are auto-default unless told otherwise; this keeps Enter from pressing Close
    // by that route.
    cmdClose->setAutoDefault(false);
    cmdClose->setMinimumWidth(93);
    MakeFlatButton(cmdClose, false);   // flat, without the hover colours
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::accept);

    auto *buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    buttonRow->addWidget(cmdClose);
    buttonRow->addStretch();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(23, 11, 23, 11);
    // The stretch factor gives extra height to the message list.
    layout->addWidget(txtMessage, 1);
    layout->addWidget(Label1);
    layout->addLayout(buttonRow);

    resize(639, 272);
}

void frmError::setMessages(const QString &list)
{
    QString shown = list;
    // "A\rB\r" becomes two lines followed by an empty one.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    txtMessage->setPlainText(shown);
}

QString frmError::messages() const
{
    // Line breaks come back as "\n", not as the carriage returns passed in.
    return txtMessage->toPlainText();
}

void ErrorWindowView::showErrorList(const QString &list)
{
    {
        // The inner scope destroys the window before the callback runs.
        frmError window(m_parent);
        window.setMessages(list);
        window.exec();
    }
    // The callback is optional, and calling an empty std::function would throw.
    if (m_closed)
        m_closed();
}

}
