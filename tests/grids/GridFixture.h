#pragma once
#include "support/TestProgramFolder.h"

#include "mainwin/GridCellRules.h"
#include "mainwin/GridColumns.h"

#include <QVariant>

// A fresh inventory of one kind in a private program folder, with helpers that write plots
// and pieces straight into the working copy.
class GridFixture : public TestProgramFolder {
public:
    explicit GridFixture(brn::InventoryKind kind = brn::InventoryKind::PlanarIntercept);

    // Inserts a plot and returns its ID; gRsPlot is read again and stays on its first row.
    qint64 addPlot(const QVariant &plotNumber);
    // Inserts a piece row for a plot with its first diameter.
    qint64 addPiece(qint64 plotId, double dia1, const QVariant &species = QStringLiteral("Rotten  "));
    // Moves gRsPlot to the plot with this ID.
    void selectPlot(qint64 plotId);

    int pieceCount(qint64 plotId) const;
    QVariant plotField(qint64 plotId, const QString &field) const;
    QVariant pieceField(qint64 pieceId, const QString &field) const;
    int plotCount() const;
    // What a cell of this grid column takes in this inventory: its field's stored type in
    // table, the column's mask and width.
    brn::CellKind cellKind(const brn::GridColumns &columns, const QString &table, const QString &field) const;
};
