/*
 * Shows a floating species list over a grid cell and emits the entry the user picks. The list
 * widget is either handed in through useList or created on the first showOver; entries that arrive
 * before then wait in m_pending. Both kinds go through attach, which hides the list, watches its
 * events and connects its item signals. A pick, Escape or loss of focus hides the list again.
 */
#include "mainwin/SpeciesPickList.h"
#include "mainwin/GridColumns.h"

#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTreeWidget>

namespace brn {

namespace {
constexpr double ListHeightTwips = 2310;
constexpr double ExtraWidthTwips = 300;
}

SpeciesPickList::SpeciesPickList(QObject *parent) : QObject(parent) {}

// The filter goes first, so that deleting the list sends no events back into this half-destroyed
// object. An own list is also a child of the window, which may have deleted it already; the
// QPointer is then null and nothing is deleted twice.
SpeciesPickList::~SpeciesPickList()
{
    m_listFilter.release();
    if (m_owned && m_list)
        delete m_list.data();
}

void SpeciesPickList::useList(QTreeWidget *list)
{
    if (list == m_list)
        return;
    m_listFilter.release();
    if (m_owned && m_list)
        delete m_list.data();
    m_owned = false;
    attach(list);
}

// At 96 dpi the margin of 300 twips is 20 pixels, so a first column of 180 gives a width of 200.
int SpeciesPickList::listWidth(const QTreeWidget *list)
{
    const double dpi = list->logicalDpiX() > 0 ? list->logicalDpiX() : 96.0;
    return list->columnWidth(0) + TwipsToPixels(ExtraWidthTwips, dpi);
}

void SpeciesPickList::attach(QTreeWidget *list)
{
    m_listFilter.release();
    m_list = list;
    if (!list)
        return;
    list->hide();
    m_listFilter.watch(list, this);
    connect(list, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) { onItem(item); });
    connect(list, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *item) { onItem(item); });
}

void SpeciesPickList::fill(const QVector<SpeciesPickEntry> &entries)
{
    if (!m_list) {
        m_pending = entries;   // filled when the list is made
        m_hasPending = true;
        return;
    }
    if (!m_owned)
        return;
    m_list->clear();
    for (const SpeciesPickEntry &e : entries)
        m_list->addTopLevelItem(new QTreeWidgetItem(QStringList{e.text, e.code}));
    m_list->resizeColumnToContents(0);
    m_list->resizeColumnToContents(1);
}

void SpeciesPickList::ensureList(QWidget *host)
{
    if (m_list)
        return;
    auto *list = new QTreeWidget(host->window());
    list->setColumnCount(2);
    list->setHeaderLabels({QStringLiteral("Species"), QStringLiteral("Code")});
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    // Set before fill, which leaves any list alone that is not owned.
    m_owned = true;
    attach(list);
    if (m_hasPending) {
        fill(m_pending);
        m_pending.clear();
        m_hasPending = false;
    }
}

void SpeciesPickList::showOver(QWidget *host, const QRect &cell)
{
    ensureList(host);
    QWidget *window = m_list->parentWidget() ? m_list->parentWidget() : host->window();
    const double dpi = host->logicalDpiY() > 0 ? host->logicalDpiY() : 96.0;
    const int height = TwipsToPixels(ListHeightTwips, dpi);
    const int width = listWidth(m_list);
    const QPoint bottomLeft = host->mapTo(window, cell.bottomLeft());
    // Opens upwards over the row, kept inside the window.
    const int top = std::max(0, bottomLeft.y() - height);
    // In a window 800 wide, a list of 200 for a cell at 700 moves left to 600. The inner max keeps
    // the upper bound from going below 0 when the window is narrower than the list.
    const int left = std::clamp(bottomLeft.x(), 0, std::max(0, window->width() - width));
    m_list->setGeometry(left, top, width, height);
    m_list->clearSelection();
    m_list->show();
    m_list->raise();
    // Focus is needed for closing: without it the list would get neither the FocusOut nor the
    // Escape key that hide it.
    m_list->setFocus(Qt::PopupFocusReason);
}

void SpeciesPickList::hide()
{
    if (m_list)
        m_list->hide();
}

bool SpeciesPickList::isShown() const
{
    return m_list && m_list->isVisible();
}

// One click or double click can raise both itemClicked and itemActivated. The first call hides the
// list, so the second stops at the isHidden test and chosen is emitted once.
void SpeciesPickList::onItem(QTreeWidgetItem *item)
{
    if (!item || !m_list || m_list->isHidden())
        return;
    const SpeciesPickEntry entry{item->text(0), item->text(1)};
    m_list->hide();
    emit chosen(entry);
}

bool SpeciesPickList::eventFilter(QObject *watched, QEvent *event)
{
    // The event type first: the list is compared by address only.
    const QEvent::Type type = event->type();
    if ((type == QEvent::FocusOut || type == QEvent::KeyPress) && m_list && watched == m_listFilter.watched()) {
        if (type == QEvent::FocusOut) {
            // A click inside the list (its header or scroll bar) keeps it open.
            QWidget *focus = m_list->window()->focusWidget();
            if (!focus || !m_list->isAncestorOf(focus))
                m_list->hide();
        } else if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
            m_list->hide();
            // Escape is consumed here, so it closes the list without also reaching the window
            // behind it.
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

}
