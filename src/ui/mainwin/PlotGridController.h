#pragma once
#include "mainwin/GridCellRules.h"
#include "mainwin/GridColumns.h"
#include "support/ScopedEventFilter.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <array>

class QModelIndex;
class QTableView;

namespace brn {

struct AppState;
class Error;
class GridColumnProxy;
class GridDelegate;
class PieceGridController;
class Recordset;
class RecordsetModel;

// The plot grid grdPlot: binds it to the plot rows (gRsPlot), runs Add, Duplicate, Sort and
// Delete Plot, and applies the grid's rules: what a typed key or value may be, the move of
// the piece grid to the current plot, the hand-edit mark of photo-series plots, the photo
// dialog from the book and photo cells, and Tab from the shrub column to the piece grid.
class PlotGridController : public QObject {
    Q_OBJECT
public:
    PlotGridController(AppState &state, QTableView *grdPlot, QObject *parent = nullptr);
    ~PlotGridController() override;

    // Binds the grid to the plot rows (what MainWindowServices::bindPlotGrid asks for).
    void bind(Recordset *plots);
    // The piece grid that Add Plot fills and that follows the current plot; without one the
    // controller asks the main window to SyncGrids.
    void setPieceGrid(PieceGridController *pieces);
    // Stores the cell being edited.
    void commitEdits();
    // Puts the grid's cursor on gRsPlot's current row (after code moved the recordset).
    void showCurrentPlot();

    // For the layout per inventory type: a column's header ('\r' or '\n' between lines) and
    // whether it shows, by bound field (any case).
    void setColumnCaption(const QString &field, const QString &caption);
    void setColumnVisible(const QString &field, bool visible);
    int columnOfField(const QString &field) const;
    // The column gate: whether a cell of this column may become current in the open
    // inventory's kind.
    bool columnPasses(int column) const;
    bool hasCurrentPlot() const;

    RecordsetModel *model() const { return m_model; }
    GridColumnProxy *columnModel() const { return m_proxy; }
    QTableView *view() const { return m_view; }
    GridDelegate *delegate() const { return m_delegate; }

public slots:
    void addPlot();
    void duplicatePlot();
    void sortPlots();
    void deletePlot();

signals:
    // Delete Plot is enabled whenever there is a current plot: after every binding (New,
    // Open, import), Add, Duplicate, Sort and Delete.
    void deletePlotEnabled(bool enabled);
    // Photo series: a book or photo cell button (which first makes its plot current) or a
    // double click asks for the photo dialog on the current plot.
    void photoDialogRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void appendPlotWithPieces();
    // Scrolls the current row fully into view once the grid knows all its rows.
    void showCurrentRowWhole();
    void onCurrentChanged(const QModelIndex &current, const QModelIndex &previous);
    bool beforeEdit(const QModelIndex &index);
    void commitText(const QModelIndex &index, const QString &text);
    KeyRule keyRule(const QModelIndex &index) const;
    bool leavesOnTab(const QModelIndex &index) const;
    void moveToPieceGrid();
    void syncPieces();
    void reportFailure(const QString &head, const Error &error);
    void onModelReset();
    bool planarIntercept() const;
    int cursorColumn() const;
    QString fieldOf(int column) const;

    AppState &m_state;
    QTableView *m_view;
    RecordsetModel *m_model = nullptr;
    GridColumnProxy *m_proxy = nullptr;
    GridDelegate *m_delegate;
    QPointer<PieceGridController> m_pieces;
    GridColumns m_columns;
    std::array<QVector<bool>, 2> m_gates;   // planar intercept, other kinds
    TableKeyRules m_keyRules{QStringLiteral("Plot")};
    bool m_following = false;
    // Declared last: removed first, before anything the filter reads goes.
    ScopedEventFilter m_viewFilter;
    ScopedEventFilter m_viewportFilter;
};

}
