/*
 * Shows the photos of the chosen books beside a preview and lets the user copy their loadings and
 * depths into the current plot. The choices and values live in m_browser; a handler changes them
 * there, and showBrowserState then copies the outcome into the labels and the panel. The cursor of
 * rsPhotoTmp is the shared notion of the current photo: the grid, the preview and the viewer work
 * from it. ActivationHistory and HandlerScope decide together whether a return to this window sets
 * it up afresh, at once or after the running handler.
 */
#include "photos/PhotoBrowseDialog.h"
#include "inventory/AppState.h"
#include "inventory/RecordsetModel.h"
#include "mainwin/FlatLook.h"
#include "photos/PhotoFolderWarning.h"
#include "photos/PhotoImages.h"
#include "photos/PhotoViewer.h"
#include "support/Error.h"
#include "support/UserDialogs.h"
#include "support/VbConversions.h"
#include "support/ScreenFit.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QScrollArea>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace brn {

namespace {

// The size of the picture frame in pixels. The panel below takes the same width, and the message
// over the picture is placed by the height.
constexpr int PreviewWidth = 372;
constexpr int PreviewHeight = 248;
const QString Inch = QStringLiteral("\"");

// Which window of the program was active before the current one, and whether it was a
// modal one (a message, the folder warning, the viewer). Kept for the whole program run;
// it sees each activation before the activated window does.
class ActivationHistory : public QObject {
public:
    // The modal flag is copied at activation, because the window may already be destroyed when the
    // entry is read.
    struct Entry {
        const QWidget *window = nullptr;   // compared, never followed
        bool modal = false;
    };

    static ActivationHistory &instance()
    {
        // Created on first use and owned by the application object, so a QApplication must exist
        // by then. It sees no activation that came before its creation.
        static auto *history = new ActivationHistory(qApp);
        return *history;
    }

    // The window that was active before `window` became so.
    Entry before(const QWidget *window) const { return m_last.window == window ? m_previous : m_last; }

protected:
    // With the main window, this dialog and then a message activated in turn, m_last is the
    // message. When the dialog becomes active again, m_previous takes the message and m_last the
    // dialog, so before(dialog) answers with the message and its modal flag. The result is false
    // throughout, so the event still reaches its receiver.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::WindowActivate) {
            auto *window = qobject_cast<QWidget *>(watched);
            // Drop-down lists and tips belong to the window they open from.
            const bool passing = window && (window->windowType() == Qt::Popup || window->windowType() == Qt::ToolTip);
            // A window hands WindowActivate on to its child widgets, so without the isWindow test
            // a button or label would be recorded as the last window.
            if (window && window->isWindow() && !passing) {
                // Activated again without another window of the program in between (the
                // user was in another program): the window comes back from itself.
                m_previous = m_last;
                if (window != m_last.window)
                    m_last = {window, window->windowModality() != Qt::NonModal || window->isModal()};
            }
        }
        return false;
    }

private:
    explicit ActivationHistory(QObject *parent) : QObject(parent) { qApp->installEventFilter(this); }

    Entry m_last;
    Entry m_previous;
};

QPushButton *flatButton(const QString &text, const QString &tip, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setToolTip(tip);
    // Buttons in a dialog are auto-default unless told otherwise, and Enter pressed in the photo
    // list would then set one off.
    button->setAutoDefault(false);
    MakeFlatButton(button);
    return button;
}

QLabel *valueLabel(QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setMinimumWidth(44);
    label->setFrameShape(QFrame::StyledPanel);
    label->setFrameShadow(QFrame::Sunken);
    label->setStyleSheet(QStringLiteral("background: #ffffff; padding: 1px 4px;"));
    return label;
}

QLabel *sourceLabel(QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setMinimumWidth(150);
    label->setStyleSheet(QStringLiteral("color: #1f3f66; font-weight: bold;"));
    return label;
}

QString lines(QString text)
{
    // The pairs go first. Replacing single returns first would turn one "\r\n" into two line
    // breaks.
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
}

}

// Marks a handler as running for as long as the object lives, early returns and exceptions
// included. Handlers nest, for instance when cboBook_Click calls previewCurrentPhoto, so a depth
// is counted rather than a flag set. A set-up that event() put off meanwhile is made up for when
// the outermost scope ends.
class PhotoBrowseDialog::HandlerScope {
public:
    explicit HandlerScope(PhotoBrowseDialog &dialog) : m_dialog(dialog) { ++m_dialog.m_handlerDepth; }
    ~HandlerScope()
    {
        if (--m_dialog.m_handlerDepth == 0 && m_dialog.m_setUpDeferred) {
            // Cleared before formActivate, which opens scopes of its own through
            // previewCurrentPhoto; with the flag still set, the end of such a scope would start
            // the set-up again.
            m_dialog.m_setUpDeferred = false;
            if (m_dialog.isVisible())
                m_dialog.formActivate();
        }
    }

private:
    PhotoBrowseDialog &m_dialog;
};

PhotoBrowseDialog::PhotoBrowseDialog(AppState &state, PhotoSession &session, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_state(state)
    , m_session(session)
    , m_browser(state)
{
    KeepWithinScreen(this);
    // Starts the history before this window is first shown, so that its first activation is
    // already recorded.
    ActivationHistory::instance();
    setObjectName(QStringLiteral("frmPhotoBrowse"));
    setModal(false);
    // The photos and the selection scroll on a screen too small for them; the buttons stay.
    auto *body = new QWidget(this);
    auto *bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->setSpacing(8);
    bodyLayout->addWidget(buildListAndPreview(), 1);
    bodyLayout->addWidget(buildSelectFrame());
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 8, 10, 8);
    layout->setSpacing(8);
    layout->addWidget(ScrollingBody(body, this), 1);
    layout->addWidget(buildButtons());
    // Opens at 1000 by 840, or larger in the direction where the contents ask for more.
    resize(QSize(1000, 840).expandedTo(sizeHint()));
}

PhotoBrowseDialog::~PhotoBrowseDialog()
{
    setBusy(false);
    // The model works on a recordset inside m_browser, a member that is destroyed before the child
    // objects, so the tie is cut here.
    m_photoModel->unbind();
}

// Builds the upper part: the plot caption, book filter and photo list on the left, the picture,
// its check box and the recorded values on the right. The signals are connected last, so filling
// in the widgets here runs no handler.
QWidget *PhotoBrowseDialog::buildListAndPreview()
{
    auto *top = new QWidget(this);
    auto *row = new QHBoxLayout(top);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);

    auto *left = new QVBoxLayout;
    auto *heading = new QHBoxLayout;
    lblPlot = new QLabel(top);
    QFont bold = lblPlot->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    lblPlot->setFont(bold);
    lblPlot->setCursor(Qt::PointingHandCursor);
    // A QLabel has no clicked signal; eventFilter picks up the mouse release on this label and on
    // the two picture labels.
    lblPlot->installEventFilter(this);
    heading->addWidget(lblPlot);
    heading->addStretch();
    lblSelect = new QLabel(QStringLiteral("Select Book"), top);
    cboBook = new QComboBox(top);
    cboBook->setMinimumWidth(260);
    cboBook->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    heading->addWidget(lblSelect);
    heading->addWidget(cboBook);
    left->addLayout(heading);

    grdPhoto = new QTableView(top);
    m_photoModel = new RecordsetModel(this);
    grdPhoto->setModel(m_photoModel);
    grdPhoto->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdPhoto->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdPhoto->setSelectionMode(QAbstractItemView::SingleSelection);
    grdPhoto->setAlternatingRowColors(true);
    grdPhoto->verticalHeader()->setDefaultSectionSize(22);
    grdPhoto->verticalHeader()->setVisible(false);
    grdPhoto->horizontalHeader()->setSectionsClickable(true);
    grdPhoto->horizontalHeader()->setHighlightSections(false);
    grdPhoto->horizontalHeader()->setStretchLastSection(true);
    left->addWidget(grdPhoto, 1);
    row->addLayout(left, 1);

    auto *right = new QVBoxLayout;
    picPreviewPhoto = new QLabel(top);
    picPreviewPhoto->setFixedSize(PreviewWidth, PreviewHeight);
    picPreviewPhoto->setFrameShape(QFrame::Box);
    picPreviewPhoto->setStyleSheet(QStringLiteral("QLabel { background: #f4f4f4; border: 1px solid #808080; }"));
    picPreviewPhoto->setAlignment(Qt::AlignCenter);
    picPreviewPhoto->setToolTip(QStringLiteral("Click to view full size photo"));
    picPreviewPhoto->setCursor(Qt::PointingHandCursor);
    picPreviewPhoto->installEventFilter(this);
    // A child of the picture label, so it lies over the picture and moves with it. Whether it is
    // visible also decides what a click on the picture does.
    lblNoPic = new QLabel(picPreviewPhoto);
    lblNoPic->setAlignment(Qt::AlignCenter);
    lblNoPic->setWordWrap(true);
    lblNoPic->setStyleSheet(QStringLiteral("QLabel { color: #0000c0; background: rgba(255,255,255,200);"
                                           " border: none; padding: 6px; }"));
    lblNoPic->installEventFilter(this);
    lblNoPic->hide();
    right->addWidget(picPreviewPhoto);
    chkPreview = new QCheckBox(QStringLiteral("Preview Photo"), top);
    chkPreview->setToolTip(QStringLiteral("Check box to show photo scene"));
    right->addWidget(chkPreview);
    lstData = new QTreeWidget(top);
    lstData->setColumnCount(2);
    lstData->setHeaderLabels({QStringLiteral("Recorded for the photo"), QStringLiteral("Value")});
    lstData->setRootIsDecorated(false);
    lstData->setAlternatingRowColors(true);
    lstData->setSelectionMode(QAbstractItemView::NoSelection);
    lstData->setFixedWidth(PreviewWidth);
    lstData->header()->setStretchLastSection(false);
    lstData->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    // The value column keeps 110 pixels and the label column takes what is left of the fixed
    // width.
    lstData->header()->setSectionResizeMode(1, QHeaderView::Fixed);
    lstData->header()->resizeSection(1, 110);
    QFont mono(QStringLiteral("DejaVu Sans Mono"));
    mono.setStyleHint(QFont::Monospace);
    mono.setPointSizeF(font().pointSizeF());
    lstData->setFont(mono);
    right->addWidget(lstData, 1);
    row->addLayout(right);

    // The activated signal comes from a choice by the user only; an index set by code does not run
    // the handler.
    connect(cboBook, qOverload<int>(&QComboBox::activated), this, &PhotoBrowseDialog::cboBook_Click);
    connect(grdPhoto->horizontalHeader(), &QHeaderView::sectionClicked, this, &PhotoBrowseDialog::grdPhoto_HeadClick);
    connect(grdPhoto, &QTableView::doubleClicked, this, [this] { cmdAccept_Click(); });
    // Unlike activated, currentChanged also fires when code moves the current row. m_showingList
    // tells grdPhoto_RowColChange to ignore those moves.
    connect(grdPhoto->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { grdPhoto_RowColChange(); });
    connect(chkPreview, &QCheckBox::clicked, this, &PhotoBrowseDialog::chkPreview_Click);
    return top;
}

// Lays out one line per group of values: the button that takes them, the photo they came from, the
// values, and the button that goes to that photo. The depths have no take button; they come along
// with one of the two loading groups, as the radio buttons say.
QWidget *PhotoBrowseDialog::buildSelectFrame()
{
    freSelect = new QGroupBox(QStringLiteral("Select Loadings"), this);
    auto *grid = new QGridLayout(freSelect);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(4);
    auto *heading = new QLabel(QStringLiteral("Current Selected Photos and Values"), freSelect);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    grid->addWidget(heading, 0, 0, 1, 4);

    const QString showTip = QStringLiteral("Display the Source Photo for these values");
    const QString depthsCaption = QStringLiteral("With Duff and Fuel Bed Depths");
    auto unit = [this](const QString &text) {
        auto *label = new QLabel(text, freSelect);
        label->setStyleSheet(QStringLiteral("color: #505050;"));
        return label;
    };
    // The box starts without a parent and gets one from addLayout; the widgets already belong to
    // freSelect.
    auto valuesRow = [](std::initializer_list<QWidget *> widgets) {
        auto *box = new QHBoxLayout;
        box->setSpacing(4);
        for (QWidget *w : widgets)
            box->addWidget(w);
        box->addStretch();
        return box;
    };
    // The loadings are numbered from 1: 1 to 3 fill the 0 to 3 inch line and 4 to 7 the 3.1 inch
    // line. Only the latter have captions and units in arrays, because showSelectors shows or
    // hides them one by one.
    for (int k = 1; k <= 7; ++k)
        lblLoad[k] = valueLabel(freSelect);
    for (int k = 4; k <= 7; ++k) {
        lblTpa[k] = unit(QStringLiteral("(t/ac)"));
        lbl3plus[k] = new QLabel(freSelect);
    }

    // 0 to 3 inch.
    cmdSelect0to3 = flatButton(QStringLiteral("Select 0") + Inch + QStringLiteral(" to 3") + Inch,
                               QStringLiteral("Select 0") + Inch + QStringLiteral(" to 3") + Inch
                                   + QStringLiteral(" loadings to use"),
                               freSelect);
    lblPL0to3 = sourceLabel(freSelect);
    cmdGo0to3 = flatButton(QStringLiteral("Show Photo"), showTip, freSelect);
    optWith0to3 = new QRadioButton(depthsCaption, freSelect);
    optWith0to3->setToolTip(QStringLiteral("Select duff and fuel bed depths along with 0") + Inch + QStringLiteral(" to 3")
                            + Inch + QStringLiteral(" loadings"));
    grid->addWidget(cmdSelect0to3, 1, 0);
    grid->addWidget(lblPL0to3, 1, 1);
    grid->addLayout(valuesRow({new QLabel(QStringLiteral("0-.25") + Inch, freSelect), lblLoad[1],
                               new QLabel(QStringLiteral(".26-1") + Inch, freSelect), lblLoad[2],
                               new QLabel(QStringLiteral("1.1-3") + Inch, freSelect), lblLoad[3],
                               unit(QStringLiteral("(t/ac)"))}),
                    1, 2);
    grid->addWidget(cmdGo0to3, 1, 3);
    grid->addWidget(optWith0to3, 2, 0, 1, 2);

    // 3.1 inch plus.
    cmdSelect3Plus = flatButton(QStringLiteral("Select 3.1") + Inch + u'+',
                                QStringLiteral("Select 3.1+") + Inch + QStringLiteral(" loadings to use"), freSelect);
    lblPL3Plus = sourceLabel(freSelect);
    cmdGo3Plus = flatButton(QStringLiteral("Show Photo"), showTip, freSelect);
    // Both radio buttons have freSelect as their parent, which makes them exclusive: checking one
    // clears the other, though they stand on different lines.
    optWith3Plus = new QRadioButton(depthsCaption, freSelect);
    optWith3Plus->setToolTip(QStringLiteral("Select duff and fuel bed depths along with 3.1+") + Inch
                             + QStringLiteral(" loadings"));
    grid->addWidget(cmdSelect3Plus, 3, 0);
    grid->addWidget(lblPL3Plus, 3, 1);
    grid->addLayout(valuesRow({lbl3plus[4], lblLoad[4], lblTpa[4], lbl3plus[5], lblLoad[5], lblTpa[5], lbl3plus[6],
                               lblLoad[6], lblTpa[6], lbl3plus[7], lblLoad[7], lblTpa[7]}),
                    3, 2);
    grid->addWidget(cmdGo3Plus, 3, 3);
    grid->addWidget(optWith3Plus, 4, 0, 1, 2);
    // The handlers listen to clicked, which setChecked does not emit, so this and the same calls
    // in setForm write nothing into the plot.
    optWith0to3->setChecked(true);

    // Depths.
    auto *depthsCaptionLabel = new QLabel(QStringLiteral("Duff and Fuel Bed Depths"), freSelect);
    depthsCaptionLabel->setAlignment(Qt::AlignCenter);
    lblPLDuff = sourceLabel(freSelect);
    lblDuff = valueLabel(freSelect);
    lblFuelbed = valueLabel(freSelect);
    cmdGoDepths = flatButton(QStringLiteral("Show Photo"), showTip, freSelect);
    grid->addWidget(depthsCaptionLabel, 5, 0);
    grid->addWidget(lblPLDuff, 5, 1);
    grid->addLayout(valuesRow({new QLabel(QStringLiteral("Duff"), freSelect), lblDuff,
                               new QLabel(QStringLiteral("Fuel bed"), freSelect), lblFuelbed, unit(QStringLiteral("(in)"))}),
                    5, 2);
    grid->addWidget(cmdGoDepths, 5, 3);

    // Live.
    cmdSelectLive = flatButton(QStringLiteral("Select Live"), QStringLiteral("Select live loadings to use"), freSelect);
    lblLive = sourceLabel(freSelect);
    lblHerb = valueLabel(freSelect);
    lblShrub = valueLabel(freSelect);
    cmdGoLive = flatButton(QStringLiteral("Show Photo"), showTip, freSelect);
    grid->addWidget(cmdSelectLive, 6, 0);
    grid->addWidget(lblLive, 6, 1);
    grid->addLayout(valuesRow({new QLabel(QStringLiteral("Herb"), freSelect), lblHerb,
                               new QLabel(QStringLiteral("Shrub"), freSelect), lblShrub, unit(QStringLiteral("(t/ac)"))}),
                    6, 2);
    grid->addWidget(cmdGoLive, 6, 3);
    grid->setColumnStretch(2, 1);

    connect(cmdSelect0to3, &QPushButton::clicked, this, [this] { cmdSelect_Click(LoadingSelector::SelectFine); });
    connect(cmdSelect3Plus, &QPushButton::clicked, this, [this] { cmdSelect_Click(LoadingSelector::SelectLarge); });
    connect(cmdSelectLive, &QPushButton::clicked, this, [this] { cmdSelect_Click(LoadingSelector::SelectLive); });
    connect(cmdGo0to3, &QPushButton::clicked, this, [this] { cmdGo_Click(SourceGroup::Fine); });
    connect(cmdGo3Plus, &QPushButton::clicked, this, [this] { cmdGo_Click(SourceGroup::Large); });
    connect(cmdGoDepths, &QPushButton::clicked, this, [this] { cmdGo_Click(SourceGroup::Depths); });
    connect(cmdGoLive, &QPushButton::clicked, this, [this] { cmdGo_Click(SourceGroup::Live); });
    connect(optWith0to3, &QRadioButton::clicked, this, [this] { optWith_Click(SourceGroup::Fine); });
    connect(optWith3Plus, &QRadioButton::clicked, this, [this] { optWith_Click(SourceGroup::Large); });
    return freSelect;
}

QWidget *PhotoBrowseDialog::buildButtons()
{
    freButtons = new QWidget(this);
    auto *row = new QHBoxLayout(freButtons);
    row->setContentsMargins(0, 0, 0, 0);
    cmdSelectAll = flatButton(QStringLiteral("Select Photos for All Values"),
                              QStringLiteral("Select all values from current photo"), freButtons);
    cmdReset = flatButton(QStringLiteral("Reset to Original Values"),
                          QStringLiteral("Reset all values to those of current plot"), freButtons);
    cmdView = flatButton(QStringLiteral("View"), QStringLiteral("Open seperate window to view photo image and data plate"),
                         freButtons);
    cmdClose = flatButton(QStringLiteral("Cancel"), QString(), freButtons);
    cmdAccept = flatButton(QStringLiteral("Accept and Close"),
                           QStringLiteral("Accept the Above Selected Values and Close Window"), freButtons);
    row->addWidget(cmdSelectAll);
    row->addWidget(cmdReset);
    row->addWidget(cmdView);
    row->addStretch();
    row->addWidget(cmdClose);
    row->addWidget(cmdAccept);
    connect(cmdSelectAll, &QPushButton::clicked, this, &PhotoBrowseDialog::cmdSelectAll_Click);
    connect(cmdReset, &QPushButton::clicked, this, &PhotoBrowseDialog::cmdReset_Click);
    connect(cmdView, &QPushButton::clicked, this, &PhotoBrowseDialog::cmdView_Click);
    connect(cmdClose, &QPushButton::clicked, this, &PhotoBrowseDialog::cmdClose_Click);
    connect(cmdAccept, &QPushButton::clicked, this, &PhotoBrowseDialog::cmdAccept_Click);
    return freButtons;
}

// Runs one piece of work on the browser and turns a failure into a message under the given
// heading. The exception ends here, so a caller that must know the outcome sets a variable inside
// the work, as cmdClose_Click does with putBack. The work runs at once, so it may capture locals
// by reference.
template <typename Work>
void PhotoBrowseDialog::guarded(const QString &head, Work work)
{
    try {
        work();
    } catch (const std::exception &failure) {
        // An Error brings its own formatted line; other standard exceptions get their what() text
        // with a prefix. The line is built even when there is no message service to show it.
        const Error *error = dynamic_cast<const Error *>(&failure);
        const QString line = error ? error->errorLine() : QStringLiteral("Error: ") + QString::fromLocal8Bit(failure.what());
        if (m_state.dialogs)
            m_state.dialogs->message(head + u'\r' + line, MsgButtons::Ok, MsgIcon::Critical);
    }
    // Also runs after a failure, so the labels show what the browser holds now, including whatever
    // the work changed before it stopped.
    showBrowserState();
}

// Sets the window up for the current plot and brings it to the front; false means that there was
// nothing to show or that the set-up failed. It can be called while the window is already open.
bool PhotoBrowseDialog::showForCurrentPlot()
{
    const bool opening = !isVisible();
    // Only a hidden window begins new choices. With the window already up, the ones being made
    // carry on.
    if (opening)
        m_browser.beginChoices();
    if (!setForm())
        return false;
    // The arrows move through the photos, not the book filter above them.
    if (opening)
        grdPhoto->setFocus();
    show();
    raise();
    activateWindow();
    return true;
}

void PhotoBrowseDialog::formActivate()
{
    // The flag holds back one set-up only: it is cleared here, so the next activation sets the
    // window up again.
    if (m_browser.mFromViewer) {
        m_browser.mFromViewer = false;
        return;
    }
    setForm();
}

// Loads the browser for the current plot and then brings the widgets into line with it: caption,
// book filter, radio buttons, list, values and preview, in that order. The list comes before the
// preview because the preview follows the current photo.
bool PhotoBrowseDialog::setForm()
{
    ApplyFlatLook(this);
    bool shown = false;
    try {
        shown = m_browser.SetForm();
    } catch (const std::exception &failure) {
        const Error *error = dynamic_cast<const Error *>(&failure);
        // The window goes away before the message, since it could only show the state from before
        // the failed set-up.
        hide();
        if (m_state.dialogs)
            m_state.dialogs->message(QStringLiteral("The photo series list cannot be shown:\r")
                                         + (error ? error->errorLine() : QString::fromLocal8Bit(failure.what())),
                                     MsgButtons::Ok, MsgIcon::Critical);
        return false;
    }
    if (!shown)
        return false;
    freSelect->show();
    cmdAccept->show();
    cmdClose->setText(QStringLiteral("Cancel"));
    // Clears the message of an earlier photo; the preview at the end may put up a new one.
    lblNoPic->hide();
    setWindowTitle(m_browser.caption());
    lblSelect->setVisible(!m_browser.singleBook());
    cboBook->setVisible(!m_browser.singleBook());
    {
        // Emptying and refilling the box changes its index several times, and none of these
        // changes is a choice of the user.
        const QSignalBlocker quiet(cboBook);
        cboBook->clear();
        cboBook->addItems(m_browser.bookEntries());
        // The first entry is preselected; with a single book the box is hidden and has no entry
        // selected.
        cboBook->setCurrentIndex(m_browser.singleBook() ? -1 : 0);
    }
    optWith0to3->setChecked(m_browser.depthsWith() == SourceGroup::Fine);
    optWith3Plus->setChecked(m_browser.depthsWith() == SourceGroup::Large);
    showList();
    showBrowserState();
    previewCurrentPhoto();
    return true;
}

// Copies the browser's state into the widgets and never the other way round, so it can be called
// after any change, and again without harm.
void PhotoBrowseDialog::showBrowserState()
{
    lblPL0to3->setText(m_browser.sourceCaption(SourceGroup::Fine));
    lblPL3Plus->setText(m_browser.sourceCaption(SourceGroup::Large));
    lblPLDuff->setText(m_browser.sourceCaption(SourceGroup::Depths));
    lblLive->setText(m_browser.sourceCaption(SourceGroup::Live));
    showSelectors();
    showPanel();
}

void PhotoBrowseDialog::showSelectors()
{
    const SelectorsView &view = m_browser.selectors();
    lblPlot->setText(view.plotCaption);
    lblDuff->setText(view.duff);
    lblFuelbed->setText(view.fuelbed);
    lblHerb->setText(view.herb);
    lblShrub->setText(view.shrub);
    for (int k = 1; k <= 7; ++k)
        lblLoad[k]->setText(view.load[k]);
    for (int k = 4; k <= 7; ++k) {
        // A value and its unit appear together, while the class caption has a flag of its own and
        // can stay without a value.
        lblLoad[k]->setVisible(view.loadVisible[k]);
        lblTpa[k]->setVisible(view.loadVisible[k]);
        lbl3plus[k]->setText(view.classCaption[k]);
        lbl3plus[k]->setVisible(view.classVisible[k]);
    }
}

void PhotoBrowseDialog::showPanel()
{
    // The tree owns its items: clear deletes the old ones, and each new one joins the list through
    // the parent given to its constructor.
    lstData->clear();
    for (const PanelRow &row : m_browser.panelRows()) {
        auto *item = new QTreeWidgetItem(lstData, {row.label, vb::toText(row.value)});
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    }
}

void PhotoBrowseDialog::showList()
{
    // Binding and refreshing can move the current row. The guard keeps grdPhoto_RowColChange from
    // taking that for a choice and moving the recordset.
    m_showingList = true;
    m_photoModel->bind(&m_browser.rsPhotoTmp, {QStringLiteral("BookLabel"), QStringLiteral("GroupLabel"),
                                              QStringLiteral("PhotoLabel")});
    m_photoModel->refresh();
    grdPhoto->setColumnWidth(0, 110);
    grdPhoto->setColumnWidth(1, 180);
    // Lowered before the next call, which raises and lowers the guard itself; it is a plain flag
    // and does not nest.
    m_showingList = false;
    showListPosition();
}

void PhotoBrowseDialog::showListPosition()
{
    m_showingList = true;
    Recordset &photos = m_browser.rsPhotoTmp;
    if (m_browser.hasCurrentPhoto()) {
        // Keeps the user's column while the row changes. Without a current cell the column is -1,
        // and the maximum makes it 0.
        const int column = std::max(grdPhoto->currentIndex().column(), 0);
        const QModelIndex index = m_photoModel->index(photos.position(), column);
        grdPhoto->setCurrentIndex(index);
        grdPhoto->scrollTo(index);
    } else {
        grdPhoto->clearSelection();
        grdPhoto->setCurrentIndex(QModelIndex());
    }
    m_showingList = false;
}

// Brings the picture and the values up to date after code has moved the list. The list guard
// suppresses the row handler in that case, so the callers have to ask for the preview themselves.
void PhotoBrowseDialog::previewCurrentPhoto()
{
    const HandlerScope scope(*this);
    // The preview follows the list when code moves it too, but a list left without a
    // selected photo keeps what it showed.
    if (m_browser.hasCurrentPhoto())
        SyncBrowse(m_state, m_session, m_browser.rsPhotoTmp, *this);
    showBrowserState();
}

void PhotoBrowseDialog::cboBook_Click(int entry)
{
    const HandlerScope scope(*this);
    // The filter is hidden for a single book, and there is no other book to choose.
    if (m_browser.singleBook())
        return;
    guarded(QStringLiteral("The photos of this book cannot be listed:"), [&] { m_browser.chooseBook(entry); });
    // Done whether or not the book could be chosen: after a failure the list shows the photos the
    // browser still holds.
    showList();
    previewCurrentPhoto();
}

void PhotoBrowseDialog::grdPhoto_HeadClick(int column)
{
    const HandlerScope scope(*this);
    m_browser.sortByColumn(column);
    // Sorting rearranges the records under the model, so the rows are read again before the
    // current photo is looked up by its new position.
    m_photoModel->refresh();
    showListPosition();
    previewCurrentPhoto();
}

// Follows the user to another photo: the row becomes the position in the recordset, then picture
// and values are brought in line with that record.
void PhotoBrowseDialog::grdPhoto_RowColChange()
{
    const HandlerScope scope(*this);
    if (m_showingList)
        return;
    const QModelIndex current = grdPhoto->currentIndex();
    // There is no current cell while the list is empty or being reset, and so no record to move
    // to.
    if (!current.isValid())
        return;
    // This has to come first, because the calls below work on the record at the recordset's
    // cursor.
    m_browser.rsPhotoTmp.setPosition(current.row());
    SyncBrowse(m_state, m_session, m_browser.rsPhotoTmp, *this);
    showBrowserState();
}

void PhotoBrowseDialog::chkPreview_Click()
{
    const HandlerScope scope(*this);
    PreviewTicked(m_state, m_session, m_browser.rsPhotoTmp, *this);
    showBrowserState();
}

void PhotoBrowseDialog::picPreview_Click()
{
    // While the message covers the picture there is no image to enlarge, so the click lists the
    // folders that were searched instead.
    if (lblNoPic->isVisible()) {
        if (m_state.dialogs)
            m_state.dialogs->message(SearchedPathsMessage(m_session), MsgButtons::Ok, MsgIcon::Information);
        return;
    }
    cmdView_Click();
}

void PhotoBrowseDialog::cmdGo_Click(SourceGroup group)
{
    const HandlerScope scope(*this);
    // Takes away the highlight but leaves the current cell, so the row handler does not run. If
    // the source photo is not in the list, no row stays marked as if it were the one.
    grdPhoto->clearSelection();
    bool moved = false;
    guarded(QStringLiteral("The source photo cannot be looked up:"), [&] { moved = m_browser.FindSource(group); });
    if (moved) {
        // FindSource moves the recordset's cursor only; the grid and the preview are brought after
        // it here.
        showListPosition();
        previewCurrentPhoto();
    }
}

void PhotoBrowseDialog::cmdSelect_Click(LoadingSelector selector)
{
    guarded(QStringLiteral("The photo values cannot be written into the plot:"),
            [&] { m_browser.SetLoadings(selector); });
}

void PhotoBrowseDialog::optWith_Click(SourceGroup group)
{
    const HandlerScope scope(*this);
    guarded(QStringLiteral("The depths cannot be written into the plot:"), [&] { m_browser.chooseDepthsWith(group); });
    // Takes the row from the recordset again, wherever the call above has left its cursor.
    showListPosition();
    previewCurrentPhoto();
}

void PhotoBrowseDialog::cmdSelectAll_Click()
{
    guarded(QStringLiteral("The photo values cannot be written into the plot:"), [&] { m_browser.selectAll(); });
}

void PhotoBrowseDialog::cmdReset_Click()
{
    guarded(QStringLiteral("The plot's values cannot be written back:"), [&] { m_browser.ReSetLoadings(); });
}

// Opens the current photo and its data plate in a modal viewer and returns when that is closed.
// The image paths are gathered first, since the viewer gets them in its constructor.
void PhotoBrowseDialog::cmdView_Click()
{
    const HandlerScope scope(*this);
    if (!m_browser.hasCurrentPhoto()) {
        if (m_state.dialogs)
            m_state.dialogs->message(QStringLiteral("Can't find this photo in current selection. Please select all books."),
                                     MsgButtons::Ok, MsgIcon::Exclamation);
        return;
    }
    // Tells formActivate to leave the window alone when the viewer closes. event() lowers the flag
    // again when it recognises the return from a modal window.
    m_browser.mFromViewer = true;
    const Recordset &photo = m_browser.rsPhotoTmp;
    const QString book = vb::toText(photo.value(QStringLiteral("BookLabel")));
    // Set before the paths are gathered, because ViewerImageCandidates is given this session.
    if (book == QLatin1String("Demo"))
        m_session.gPhotoSource = PhotoSource::PhotoFoundInPhotoDir;
    yield();
    const QStringList dataPaths =
        ViewerImageCandidates(m_state, m_session, book, vb::toText(photo.value(QStringLiteral("DataPic"))));
    const QStringList photoPaths =
        ViewerImageCandidates(m_state, m_session, book, vb::toText(photo.value(QStringLiteral("PhotoPic"))));
    // The wait pointer covers the construction of the viewer only. Left on during exec, it would
    // stay over a window that waits for the user.
    setBusy(true);
    // The photo paths come first and the data plate paths second. Both are string lists, so the
    // compiler would not notice a swap.
    PhotoViewer viewer(m_state, photoPaths, dataPaths, this);
    setBusy(false);
    viewer.exec();
}

bool PhotoBrowseDialog::cmdClose_Click()
{
    bool putBack = false;
    guarded(QStringLiteral("The plot's values cannot be put back:"), [&] {
        m_browser.cancel();
        // Reached only when cancel came back without an exception, so putBack tells the two
        // outcomes apart after guarded has dealt with the failure.
        putBack = true;
    });
    if (putBack)
        hideAndReturnToMainWindow();
    return putBack;
}

bool PhotoBrowseDialog::cmdAccept_Click()
{
    bool accepted = false;
    // There are two ways to stay open: accept returns false, or it throws and accepted keeps its
    // first value.
    guarded(QStringLiteral("The photo choices cannot be written into the plot:"), [&] { accepted = m_browser.accept(); });
    if (accepted)
        hideAndReturnToMainWindow();
    return accepted;
}

// Hides the window without destroying it and hands the focus back to its parent. Without a parent
// it only hides.
void PhotoBrowseDialog::hideAndReturnToMainWindow()
{
    hide();
    if (QWidget *main = parentWidget()) {
        main->setEnabled(true);
        main->activateWindow();
        main->setFocus();
    }
}

// Escape ends up here. The base class is not called, so the plot's values are put back before the
// window hides, just as with the Cancel button.
void PhotoBrowseDialog::reject()
{
    cmdClose_Click();
}

void PhotoBrowseDialog::closeEvent(QCloseEvent *event)
{
    // Closing hides, like Cancel; the dialog stays loaded. Accepting the close lets the
    // program end while the dialog is shown.
    cmdClose_Click();
    event->accept();
}

bool PhotoBrowseDialog::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate && isVisible()) {
        // A return from a modal window of this dialog (a message, the folder warning, the
        // viewer) or from another program keeps the dialog as it is; a return from
        // another window of the program sets it up for the plot current there.
        const ActivationHistory::Entry before = ActivationHistory::instance().before(this);
        // Coming from the main window, neither test holds and the dialog is set up anew. Coming
        // from a message box, modal is true; coming from another program, the window before is
        // this dialog itself; both keep the current state and drop a pending mFromViewer. While a
        // handler runs, the set-up waits, so that the list is not rebuilt under it.
        if (before.modal || before.window == this)
            m_browser.mFromViewer = false;
        else if (m_handlerDepth > 0)
            m_setUpDeferred = true;
        else
            formActivate();
    }
    return QDialog::event(event);
}

bool PhotoBrowseDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == lblPlot) {
            // A click on the plot caption has the browser work out the panel rows again; the next
            // call puts them on the screen.
            m_browser.RefreshGridArray();
            showBrowserState();
            return true;
        }
        // The message label lies over the picture and gets its own clicks, so both are watched.
        // Returning true stops the event here, and a click on the message does not go on to the
        // picture and count twice.
        if (watched == picPreviewPhoto || watched == lblNoPic) {
            picPreview_Click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void PhotoBrowseDialog::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // Keeps 20 pixels free at the sides and a third of the height above and below. In the 372 by
    // 248 frame, 248 / 3 gives 82, so the message lies at 20, 82 and measures 332 by 84.
    lblNoPic->setGeometry(picPreviewPhoto->rect().adjusted(20, PreviewHeight / 3, -20, -PreviewHeight / 3));
}

bool PhotoBrowseDialog::previewTicked() const
{
    return chkPreview->isChecked();
}

void PhotoBrowseDialog::clearPicture()
{
    // The stored image and the one on the screen are emptied together, so that neither outlives
    // the other.
    m_picture = QImage();
    picPreviewPhoto->clear();
}

void PhotoBrowseDialog::setPicture(const QImage &image)
{
    // The image is kept at its full size; only the copy on the screen is scaled.
    m_picture = image;
    // The preview stretches the picture to its frame.
    picPreviewPhoto->setPixmap(QPixmap::fromImage(
        image.scaled(picPreviewPhoto->contentsRect().size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
}

void PhotoBrowseDialog::showLabel(const QString &text)
{
    // Message texts here separate their lines with carriage returns, so these are turned into line
    // feeds for the label.
    lblNoPic->setText(lines(text));
    lblNoPic->setGeometry(picPreviewPhoto->rect().adjusted(20, PreviewHeight / 3, -20, -PreviewHeight / 3));
    lblNoPic->show();
    lblNoPic->raise();
}

void PhotoBrowseDialog::hideLabel()
{
    lblNoPic->hide();
}

void PhotoBrowseDialog::setBusy(bool busy)
{
    m_waitCursor.set(busy);
}

void PhotoBrowseDialog::yield()
{
    // Paints the label and the pointer; the user's input waits for the image.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

PhotoDirChoice PhotoBrowseDialog::askAboutPhotoFolder()
{
    // The pointer goes back to normal before the question, since the user has to answer it. It is
    // not set to busy again afterwards; that is left to the caller.
    setBusy(false);
    PhotoFolderWarning warning(m_state.gPhotoDir, this);
    warning.exec();
    // Read while the warning still exists, after exec has returned.
    return warning.choice();
}

// Renews the rows inside the browser only. The handlers call showBrowserState after SyncBrowse or
// PreviewTicked, and that puts them into the panel.
void PhotoBrowseDialog::refreshPanel()
{
    m_browser.RefreshGridArray();
}

}
