/*
 * Asks which photo books a new inventory rests on and stores the answer in the inventory-area
 * recordset. The constructor opens the active books into rsBooks and shows them through
 * m_bookModel; from then on a row change in the grid moves the cursor of rsBooks, and OK reads the
 * record at that cursor, not the grid's selection. Both ways out raise m_closing before they end
 * the dialog, because closeEvent turns down a close while it is false. RunCreatePhotoSeriesDialog
 * wraps the whole run and goes back to the entrance dialog when nothing was chosen.
 */
#include "photos/CreatePhotoSeriesDialog.h"
#include "inventory/AppState.h"
#include "inventory/RecordsetModel.h"
#include "mainwin/FlatLook.h"
#include "photos/PhotoQueries.h"
#include "photos/PhotoSeriesCreation.h"
#include "startup/EntranceDialog.h"
#include "support/Error.h"
#include "support/UserDialogs.h"
#include "support/ScreenFit.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

namespace brn {

CreatePhotoSeriesDialog::CreatePhotoSeriesDialog(AppState &state, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_state(state)
{
    KeepWithinScreen(this);
    setObjectName(QStringLiteral("frmCreatePS"));
    setWindowTitle(QStringLiteral("Create a New Photo Series Inventory"));
    setModal(true);
    ApplyFlatLook(this);

    auto *layout = new QVBoxLayout(this);
    // A fixed dialog, as the entrance dialog: no window manager offers to maximize it,
    // and it takes the book list's room only while the list shows.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->setContentsMargins(16, 14, 16, 12);
    layout->setSpacing(8);
    Label1 = new QLabel(QStringLiteral("To create a new inventory select one of the following options:"), this);
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    layout->addWidget(Label1);
    optMultiBook = new QRadioButton(QStringLiteral("Inventory based on multiple photo series books"), this);
    optSingleBook = new QRadioButton(QStringLiteral("Inventory based on a single photo series book"), this);
    optMultiBook->setChecked(true);
    layout->addWidget(optMultiBook);
    layout->addWidget(optSingleBook);

    grdBook = new QTableView(this);
    m_bookModel = new RecordsetModel(this);
    grdBook->setModel(m_bookModel);
    grdBook->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdBook->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdBook->setSelectionMode(QAbstractItemView::SingleSelection);
    grdBook->verticalHeader()->setVisible(false);
    grdBook->verticalHeader()->setDefaultSectionSize(22);
    grdBook->horizontalHeader()->setStretchLastSection(true);
    grdBook->setMinimumSize(520, 170);
    // Tab moves on to the buttons; only the arrows and clicks choose another book.
    grdBook->setTabKeyNavigation(false);
    layout->addWidget(grdBook, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    for (QPushButton *b : {cmdCancel, cmdOK}) {
        b->setMinimumWidth(90);
        MakeFlatButton(b);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    // Enter confirms the choice, as the entrance dialog's Continue (a button with the focus takes it itself).
    cmdOK->setDefault(true);

    try {
        OpenActiveBooks(rsBooks, m_state.gConnPhoto);
    } catch (const Error &) {
        // Without a readable book list the several-books choice still stands.
        rsBooks.close();
    }
    // The model keeps working on rsBooks itself, and is bound even when the open failed;
    // cmdOK_Click therefore tests isOpen before it uses a record.
    m_bookModel->bind(&rsBooks, {QStringLiteral("BookLabel"), QStringLiteral("BookDescription")});
    m_bookModel->setHeaders({QStringLiteral("Book Label"), QStringLiteral("Description")});
    grdBook->setColumnWidth(0, 110);
    // The first row is chosen before currentRowChanged is connected below, so this step does not
    // run the handler that moves rsBooks.
    if (rsBooks.isOpen() && rsBooks.recordCount() > 0)
        grdBook->setCurrentIndex(m_bookModel->index(0, 0));
    // Matches the several-books button checked above; its toggled signal was not yet connected
    // then, so the list is hidden by hand.
    grdBook->hide();

    // One switch makes both radio buttons emit toggled. Each handler acts only when its own button
    // goes on, so the list is shown or hidden once.
    connect(optMultiBook, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            grdBook->hide();
    });
    connect(optSingleBook, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            grdBook->show();
    });
    connect(grdBook->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                // The row number is used as the record position, so the model has to list the
                // books in the recordset's order.
                if (current.isValid())
                    rsBooks.setPosition(current.row());
            });
    connect(cmdOK, &QPushButton::clicked, this, &CreatePhotoSeriesDialog::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &CreatePhotoSeriesDialog::cmdCancel_Click);
    adjustSize();
}

CreatePhotoSeriesDialog::~CreatePhotoSeriesDialog()
{
    // rsBooks is a member and goes before the child objects do, so the model has to let go of it
    // while it still exists.
    m_bookModel->unbind();
}

void CreatePhotoSeriesDialog::cmdOK_Click()
{
    try {
        // With a single book, isOpen is tested first so that eof and bof are asked only of an open
        // recordset. A missing book or a failed write returns early, which keeps the dialog open
        // for another choice.
        if (optMultiBook->isChecked()) {
            WriteMultipleBookChoice(m_state.gRsInventoryArea);
        } else if (!rsBooks.isOpen() || rsBooks.eof() || rsBooks.bof()) {
            if (m_state.dialogs)
                m_state.dialogs->message(NoBookToChooseMessage(), MsgButtons::Ok, MsgIcon::Exclamation);
            return;
        } else {
            WriteSingleBookChoice(m_state.gRsInventoryArea, rsBooks);
        }
    } catch (const Error &error) {
        if (m_state.dialogs)
            m_state.dialogs->message(QStringLiteral("The book choice cannot be stored in the new inventory:\r")
                                         + error.errorLine(),
                                     MsgButtons::Ok, MsgIcon::Critical);
        return;
    }
    m_closing = true;
    accept();
}

void CreatePhotoSeriesDialog::cmdCancel_Click()
{
    m_closing = true;
    // Called by its qualified name: the reject of this class leads back here, and a plain call
    // would never end.
    QDialog::reject();
}

void CreatePhotoSeriesDialog::reject()
{
    cmdCancel_Click();
}

void CreatePhotoSeriesDialog::closeEvent(QCloseEvent *event)
{
    // No close box: OK and Cancel are the only ways out.
    if (!m_closing)
        event->ignore();
}

bool RunCreatePhotoSeriesDialog(AppState &state, QWidget *parent)
{
    bool chosen = false;
    {
        // The inner block destroys the dialog, and closes its hold on the books, before the
        // entrance dialog can open.
        CreatePhotoSeriesDialog dialog(state, parent);
        chosen = dialog.exec() == QDialog::Accepted;
    }
    if (!chosen) {
        // The user can choose again what to do; the keyword of the command line, which
        // led here, is not read again.
        ShowEntranceDialog(state, false);
    }
    return chosen;
}

}
