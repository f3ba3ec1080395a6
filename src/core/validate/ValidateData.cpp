#include "validate/ValidateData.h"
#include "validate/ValueRanges.h"
#include "inventory/AppState.h"
#include "inventory/MainWindowServices.h"
#include "inventory/SystemHelpers.h"
#include "support/Error.h"
#include "support/VbConversions.h"

#include <QHash>
#include <memory>
#include <exception>

namespace brn {

namespace {

QString failureText(const std::exception &e)
{
    if (const auto *error = dynamic_cast<const Error *>(&e))
        return error->errorLine();
    return QStringLiteral("Error: ") + QString::fromLocal8Bit(e.what());
}

QString failureMessage(const QString &what, const std::exception &e)
{
    return QStringLiteral("- ") + what + QStringLiteral(": ") + failureText(e);
}

const QString PieceSql = QStringLiteral("SELECT * FROM Material3plus order by plotid");

// Plot numbers by plot ID, read through a clone so the plot grid keeps its row.
QHash<double, QVariant> plotNumbersById(const Recordset &plots)
{
    QHash<double, QVariant> numbers;
    Recordset walk = plots.clone();
    const int id = walk.fieldIndex(QStringLiteral("ID"));
    const int number = walk.fieldIndex(QStringLiteral("PlotNumber"));
    if (id < 0 || number < 0)
        throw Error(ErrorNumber::ItemNotFound, QStringLiteral("The plots have no ID or PlotNumber field."));
    for (walk.moveFirst(); !walk.eof(); walk.moveNext()) {
        const QVariant key = walk.value(id);
        if (!vb::isNull(key) && !numbers.contains(vb::toDouble(key)))
            numbers.insert(vb::toDouble(key), walk.value(number));
    }
    return numbers;
}

struct PieceFields {
    int plotId = -1;
    int species = -1;
    int dia[20];
    int len[20];
};

PieceFields pieceFields(const Recordset &rs)
{
    PieceFields f;
    f.plotId = rs.fieldIndex(QStringLiteral("PlotID"));
    f.species = rs.fieldIndex(QStringLiteral("species"));
    bool complete = f.plotId >= 0 && f.species >= 0;
    for (int k = 0; k < 20; ++k) {
        f.dia[k] = rs.fieldIndex(QStringLiteral("Dia%1").arg(k + 1));
        f.len[k] = rs.fieldIndex(QStringLiteral("Len%1").arg(k + 1));
        complete = complete && f.dia[k] >= 0 && f.len[k] >= 0;
    }
    if (!complete)
        throw Error(ErrorNumber::ItemNotFound, QStringLiteral("Material3Plus lacks a diameter, length, PlotID or species field."));
    return f;
}

// Stores 0 in the row's Null diameters and lengths; true when something was written.
bool zeroNulls(Recordset &rs, const PieceFields &f)
{
    bool any = false;
    for (int k = 0; k < 20; ++k)
        for (int field : {f.dia[k], f.len[k]})
            if (vb::isNull(rs.value(field))) {
                rs.setValue(field, 0.0);
                any = true;
            }
    if (any)
        rs.update();
    return any;
}

PieceRow readPieceRow(const Recordset &rs, const PieceFields &f)
{
    PieceRow row;
    row.plotId = rs.value(f.plotId);
    row.species = rs.value(f.species);
    for (int k = 0; k < 20; ++k) {
        row.dia[k] = vb::toDouble(rs.value(f.dia[k]));
        row.len[k] = vb::toDouble(rs.value(f.len[k]));
    }
    return row;
}

void checkPieces(AppState &state, bool lengthsEntered, QStringList &out)
{
    QHash<double, QVariant> plotNumbers;
    bool plotsKnown = true;
    try {
        plotNumbers = plotNumbersById(state.gRsPlot);
    } catch (const std::exception &e) {
        out << failureMessage(QStringLiteral("The plots could not be read"), e);
        plotsKnown = false;
    }

    Recordset pieces;
    PieceFields fields;
    try {
        pieces.open(state.gConnInventory, PieceSql);
        fields = pieceFields(pieces);
    } catch (const std::exception &e) {
        out << failureMessage(QStringLiteral("3.1\" + Material could not be read"), e);
        return;
    }

    // The zeros go in as one transaction: thousands of rows would otherwise mean as many
    // writes to disk.
    std::unique_ptr<Transaction> zeros;
    try {
        zeros = std::make_unique<Transaction>(state.gConnInventory);
    } catch (const std::exception &) {
        // Without a transaction every row is written on its own.
    }

    for (pieces.moveFirst(); !pieces.eof(); pieces.moveNext()) {
        try {
            zeroNulls(pieces, fields);
        } catch (const std::exception &e) {
            pieces.cancelUpdate();
            out << failureMessage(QStringLiteral("3.1\" + Material row could not be saved"), e);
        }
        const PieceRow row = readPieceRow(pieces, fields);
        QVariant plotNumber;
        if (plotsKnown) {
            const auto found = vb::isNull(row.plotId) ? plotNumbers.cend() : plotNumbers.constFind(vb::toDouble(row.plotId));
            if (found == plotNumbers.cend()) {
                out << OrphanPieceMessage(row);
                continue;
            }
            plotNumber = found.value();
        }
        const QString prefix = PieceMessagePrefix(plotNumber, row.species);
        out << CheckPieceRow(row, prefix, lengthsEntered) << CheckPieceRanges(row, prefix, lengthsEntered);
    }

    if (zeros) {
        try {
            zeros->commit();
        } catch (const std::exception &e) {
            out << failureMessage(QStringLiteral("3.1\" + Material zeros could not be saved"), e);
        }
    }
}

// The plot fields that cannot be negative, plot by plot in PlotNumber order.
void checkPlotEntries(const AppState &state, QStringList &out)
{
    try {
        Recordset walk = state.gRsPlot.clone();
        const int number = walk.fieldIndex(QStringLiteral("PlotNumber"));
        QList<int> columns;
        for (const PlotEntryField &f : PlotEntryFields())
            columns << walk.fieldIndex(QString::fromLatin1(f.field));
        for (walk.moveFirst(); !walk.eof(); walk.moveNext()) {
            QList<std::optional<double>> values;
            for (int column : columns) {
                bool ok = false;
                const double v = column >= 0 && !vb::isNull(walk.value(column)) ? walk.value(column).toDouble(&ok) : 0.0;
                values << (ok ? std::optional<double>(v) : std::nullopt);
            }
            out << CheckPlotEntries(number >= 0 ? walk.value(number) : QVariant(), values);
        }
    } catch (const std::exception &e) {
        out << failureMessage(QStringLiteral("The plots could not be read"), e);
    }
}

}

AreaInputs ReadAreaInputs(const AppState &state)
{
    const MainWindowServices *w = state.mainWindow;
    if (!w)
        throw Error(ErrorNumber::ObjectClosed, QStringLiteral("The main window is not loaded."));
    AreaInputs in;
    in.inventoryType = state.gInventoryType;
    const AreaControl tran[4] = {AreaControl::TranLen1, AreaControl::TranLen2, AreaControl::TranLen3, AreaControl::TranLen4};
    for (int i = 0; i < 4; ++i)
        in.tranLen[i] = w->controlText(tran[i]);
    in.needles = w->controlText(AreaControl::Needles);
    const AreaControl sp[3] = {AreaControl::SpPercent1, AreaControl::SpPercent2, AreaControl::SpPercent3};
    const AreaControl pc[3] = {AreaControl::Percent1, AreaControl::Percent2, AreaControl::Percent3};
    const AreaControl dbh[3] = {AreaControl::DBH1, AreaControl::DBH2, AreaControl::DBH3};
    const AreaControl bp[3] = {AreaControl::LrgeWdyBp1, AreaControl::LrgeWdyBp2, AreaControl::LrgeWdyBp3};
    for (int i = 0; i < 3; ++i) {
        in.spPercent[i] = w->controlText(sp[i]);
        in.percent[i] = w->controlText(pc[i]);
        in.dbh[i] = w->controlText(dbh[i]);
        in.lrgeWdyBp[i] = w->controlText(bp[i]);
    }
    in.percentMixed = percentYetToAllocate(in.percent[0], in.percent[1], in.percent[2]);
    in.threePlusLens = int(vb::Val(w->controlText(AreaControl::ThreePlusLens)));
    for (int i = 0; i < 3; ++i)
        in.storedSpeciesCode[i] = state.gRsInventoryArea.value(QStringLiteral("Species%1").arg(i + 1));
    return in;
}

QStringList CollectValidationMessages(AppState &state, const AreaInputs &inputs)
{
    QStringList out = CheckAreaInputs(inputs);
    out << CheckAreaRanges(inputs);
    try {
        if (!state.gRsPlot.isOpen() || state.gRsPlot.recordCount() < 1)
            out << ValidationText::NoPlots;
    } catch (const std::exception &) {
        out << ValidationText::NoPlots;
    }
    if (inputs.inventoryType == InventoryKind::PlanarIntercept && state.gRsPlot.isOpen())
        checkPlotEntries(state, out);
    if (inputs.inventoryType == InventoryKind::PlanarIntercept)
        checkPieces(state, inputs.threePlusLens == 1, out);
    return out;
}

bool ValidateData(AppState &state, ErrorListView &view)
{
    QStringList messages;
    try {
        if (state.mainWindow && state.gInventoryType == InventoryKind::PlanarIntercept)
            state.mainWindow->commitGridEdits();
    } catch (const std::exception &e) {
        messages << failureMessage(QStringLiteral("The edit in the grid could not be stored"), e);
    }
    try {
        messages << CollectValidationMessages(state, ReadAreaInputs(state));
    } catch (const std::exception &e) {
        messages << failureMessage(QStringLiteral("The inventory could not be checked"), e);
    }
    if (messages.isEmpty()) {
        ShowStatus(state, StatusMode::StatusInfo, ValidationText::InventoryOk);
        return false;
    }
    try {
        view.showErrorList(JoinMessages(messages));
    } catch (const std::exception &) {
        // The errors stand even when the window cannot show them.
    }
    return true;
}

}
