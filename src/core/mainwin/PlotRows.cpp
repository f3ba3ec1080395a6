#include "mainwin/PlotRows.h"
#include "inventory/AppState.h"
#include "inventory/Connection.h"
#include "inventory/PiecePlots.h"
#include "inventory/SystemHelpers.h"
#include "support/Error.h"
#include "support/UserDialogs.h"
#include "support/VbConversions.h"

namespace brn {

int NextPlotNumber(const Connection &inventory)
{
    const QVariant maxId = inventory.scalar(QStringLiteral("Select max(PlotNumber) as maxID from Plot;"));
    const double largest = vb::isNull(maxId) ? 0 : vb::roundHalfEven(vb::toDouble(maxId));
    if (largest >= MaxPlotNumber)
        throw Error(ErrorNumber::Overflow,
                    QStringLiteral("Plot number %1 is the largest a plot can have; no further plot can be numbered.")
                        .arg(MaxPlotNumber));
    return int(vb::CInt(largest)) + 1;
}

qint64 AppendPlot(AppState &state)
{
    SetNeedsCalc(state);
    const int number = NextPlotNumber(state.gConnInventory);
    Recordset &plots = state.gRsPlot;
    plots.addNew();
    try {
        plots.setValue(QStringLiteral("BookLabel"), QStringLiteral(" "));
        plots.setValue(QStringLiteral("PhotoLabel"), QStringLiteral(" "));
        plots.setValue(QStringLiteral("PlotNumber"), number);
        static const char *const zeroFields[] = {
            "TrnsSlope", "FuelBedDepth1", "FuelBedDepth2", "FuelBedDepth3", "DuffDepth1", "DuffDepth2",
            "ParticleCount0_25", "ParticleCount25_1", "ParticleCount1_3",
            "TPABrk1", "TPABrk2", "TPABrk3", "TPABrk4", "TPABrk5", "TPABrk6", "TPABrk7",
            "DuffDepthAvg", "FuelBedDepthAvg", "HerbTonsPerAcre", "woodyTonsPerAcre", "TotLive",
            "pcBrk4", "pcBrk5", "pcBrk6", "pcBrk7", "Totpc"};
        for (const char *field : zeroFields)
            plots.setValue(QString::fromLatin1(field), 0);
        for (const char *field : {"herbphotolabel", "woodyphotolabel", "woodybooklabel", "HerbBookLabel"})
            plots.setValue(QString::fromLatin1(field), QStringLiteral(" "));
        plots.update();
    } catch (...) {
        // A plot that could not be stored must not be stored later by the next move.
        plots.cancelUpdate();
        throw;
    }
    // The new plot has the largest number, so it stands last as a reread would place it;
    // the recordset is on it already.
    return plots.value(QStringLiteral("ID")).toLongLong();
}

Recordset::Row CurrentPlotValues(const Recordset &plots)
{
    if (!plots.isOpen() || plots.bof() || plots.eof())
        throw Error(ErrorNumber::NoCurrentRecord,
                    QStringLiteral("Either BOF or EOF is True, or the current record has been deleted."));
    Recordset::Row row(plots.fieldCount());
    for (int i = 0; i < plots.fieldCount(); ++i)
        row[i] = plots.value(i);
    return row;
}

void CopyPlotValues(Recordset &plots, const Recordset::Row &source)
{
    // The first field is the key; the copy keeps its own plot number.
    for (int i = 1; i < plots.fieldCount() && i < source.size(); ++i) {
        if (plots.fieldName(i).compare(QLatin1String("PlotNumber"), Qt::CaseInsensitive) == 0)
            continue;
        if (vb::isNull(source[i]))
            continue;
        plots.setValue(i, source[i]);
    }
    plots.update();
}

void SortPlots(AppState &state)
{
    state.gRsPlot.requery();
    if (state.gRsPlot.recordCount() > 0)
        state.gRsPlot.moveFirst();
}

bool DeleteCurrentPlot(AppState &state)
{
    Recordset &plots = state.gRsPlot;
    if (!plots.isOpen() || plots.recordCount() == 0 || plots.bof() || plots.eof())
        return false;
    // The question names the plot that goes, so a plot other than the one in view is seen.
    const QString number = vb::toText(plots.value(QStringLiteral("PlotNumber")));
    const MsgAnswer answer = state.dialogs->message(
        QStringLiteral("Plot %1\rDo you wish to delete these plot records?").arg(number), MsgButtons::YesNo,
        MsgIcon::Exclamation, QString());
    if (answer != MsgAnswer::Yes) {
        ShowStatus(state, StatusMode::StatusInfo, QStringLiteral("Plot record not deleted"));
        return false;
    }
    const QVariant plotId = plots.value(QStringLiteral("ID"));
    {
        // The pieces go by their plot's key, whatever the piece grid happens to show.
        Transaction transaction(state.gConnInventory);
        state.gConnInventory.exec(QStringLiteral("DELETE FROM Material3Plus WHERE ") + PiecesOfPlotCondition(), {plotId});
        const int position = plots.position();
        plots.deleteCurrent();
        try {
            transaction.commit();
        } catch (const Error &) {
            plots.requery();   // the rows in memory follow the table again
            throw;
        }
        if (plots.recordCount() > 0)
            plots.setPosition(std::min(position, plots.recordCount() - 1));
    }
    state.gRsMaterial3Plus.close();
    ShowStatus(state, StatusMode::StatusInfo, QStringLiteral("Plot record deleted"));
    SetNeedsCalc(state);
    return true;
}

CellVerdict CheckPlotCell(InventoryKind kind, const QString &field, const CellKind &cell, const QString &text)
{
    if (cell.numeric() && text.trimmed().isEmpty()) {
        // An emptied entry cell of a planar-intercept plot means 0; a photo-series cell stays empty.
        if (kind == InventoryKind::PhotoSeries)
            return CellVerdict::store(QVariant());
        return CellVerdict::store(0);
    }
    const std::variant<CellVerdict, double> read = ReadCommittedCell(field, cell, text);
    if (const auto *verdict = std::get_if<CellVerdict>(&read))
        return *verdict;
    return CellVerdict::store(std::get<double>(read));
}

}
