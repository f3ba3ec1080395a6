// The window's arrangement per inventory kind and the log-lengths switch.
#include "mainwin/MainWindow.h"
#include "mainwin/GridColumnProxy.h"
#include "mainwin/LayoutForInventoryType.h"
#include "mainwin/PieceGridController.h"

#include "inventory/AppState.h"
#include "inventory/SystemHelpers.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

namespace brn {

namespace {

// Gives the pixel height for a header of the given number of text lines: line spacing times lines,
// plus 8 pixels of padding. With a line spacing of 15, two lines give 15 * 2 + 8 = 38.
int headerHeight(QTableView *view, int lines)
{
    return view->fontMetrics().lineSpacing() * lines + 8;
}

}

// Works out an InventoryLayout for the open kind, then copies it field by field onto the controls.
// The controls are used without null checks, so the build methods must have run first.
void MainWindow::setUpForInventoryType()
{
    updatePercentLeft();

    const bool planar = m_state.gInventoryType == InventoryKind::PlanarIntercept;
    InventoryLayout layout;
    if (planar) {
        layout = LayoutForInventoryType(InventoryKind::PlanarIntercept);
    } else {
        // Reading the record fails the layout when no inventory is open, as callers expect.
        Recordset &area = m_state.gRsInventoryArea;
        // The other kinds also need the inventory's type and its three class breaks, which are
        // read from the area record.
        layout = LayoutForInventoryType(m_state.gInventoryType, area.value(QStringLiteral("InventoryType")),
                                        area.value(QStringLiteral("Lrgebrk1")), area.value(QStringLiteral("Lrgebrk2")),
                                        area.value(QStringLiteral("Lrgebrk3")));
    }

    SetNeedsCalc(m_state);
    m_state.gLargeClassCount = layout.largeClassCount;
    tabMain->setCurrentIndex(0);
    tabResults->setCurrentIndex(0);
    // An unset optional leaves the tab as the last layout had it. Index 3 is the piece count page,
    // so it depends on the page order in buildResultsTab.
    if (layout.pieceCountTabEnabled)
        tabResults->setTabEnabled(3, *layout.pieceCountTabEnabled);

    lblFileType->setText(layout.fileTypeCaption);
    freBreaks->setVisible(layout.breaksShown);
    freTransects->setVisible(layout.transectsShown);
    cmdCopy->setVisible(true);
    cmdAddMaterial->setVisible(layout.pieceGridShown);
    cmdDeleteMaterial->setVisible(layout.pieceGridShown);
    eleBot->setVisible(layout.pieceGridShown);
    chk3PlusLens->setVisible(layout.threePlusLensShown);
    lblAgeClass->setVisible(layout.ageClassShown);
    cboAgeClass->setVisible(layout.ageClassShown);
    lblFoilage->setVisible(true);
    cboNeedles->setVisible(true);
    txtAcres[0]->setVisible(true);
    lblAcres[0]->setVisible(true);
    txtAcres[1]->setVisible(false);
    lblAcres[1]->setVisible(false);

    if (planar)
        mnuImport->setText(QStringLiteral("Import"));
    mnuImport->setVisible(layout.importShown);
    Mnu2->setVisible(layout.importShown);
    mnuInputs->setEnabled(layout.inputsEnabled);
    mnuLoadingText->setEnabled(layout.loadingTextEnabled);
    mnuPhoto->setEnabled(layout.photoReportEnabled);
    // With no fixed answer from the layout, the log-lengths check box decides for planar
    // intercept, and for other kinds the action keeps its state.
    if (layout.pieceCountGraphsEnabled)
        mnuPCGraphs->setEnabled(*layout.pieceCountGraphsEnabled);
    else
        followLogLengthsChoice();

    // Plot grid: title, header lines, columns by field.
    grdPlotCaption->setText(layout.plotGridCaption);
    grdPlot->horizontalHeader()->setFixedHeight(headerHeight(grdPlot, layout.headLines));
    auto *proxy = qobject_cast<GridColumnProxy *>(grdPlot->model());
    QAbstractItemModel *model = grdPlot->model();
    for (const ColumnLayout &column : layout.plotColumns) {
        // The proxy knows where a field stands in the view; without one, the position in the
        // column list is used. A negative index means the grid lacks the field, so it is skipped.
        const int index = proxy ? proxy->columnOfField(column.field) : ColumnOfField(PlotGridColumns(), column.field);
        if (index < 0)
            continue;
        grdPlot->setColumnHidden(index, !column.visible);
        if (column.header && model)
            model->setHeaderData(index, Qt::Horizontal, *column.header);
    }
    repaintNow();
}

// Does nothing for other inventory kinds, so a value set by setUpForInventoryType is not
// overwritten.
void MainWindow::followLogLengthsChoice()
{
    if (m_state.gInventoryType == InventoryKind::PlanarIntercept)
        mnuPCGraphs->setEnabled(chk3PlusLens->checkState() == Qt::Checked);
}

void MainWindow::chk3PlusLens_Click()
{
    SetNeedsCalc(m_state);
    // The current cell is remembered before setLogLengths and put back afterwards, provided its
    // row still exists.
    const QModelIndex current = grdMaterial->currentIndex();
    const bool checked = chk3PlusLens->checkState() == Qt::Checked;
    followLogLengthsChoice();

    m_pieceGrid->setLogLengths(checked);
    grdMaterial->viewport()->update();
    if (current.isValid() && current.row() < grdMaterial->model()->rowCount())
        grdMaterial->setCurrentIndex(current);
}

}
