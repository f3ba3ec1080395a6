#pragma once
#include "PrintedCells.h"
#include "StoredInventory.h"

#include <QMap>
#include <QSet>

namespace seq {

// The input-data report's plot data and pieces against the file it was printed from: every
// plot's values as stored, every piece row with a species, lengths when the log lengths are
// on, and "No 3 inch plus material" exactly when there is none.
void CheckInputDataTables(Findings &found, const ReportText &report, const StoredInventory &file, const QString &source);

// The inputs a report prints against the record of what was entered and accepted, for the
// plots it knows for sure: plot values and pieces (input-data report), herb and shrub
// (loading reports), a photo plot's values and the "*" of its label (`report-inputs`,
// `report-photo-labels`).
QList<Finding> CheckPrintedInputs(ReportKind kind, const QString &reportName, const ReportText &report,
                                  const InventoryRecord &record, bool logLengths,
                                  const QMap<QString, PhotoValues> *photos, const QSet<QString> &known);

}
