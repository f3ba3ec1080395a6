#pragma once
#include "inventory/InventoryKind.h"

#include <QString>
#include <QVariant>
#include <QVector>
#include <optional>

namespace brn {

// One plot-grid column as a layout leaves it: shown or hidden, and a new header or none.
struct ColumnLayout {
    QString field;
    bool visible = true;
    std::optional<QString> header;   // '\n' separates header lines
};

// How the main window is arranged for one inventory kind. Settings the layout leaves as
// they are have no value.
struct InventoryLayout {
    bool planarIntercept = true;
    QString fileTypeCaption;         // lblFileType
    int largeClassCount = 4;         // gLargeClassCount
    QString plotGridCaption;
    int headLines = 2;

    bool pieceGridShown = true;      // eleBot, cmdAddMaterial, cmdDeleteMaterial
    bool threePlusLensShown = true;  // chk3PlusLens
    bool breaksShown = true;         // freBreaks
    bool transectsShown = true;      // freTransects
    bool ageClassShown = true;       // lblAgeClass, cboAgeClass
    bool importShown = true;         // mnuImport, Mnu2
    bool inputsEnabled = true;       // mnuInputs
    bool loadingTextEnabled = true;  // mnuLoadingText
    bool photoReportEnabled = false; // mnuPhoto
    std::optional<bool> pieceCountGraphsEnabled;   // mnuPCGraphs
    std::optional<bool> pieceCountTabEnabled;      // tabResults tab 3

    QVector<ColumnLayout> plotColumns;
};

// The header texts of TPABrk4..TPABrk7 for a photo-series inventory and its breaks (the
// stored values, Null read as 0); classes not in use get no text.
QVector<QString> LargeClassHeaders(const QVariant &break1, const QVariant &break2, const QVariant &break3);

// The window-type label of a photo-series inventory from its InventoryType ("SB", "MB").
QString PhotoSeriesCaption(const QVariant &inventoryType);

// The arrangement for an inventory kind; inventoryType and the breaks are read only for a photo series.
InventoryLayout LayoutForInventoryType(InventoryKind kind, const QVariant &inventoryType = {},
                                       const QVariant &break1 = {}, const QVariant &break2 = {},
                                       const QVariant &break3 = {});

}
