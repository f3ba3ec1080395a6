#include "mainwin/NotesWindow.h"
#include "inventory/SystemHelpers.h"
#include "mainwin/FlatLook.h"
#include "support/ButtonColours.h"
#include "support/ScreenFit.h"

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
    resize(312, 253);   // the designed 4680 x 3795 twips

    txtNotes = new QPlainTextEdit(this);
    txtNotes->setObjectName(QStringLiteral("txtNotes"));
    QPalette palette = txtNotes->palette();
    palette.setColor(QPalette::Base, colourFromNumber(0xFFFFFF));
    txtNotes->setPalette(palette);

    cmdClose = new QPushButton(QStringLiteral("Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setMinimumWidth(80);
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

void RunNotesCommand(QWidget *parent)
{
    // A new window each time: the text of the last one is gone.
    NotesWindow window(parent);
    window.exec();
}

void RunNotesButtonCommand(AppState &state, QWidget *parent)
{
    RunNotesCommand(parent);
    SetNeedsCalc(state);
}

}
