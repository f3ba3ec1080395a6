#pragma once
#include "mainwin/GridCellRules.h"
#include "mainwin/GridColumns.h"
#include "support/ScopedEventFilter.h"

#include <QHash>
#include <QObject>

class QModelIndex;
class QTableView;
class QTreeWidget;

namespace brn {

struct AppState;
class Error;
class GridColumnProxy;
class GridDelegate;
class RecordsetModel;
class SpeciesPickList;
struct SpeciesPickEntry;

// The 3.1+ piece grid grdMaterial: shows the current plot's pieces (gRsMaterial3Plus),
// adds and deletes rows, takes species only from its pick list (and asks for one before
// anything else of a row), refuses diameters below 4 inches, shows the lengths only while
// log lengths are entered, and takes no right-button press.
class PieceGridController : public QObject {
    Q_OBJECT
public:
    PieceGridController(AppState &state, QTableView *grdMaterial, QObject *parent = nullptr);
    ~PieceGridController() override;

    // The log-lengths switch: shows the length columns in light yellow with the diameters
    // white, or hides them and turns every other column white.
    void setLogLengths(bool shown);
    // Uses the window's species list (which the window fills) as the pick list; without
    // one the controller keeps its own, filled from gRsSpecies whenever it opens.
    void setSpeciesList(QTreeWidget *lstSpecies);
    void fillSpeciesList();
    // Opens the pick list over the current row (the species cell button does this).
    void showSpeciesList();
    SpeciesPickList *speciesList() const { return m_pickList; }

    // Stores the cell being edited.
    void commitEdits();
    int columnOfField(const QString &field) const;

    RecordsetModel *model() const { return m_model; }
    GridColumnProxy *columnModel() const { return m_proxy; }
    QTableView *view() const { return m_view; }
    GridDelegate *delegate() const { return m_delegate; }

public slots:
    void addRow();
    void deleteRow();
    // SyncGrids: the current plot's pieces, read again and bound to the grid.
    void sync();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void bindPieces();
    void onModelReset();
    void chooseSpecies(const SpeciesPickEntry &entry);
    bool beforeEdit(const QModelIndex &index);
    void editEnded(const QModelIndex &index);
    void commitText(const QModelIndex &index, const QString &text);
    KeyRule keyRule(const QModelIndex &index) const;
    QString tip(const QModelIndex &index) const;
    bool logLengthsChecked() const;
    void reportFailure(const QString &head, const Error &error);
    QString fieldOf(int column) const;

    AppState &m_state;
    QTableView *m_view;
    RecordsetModel *m_model = nullptr;
    GridColumnProxy *m_proxy = nullptr;
    GridDelegate *m_delegate;
    SpeciesPickList *m_pickList;
    GridColumns m_columns;
    TableKeyRules m_keyRules{QStringLiteral("Material3Plus")};
    int m_speciesFirstRow = -1;   // a row edited without species: its species cell is next
    // Declared last: removed first, before anything the filter reads goes.
    ScopedEventFilter m_viewFilter;
    ScopedEventFilter m_viewportFilter;
};

}
