/*
 * Lets the user pick a drive, a folder and a file, then runs the Standard import on that file.
 * Each change of drive or folder ends in setFolder, which stores the folder and has refreshLists
 * rebuild both lists; a change of format sets the file pattern and rebuilds them too. The chosen
 * name is shown in lblFile, and cmdImport_Click checks it before importing. The result stays in
 * m_outcome for the caller to read once the dialog has closed.
 */
#include "import/ImportDialog.h"
#include "import/ImportFolder.h"
#include "import/ImportProgressWindow.h"
#include "import/ImportStandardFile.h"
#include "inventory/AppState.h"
#include "mainwin/FlatLook.h"
#include "support/UserDialogs.h"
#include "support/WindowHelpers.h"
#include "support/ScreenFit.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace brn {

namespace {

// What each format option sets: the file pattern and the Import button's caption.
struct ImportFormat {
    const char *pattern;
    const char *button;
};
// The position matches the index in optType: element 0 belongs to the first option, element 1 to
// the second.
const ImportFormat Formats[] = {{"*.txt", "Import"}, {"*.trl", "Scan"}};

// The drive (root) a path lies on.
QString driveOf(const QString &path)
{
    // Both sides are cleaned so that separators and trailing slashes do not spoil the prefix test:
    // "C:/Data/Plots" starts with "C:/" and so lies on that drive.
    for (const QFileInfo &drive : QDir::drives())
        if (QDir::cleanPath(path).startsWith(QDir::cleanPath(drive.absoluteFilePath()), Qt::CaseInsensitive))
            return drive.absoluteFilePath();
    // A path under none of the listed drives, such as a network share on Windows, falls back to
    // the system's root.
    return QDir::rootPath();
}

}

ImportDialog::ImportDialog(AppState &state, ImportErrorReportView &reportView, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_state(state)
    , m_reportView(reportView)
{
    KeepWithinScreen(this);
    setObjectName(QStringLiteral("frmImport"));
    setWindowTitle(QStringLiteral("Import Planar Intercept"));
    buildControls();

    // Form_Load
    ApplyFlatLook(this);
    const QString start = PrepareImportFolder(m_state.folder);
    const QString drive = driveOf(start);
    {
        // Without the blocker, choosing the drive would call drvKVL_Change and move the dialog to
        // the drive's root. A drive that is not in the list gives -1 from findData, which qMax
        // turns into the first entry.
        const QSignalBlocker block(drvKVL);
        drvKVL->setCurrentIndex(qMax(0, drvKVL->findData(drive)));
    }
    setFolder(start);
    optType[0]->setChecked(true);
    // setChecked does not emit clicked, so the handler is called by hand. It replaces the initial
    // "*" pattern, with which setFolder has just filled the file list, and lists the files again.
    optType_Click();
}

void ImportDialog::buildControls()
{
    auto *outer = new QVBoxLayout(this);
    auto *panels = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    dirKVL = new QListWidget(this);
    dirKVL->setObjectName(QStringLiteral("dirKVL"));
    drvKVL = new QComboBox(this);
    drvKVL->setObjectName(QStringLiteral("drvKVL"));
    for (const QFileInfo &drive : QDir::drives())
        drvKVL->addItem(QDir::toNativeSeparators(drive.absoluteFilePath()), drive.absoluteFilePath());
    left->addWidget(dirKVL);
    left->addWidget(drvKVL);
    filKVL = new QListWidget(this);
    filKVL->setObjectName(QStringLiteral("filKVL"));
    panels->addLayout(left, 3);
    panels->addWidget(filKVL, 4);
    outer->addLayout(panels);

    auto *options = new QHBoxLayout;
    optType[0] = new QRadioButton(QStringLiteral("Standard Format (*.txt)"), this);
    optType[1] = new QRadioButton(QStringLiteral("Forest Vegetation Simulator Format(*.trl)"), this);
    // The options stay hidden, so the user cannot change the format the constructor selects.
    for (QRadioButton *option : optType) {
        option->setVisible(false);
        options->addWidget(option);
        connect(option, &QRadioButton::clicked, this, &ImportDialog::optType_Click);
    }
    outer->addLayout(options);

    auto *bottom = new QHBoxLayout;
    lblFile = new QLabel(QStringLiteral("FileName"), this);
    lblFile->setObjectName(QStringLiteral("lblFile"));
    lblFile->setFrameShape(QFrame::Box);
    lblFile->setMinimumWidth(190);
    cmdImport = new QPushButton(QStringLiteral("Import"), this);
    cmdImport->setObjectName(QStringLiteral("cmdImport"));
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    bottom->addWidget(lblFile, 1);
    bottom->addStretch();
    for (QPushButton *button : {cmdImport, cmdCancel}) {
        MakeFlatButton(button, false);
        // QDialog would otherwise take Enter as a click on one of these buttons, even when the key
        // was meant to open a folder in the list.
        button->setAutoDefault(false);
        button->installEventFilter(this);
        bottom->addWidget(button);
    }
    outer->addLayout(bottom);
    resize(477, 256);   // the form's size in pixels at 15 twips a pixel

    // Connected after the drives were added, because the first item added becomes the current one
    // and would otherwise call drvKVL_Change while the dialog is still being built.
    connect(drvKVL, &QComboBox::currentIndexChanged, this, &ImportDialog::drvKVL_Change);
    connect(dirKVL, &QListWidget::itemActivated, this, &ImportDialog::dirKVL_Change);
    connect(filKVL, &QListWidget::currentItemChanged, this, [this] { filKVL_Click(); });
    connect(cmdImport, &QPushButton::clicked, this, &ImportDialog::cmdImport_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &ImportDialog::cmdCancel_Click);
}

bool ImportDialog::eventFilter(QObject *watched, QEvent *event)
{
    // Gives the two flat buttons their hover look. The event is passed on to the base class, so
    // the buttons still handle it themselves.
    if (auto *button = qobject_cast<QPushButton *>(watched)) {
        if (event->type() == QEvent::Enter)
            HighlightButton(button);
        else if (event->type() == QEvent::Leave)
            UnhighlightButton(button);
    }
    return QDialog::eventFilter(watched, event);
}

void ImportDialog::setFolder(const QString &path)
{
    m_folder = QDir::cleanPath(path);
    refreshLists();
}

void ImportDialog::refreshLists()
{
    // The folder list: the folders above the current one, the current one, its subfolders.
    dirKVL->clear();
    // cdUp climbs until there is no parent left, and prepending puts the root first. For
    // "C:/Data/Plots" the list is "C:/", "C:/Data"; the folder itself then gets depth 2 (four
    // spaces) and its subfolders depth 3 (six spaces).
    QStringList above;
    for (QDir up(m_folder); up.cdUp();)
        above.prepend(up.absolutePath());
    int depth = 0;
    auto addFolder = [&](const QString &path, const QString &name) {
        auto *item = new QListWidgetItem(QString(depth * 2, u' ') + name, dirKVL);
        // The visible text is indented and holds only the last part of the path, so the full path
        // travels with the item for dirKVL_Change.
        item->setData(Qt::UserRole, path);
        return item;
    };
    for (const QString &path : above) {
        // A root has no file name, so its whole path is shown instead.
        addFolder(path, QDir(path).isRoot() ? QDir::toNativeSeparators(path) : QFileInfo(path).fileName());
        ++depth;
    }
    dirKVL->setCurrentItem(addFolder(m_folder, QDir(m_folder).isRoot() ? QDir::toNativeSeparators(m_folder)
                                                                       : QFileInfo(m_folder).fileName()));
    ++depth;
    const QDir folder(m_folder);
    for (const QString &name : folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase))
        addFolder(folder.filePath(name), name);

    filKVL->clear();
    filKVL->addItems(folder.entryList({m_pattern}, QDir::Files, QDir::Name | QDir::IgnoreCase));
    // No file is chosen after a refresh. lblFile keeps its old text, which is why cmdImport_Click
    // looks at the current item first.
    filKVL->setCurrentRow(-1);
}

void ImportDialog::drvKVL_Change(int index)
{
    const QString drive = drvKVL->itemData(index).toString();
    // A drive without a readable root, such as an empty card reader, leaves the folder and both
    // lists as they were.
    if (QFileInfo(drive).isDir())
        setFolder(drive);
    else
        m_state.dialogs->message(QStringLiteral("The drive %1 cannot be read.").arg(QDir::toNativeSeparators(drive)),
                                 MsgButtons::Ok, MsgIcon::Exclamation, QCoreApplication::applicationName());
}

void ImportDialog::dirKVL_Change(QListWidgetItem *item)
{
    // toString makes a copy of the path, which matters because refreshLists deletes this item when
    // it clears the list.
    if (item)
        setFolder(item->data(Qt::UserRole).toString());
}

void ImportDialog::filKVL_Click()
{
    QListWidgetItem *item = filKVL->currentItem();
    if (!item)
        return;
    lblFile->setText(item->text());
    if (optType[1]->isChecked())
        cmdImport->setText(QString::fromLatin1(Formats[1].button));
}

void ImportDialog::optType_Click()
{
    const int chosen = optType[1]->isChecked() ? 1 : 0;
    m_pattern = QString::fromLatin1(Formats[chosen].pattern);
    cmdImport->setText(QString::fromLatin1(Formats[chosen].button));
    refreshLists();
}

void ImportDialog::cmdImport_Click()
{
    // The label alone proves nothing: it may still hold its initial text or a name from the folder
    // shown before. Without a current item the name is empty, and ImportChoiceProblem judges that.
    const QString fileName = filKVL->currentItem() ? lblFile->text() : QString();
    const QString problem = ImportChoiceProblem(m_folder, fileName);
    if (!problem.isEmpty()) {
        m_state.dialogs->message(problem, MsgButtons::Ok, MsgIcon::Critical, QCoreApplication::applicationName());
        return;
    }
    if (optType[0]->isChecked()) {
        // The destructor restores the cursor on every way out, including an exception. Override
        // cursors stack, so each set needs exactly one restore.
        struct Hourglass {
            Hourglass() { QApplication::setOverrideCursor(Qt::WaitCursor); }
            ~Hourglass() { QApplication::restoreOverrideCursor(); }
        } hourglass;
        ImportProgressWindow progress(this);
        m_outcome = ImportStandardFile(m_state, ImportFilePath(m_folder, fileName), QStringLiteral("Standard"),
                                       m_reportView, &progress);
    }
    // Closes the dialog whatever outcome the import returned; RunImportCommand tells them apart
    // through outcome().
    accept();
}

void ImportDialog::cmdCancel_Click()
{
    reject();
    QCoreApplication::processEvents();
}

}
