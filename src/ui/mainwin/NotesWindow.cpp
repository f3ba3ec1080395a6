/*
 * Shows the stored area notes in a small modal dialog: the constructor builds the widgets, and
 * RunNotesCommand fills the box, waits for the dialog to end and stores whatever text the box then
 * holds.
 */
#include "mainwin/NotesWindow.h"
#include "inventory/AppState.h"
#include "mainwin/AreaNotes.h"
#include "mainwin/FlatLook.h"
#include "support/ButtonColours.h"
#include "support/Error.h"
#include "support/ScreenFit.h"
#include "support/UserDialogs.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace brn {

NotesWindow::NotesWindow(QWidget *parent) : QDialog(parent)
{
    KeepWithinScreen(this);
    setObjectName(QStringLiteral("frmnotes"));
    ApplyFlatLook(this);
    setWindowTitle(QStringLiteral("Notes"));
    // A twip is 1/1440 inch, so at 96 dots per inch a pixel is 15 twips: 4680 / 15 = 312 and 3795
    // / 15 = 253.
    resize(312, 253);   // the designed 4680 x 3795 twips

    txtNotes = new QPlainTextEdit(this);
    txtNotes->setObjectName(QStringLiteral("txtNotes"));
    QPalette palette = txtNotes->palette();
    palette.setColor(QPalette::Base, colourFromNumber(0xFFFFFF));
    txtNotes->setPalette(palette);

    cmdClose = new QPushButton(QStringLiteral("Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setMinimumWidth(80);
    // Push buttons in a dialog are auto-default unless told otherwise; with this off, Enter does
    // not pick Close as the dialog's button.
    cmdClose->setAutoDefault(false);
    MakeFlatButton(cmdClose);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::accept);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdClose);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(txtNotes);
    layout->addLayout(buttons);
}

void RunNotesCommand(AppState &state, QWidget *parent)
{
    NotesWindow window(parent);
    window.txtNotes->setPlainText(StoredAreaNotes(state));
    window.exec();
    // Closed by Close or by the title bar alike: what was typed is kept.
    try {
        // exec() has only hidden the window, which lives until the end of this function, so its
        // text can still be read here.
        StoreAreaNotes(state, window.txtNotes->toPlainText());
    } catch (const Error &e) {
        if (state.dialogs)
            state.dialogs->message(QStringLiteral("Error while storing the notes:\r") + e.errorLine(), MsgButtons::Ok,
                                   MsgIcon::Critical);
    }
}

}
