#pragma once
#include "ReportChecks.h"
#include "StoredInventory.h"

#include <QMap>
#include <QSet>

namespace seq {

// Where the numbers of a report come from, each read by the check itself.
struct ReportSources {
    // What the report was printed from at that moment: the working copy after the command's
    // save and calculation (loading reports), or the file the command has just saved
    // (input-data report). Named in findings as sourceName.
    const StoredInventory *printedFrom = nullptr;
    QString sourceName;
    // The program's calculation run afresh on a copy of the saved file; none for the
    // input-data report, which prints no result.
    const StoredInventory *calculated = nullptr;
    const InventoryRecord *record = nullptr;
    const QMap<QString, PhotoValues> *photos = nullptr;
};

// Every number a report prints, in its printed format (fixed decimals, C locale, compared at
// the printed precision; a value entered prints as stored; a statistic without a deviation
// prints blank), against the file it was printed from and against a fresh calculation:
// plot loadings by class and their totals, area means, S.D., S.E. and percent error, the
// needle and total lines, the species and piece-count tables, the parameters' numbers, and
// the photo labels (`report-numbers`). The inputs a report prints (plot values, pieces,
// transect lengths) against the record of what was entered, where it knows them, and the
// photo labels' "*" (`report-inputs`, `report-photo-labels`).
QList<Finding> CheckReportNumbers(ReportKind kind, const ReportText &report, const ReportSources &sources,
                                  const QSet<QString> &known);

}
