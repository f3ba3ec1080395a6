/*
 * Builds the About box and opens it at most once per parent window. The constructor creates the
 * labels and the button, fills in the version line, then arranges everything in a head grid, a
 * separator and a foot row. ShowAboutBox looks for an open box under the parent first and creates
 * and centres a new one only when there is none. Closing the box deletes it, which keeps that
 * search right.
 */
#include "mainwin/AboutDialog.h"
#include "mainwin/AboutText.h"
#include "mainwin/FlatLook.h"
#include "support/ButtonColours.h"
#include "support/Error.h"
#include "support/ScreenFit.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QScreen>
#include <QVBoxLayout>

namespace brn {

namespace {
// Works on a copy, so the dialog's own font, from which each label's size is derived, stays
// unchanged.
QFont sizedFont(const QFont &base, qreal points, bool bold = false)
{
    QFont font = base;
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

QLabel *named(QLabel *label, const char *name)
{
    label->setObjectName(QString::fromLatin1(name));
    return label;
}
}

AboutDialog::AboutDialog(const QString &templatePath, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    KeepWithinScreen(this);
    setObjectName(QStringLiteral("frmAbout"));
    ApplyFlatLook(this);
    const QString title = QApplication::applicationDisplayName();
    setWindowTitle(QStringLiteral("About ") + title);
    setFixedSize(382, 240);   // the designed 5730 x 3600 twips

    Image1 = named(new QLabel(this), "Image1");
    // An application without a window icon gets the style's desktop icon, so the picture is not
    // left blank.
    QIcon icon = QApplication::windowIcon();
    if (icon.isNull())
        icon = style()->standardIcon(QStyle::SP_DesktopIcon);
    Image1->setPixmap(icon.pixmap(60, 59));
    Image1->setFixedSize(60, 59);
    // An icon may supply a pixmap smaller than the size asked for; scaling stretches it to fill
    // the label.
    Image1->setScaledContents(true);

    lblTitle = named(new QLabel(title, this), "lblTitle");
    lblTitle->setFont(sizedFont(font(), 24, true));
    QPalette titlePalette = lblTitle->palette();
    titlePalette.setColor(QPalette::WindowText, colourFromNumber(0xC0));
    lblTitle->setPalette(titlePalette);

    Label1 = named(new QLabel(QString(QChar(0x00AE)), this), "Label1");
    Label1->setFont(sizedFont(font(), 7));
    Label1->setAlignment(Qt::AlignRight | Qt::AlignTop);

    Label2 = named(new QLabel(QStringLiteral("Surface fuel loading calculator"), this), "Label2");
    Label2->setFont(sizedFont(font(), 12));

    lblVersion = named(new QLabel(this), "lblVersion");
    lblVersion->setFont(sizedFont(font(), 9.75));
    // Reading the template inventory can fail. The box must still open then, so the line falls
    // back to the program version alone and the tooltip tells the reason.
    try {
        lblVersion->setText(AboutVersionLine(ProgramVersion(), TemplateStructureVersion(templatePath)));
    } catch (const Error &e) {
        lblVersion->setText(AboutVersionLineWithoutStructure(ProgramVersion()));
        lblVersion->setToolTip(QStringLiteral("The template inventory could not be read.\n") + e.errorLine());
    }

    // An etched separator: a grey line above a white one.
    auto *separator = new QFrame(this);
    separator->setObjectName(QStringLiteral("Line1"));
    separator->setFixedHeight(3);
    separator->setStyleSheet(QStringLiteral("border-top: 1px solid #808080; border-bottom: 2px solid #ffffff;"));

    lblDisclaimer = named(new QLabel(QStringLiteral("This program is provided as is, without warranty of any kind. "
                                                    "Check its results against your own judgement of the site "
                                                    "before you rely on them."),
                                     this),
                          "lblDisclaimer");
    lblDisclaimer->setWordWrap(true);
    lblDisclaimer->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setMinimumWidth(80);
    MakeFlatButton(cmdOK);
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);

    auto *head = new QGridLayout;
    // The icon spans all three rows beside the text. Column 1 takes the spare width, which pushes
    // Label1 to the right edge, while the two lower labels span columns 1 and 2.
    head->addWidget(Image1, 0, 0, 3, 1, Qt::AlignTop);
    head->addWidget(lblTitle, 0, 1);
    head->addWidget(Label1, 0, 2, Qt::AlignTop | Qt::AlignRight);
    head->addWidget(Label2, 1, 1, 1, 2);
    head->addWidget(lblVersion, 2, 1, 1, 2);
    head->setColumnStretch(1, 1);
    head->setHorizontalSpacing(12);

    auto *foot = new QHBoxLayout;
    foot->addWidget(lblDisclaimer, 1);
    foot->addWidget(cmdOK, 0, Qt::AlignBottom);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(head);
    layout->addWidget(separator);
    // The foot takes the height left over in the fixed-size box, giving the wrapped disclaimer
    // room.
    layout->addLayout(foot, 1);
}

AboutDialog *ShowAboutBox(const QString &templatePath, QWidget *parent)
{
    // The empty name matches a child by type alone. Without a parent there is nothing to search,
    // so each call makes a new box.
    AboutDialog *box = parent ? parent->findChild<AboutDialog *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    if (!box) {
        box = new AboutDialog(templatePath, parent);
        // Callers must not keep the returned pointer past the closing of the box. Without this
        // attribute a closed box would remain a hidden child and be found and shown again.
        box->setAttribute(Qt::WA_DeleteOnClose);
        // Over the middle of the window it belongs to, not at a fixed place on the screen.
        box->adjustSize();
        // The parent may be a widget inside a window, so its top-level window is used for
        // centring. With that window's centre at (960, 540), a box of 382 x 240 has its own centre
        // at (190, 119) and moves to (770, 421).
        const QWidget *owner = parent ? parent->window() : nullptr;
        if (owner && owner->isVisible())
            box->move(owner->frameGeometry().center() - box->rect().center());
        else if (const QScreen *screen = box->screen())
            box->move(screen->availableGeometry().center() - box->rect().center());
    }
    box->show();
    box->raise();
    box->activateWindow();
    return box;
}

}
