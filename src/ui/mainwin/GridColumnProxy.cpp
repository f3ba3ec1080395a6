/*
 * Overlays column descriptions on a source model, leaving rows, indexes and stored values to the
 * source. Reads fetch the source's answer and then rework it by role, while captions, locks and
 * back colours live here and never reach the source. The descriptions and the back colours are
 * parallel lists indexed by column, and a column past their end shows the source's own data. The
 * free functions at the end size a view's columns from the same descriptions, widening them for
 * the font and for masked digits.
 */
#include "mainwin/GridColumnProxy.h"

#include <QColor>
#include <QFontMetrics>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QHeaderView>
#include <QTableView>
#include <algorithm>

namespace brn {

// The colours are counted from m_columns, as the parameter has been moved from by then; this needs
// m_columns to be declared before m_backgrounds.
GridColumnProxy::GridColumnProxy(GridColumns columns, QObject *parent)
    : QIdentityProxyModel(parent), m_columns(std::move(columns)), m_backgrounds(m_columns.size())
{
}

// No signal is sent: flags() reads the lock afresh each time the view asks. A column out of range
// is ignored.
void GridColumnProxy::setColumnLocked(int column, bool locked)
{
    if (column < 0 || column >= m_columns.size())
        return;
    m_columns[column].locked = locked;
}

void GridColumnProxy::setColumnBackground(int column, const QColor &colour)
{
    if (column < 0 || column >= m_backgrounds.size() || m_backgrounds[column] == colour)
        return;
    m_backgrounds[column] = colour;
    // With no rows there is no valid index to name in the signal, and nothing to repaint.
    if (rowCount() > 0)
        emit dataChanged(index(0, column), index(rowCount() - 1, column), {Qt::BackgroundRole});
}

QVariant GridColumnProxy::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.column() >= m_columns.size())
        return QIdentityProxyModel::data(index, role);
    const GridColumn &column = m_columns[index.column()];
    switch (role) {
    case Qt::DisplayRole:
        // Only the displayed text is formatted; the edit role falls to the default branch and
        // gives the source's value as it is.
        return FormatGridValue(QIdentityProxyModel::data(index, Qt::DisplayRole), column.numberFormat);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::Alignment((column.alignRight ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter));
    case Qt::BackgroundRole:
        // A valid column colour hides any colour the source gives its single cells; an invalid one
        // lets them show.
        if (m_backgrounds[index.column()].isValid())
            return m_backgrounds[index.column()];
        return QIdentityProxyModel::data(index, role);
    default:
        return QIdentityProxyModel::data(index, role);
    }
}

QVariant GridColumnProxy::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && section >= 0 && section < m_columns.size()) {
        if (role == Qt::DisplayRole)
            return m_columns[section].caption;
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(Qt::Alignment(
                (m_columns[section].headCentred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter));
    }
    return QIdentityProxyModel::headerData(section, orientation, role);
}

bool GridColumnProxy::setHeaderData(int section, Qt::Orientation orientation, const QVariant &value, int role)
{
    // Both roles are taken because the default here is EditRole while headerData answers for
    // DisplayRole; either one changes the same caption.
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.size()
        || (role != Qt::EditRole && role != Qt::DisplayRole))
        return false;
    m_columns[section].caption = value.toString();
    emit headerDataChanged(orientation, section, section);
    return true;
}

Qt::ItemFlags GridColumnProxy::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QIdentityProxyModel::flags(index);
    // A locked column, or one bound to no field, loses only editing: its cells can still be
    // selected and become current.
    if (index.isValid() && index.column() < m_columns.size()
        && (m_columns[index.column()].locked || m_columns[index.column()].dataField.isEmpty()))
        f &= ~Qt::ItemIsEditable;
    // The gate is asked on each call, so a change in its answer needs no update here.
    if (index.isValid() && !columnPasses(index.column()))
        f &= ~(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
    return f;
}

void ApplyColumnWidths(QTableView *view, const GridColumns &columns)
{
    // The widths were chosen for a font about 5 pixels a character wide; wider fonts
    // widen the columns alike, so headers and numbers still fit.
    const double dpi = view->logicalDpiX();
    // Dividing by 5.0 keeps the fraction: an average width of 7 gives 1.4, so 100 pixels become
    // 140. The floor of 1.0 keeps a narrow font from shrinking the columns.
    const double scale = std::max(1.0, view->horizontalHeader()->fontMetrics().averageCharWidth() / 5.0);
    for (int i = 0; i < columns.size(); ++i) {
        view->setColumnHidden(i, !columns[i].visible);
        // Without a described width the view keeps its own, and the mask's minimum is not applied
        // either; visibility has already been set.
        if (columns[i].widthTwips <= 0)
            continue;
        int width = int(TwipsToPixels(columns[i].widthTwips, dpi) * scale);
        // Plot 10000 reads "10000", not "10…".
        if (!columns[i].editMask.isEmpty())
            width = std::max(width, DigitsWidth(view, int(columns[i].editMask.size())));
        view->setColumnWidth(i, width);
    }
}

int DigitsWidth(const QTableView *view, int digits)
{
    const QFontMetrics metrics(view->font());
    // Digits may differ in width in a proportional font, so the widest stands for all of them and
    // any number of that length fits.
    QChar widest = u'0';
    for (char16_t d = u'1'; d <= u'9'; ++d)
        if (metrics.horizontalAdvance(QChar(d)) > metrics.horizontalAdvance(widest))
            widest = QChar(d);
    // The cell's text margins as the style lays them out, and the grid line.
    QStyleOptionViewItem option;
    option.initFrom(view);
    option.font = view->font();
    option.fontMetrics = metrics;
    // The style counts the text only when this feature is set; without it the size would leave the
    // digits out.
    option.features = QStyleOptionViewItem::HasDisplay;
    option.displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
    option.text = QString(digits, widest);
    const QSize size = view->style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), view);
    // The grid line takes one pixel of the column's own width, so it is added only while the grid
    // is drawn.
    return size.width() + (view->showGrid() ? 1 : 0);
}

}
