/*
 * Asks the user what to do about the photo folder and insists on an answer. Each of the three
 * buttons goes through answer(), which records the choice and ends the dialog with it as result
 * code. Escape and the window's close are swallowed as long as no choice is recorded.
 */
#include "photos/PhotoFolderWarning.h"
#include "mainwin/FlatLook.h"
#include "photos/PhotoImages.h"
#include "support/ScreenFit.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace brn {

PhotoFolderWarning::PhotoFolderWarning(const QString &photoDir, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    KeepWithinScreen(this);
    setObjectName(QStringLiteral("frmDefaultWarn"));
    setWindowTitle(QStringLiteral(" "));
    setModal(true);
    ApplyFlatLook(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 10, 14, 12);
    layout->setSpacing(10);

    Label1 = new QLabel(QStringLiteral("WARNING"), this);
    QFont heading = Label1->font();
    heading.setBold(true);
    heading.setPointSize(12);
    Label1->setFont(heading);
    Label1->setStyleSheet(QStringLiteral("color: #ff0000;"));
    Label1->setAlignment(Qt::AlignCenter);
    layout->addWidget(Label1);

    // Plain text keeps characters such as < or & from being taken as markup.
    lblWarn = new QLabel(PhotoFolderWarningText(photoDir).replace(u'\r', u'\n'), this);
    lblWarn->setTextFormat(Qt::PlainText);
    lblWarn->setWordWrap(true);
    lblWarn->setMinimumWidth(500);
    layout->addWidget(lblWarn);

    auto *buttons = new QHBoxLayout;
    auto button = [this, buttons](const QString &text, PhotoDirChoice choice) {
        auto *b = new QPushButton(text, this);
        // Push buttons in a dialog are auto-default otherwise, and Enter would then press one
        // without a deliberate choice.
        b->setAutoDefault(false);
        b->setMinimumSize(150, 28);
        MakeFlatButton(b);
        connect(b, &QPushButton::clicked, this, [this, choice] { answer(choice); });
        buttons->addWidget(b);
        return b;
    };
    cmdRetry = button(QStringLiteral("Retry"), PhotoDirChoice::ChoiceRetry);
    cmdManagePhotos = button(QStringLiteral("Manage Photo Series"), PhotoDirChoice::ChoiceManagePhotos);
    cmdSearchLocal = button(QStringLiteral("Search Local Only"), PhotoDirChoice::ChoiceSearchLocal);
    layout->addLayout(buttons);
    adjustSize();
    setFixedSize(sizeHint());
}

void PhotoFolderWarning::answer(PhotoDirChoice choice)
{
    // Stored before done(), since closeEvent() refuses a close as long as the choice is still
    // ChoiceNone.
    m_choice = choice;
    done(int(choice));
}

// Empty on purpose: QDialog calls this on Escape, and the base version would end the dialog
// without a choice.
void PhotoFolderWarning::reject()
{
}

void PhotoFolderWarning::closeEvent(QCloseEvent *event)
{
    if (m_choice == PhotoDirChoice::ChoiceNone)
        event->ignore();
}

}
