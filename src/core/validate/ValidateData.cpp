#include "validate/ValidateData.h"
#include "validate/NumberTexts.h"
#include "validate/PieceRowScreen.h"
#include "validate/ValueRanges.h"
#include "inventory/AppState.h"
#include "inventory/MainWindowServices.h"
#include "inventory/PiecePlots.h"
#include "inventory/SqlStatement.h"
#include "inventory/SystemHelpers.h"
#include "support/Error.h"
#include "support/StoredNumber.h"
#include "support/VbConversions.h"

#include <QHash>
#include <exception>
#include <optional>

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

// Validation reads every plot and piece row once, in order, and keeps none: plain
// statements, not recordsets, so a large inventory costs one pass over its rows. A pass
// reads only the fields it checks: a whole row costs far more than the check.
const QString PlotOrder = QStringLiteral(" FROM Plot ORDER BY PlotNumber, rowid");
const QString PieceTable = QStringLiteral("Material3plus");

// The plot fields the table has, looked up once a run: the statement on all fields is
// prepared only, never run. What preparing it threw is thrown again wherever a field is
// asked for, so each check says the plots could not be read, as it would reading them.
class PlotTableFields {
public:
    explicit PlotTableFields(const Connection &inventory)
    {
        try {
            const SqlStatement table(inventory, QStringLiteral("SELECT *") + PlotOrder);
            for (int column = 0; column < table.columnCount(); ++column)
                m_names << table.columnName(column);
        } catch (...) {
            m_failure = std::current_exception();
        }
    }
    // The named fields: their names, an empty text for a field the table lacks.
    QStringList existing(const QStringList &names) const
    {
        if (m_failure)
            std::rethrow_exception(m_failure);
        QStringList existing;
        for (const QString &name : names)
            existing << (m_names.contains(name, Qt::CaseInsensitive) ? name : QString());
        return existing;
    }

private:
    QStringList m_names;
    std::exception_ptr m_failure;
};

// Plot numbers by the key a piece names its plot by (the first plot of a key, in
// PlotNumber order).
QHash<double, QVariant> plotNumbersById(const Connection &inventory, const PlotTableFields &plotFields)
{
    if (plotFields.existing({QStringLiteral("ID"), QStringLiteral("PlotNumber")}).contains(QString()))
        throw Error(ErrorNumber::ItemNotFound, QStringLiteral("The plots have no ID or PlotNumber field."));
    QHash<double, QVariant> numbers;
    SqlStatement plots(inventory, QStringLiteral("SELECT %1, PlotNumber").arg(PlotKeyExpression(QStringLiteral("ID"))) + PlotOrder);
    constexpr int id = 0, number = 1;
    plots.query();
    while (plots.next()) {
        if (plots.isNull(id))
            continue;
        const double key = plots.real(id);
        if (!numbers.contains(key))
            numbers.insert(key, plots.value(number));
    }
    return numbers;
}

QString diaField(int k) { return QStringLiteral("Dia%1").arg(k + 1); }
QString lenField(int k) { return QStringLiteral("Len%1").arg(k + 1); }

// Throws when the piece table lacks a field the checks read.
void requirePieceFields(const Connection &inventory)
{
    // Prepared only: its columns are the table's.
    const SqlStatement table(inventory, QStringLiteral("SELECT * FROM ") + PieceTable);
    bool complete = table.columnIndex(QStringLiteral("PlotID")) >= 0 && table.columnIndex(QStringLiteral("species")) >= 0;
    for (int k = 0; k < 20; ++k)
        complete = complete && table.columnIndex(diaField(k)) >= 0 && table.columnIndex(lenField(k)) >= 0;
    if (!complete)
        throw Error(ErrorNumber::ItemNotFound, QStringLiteral("Material3Plus lacks a diameter, length, PlotID or species field."));
}

// The columns of pieceQuery().
constexpr int PlotIdColumn = 0;
constexpr int SpeciesColumn = 1;
constexpr int diaColumn(int k) { return 2 + k; }
constexpr int lenColumn(int k) { return 22 + k; }
constexpr int PlotKeyColumn = 42;

const QString PieceKey = PieceKeyExpression(QStringLiteral("PlotID"));

// PlotID, species, Dia1..Dia20, Len1..Len20 and the plot key of every piece row, by plot.
QString pieceQuery()
{
    QStringList fields{QStringLiteral("PlotID"), QStringLiteral("species")};
    for (int k = 0; k < 20; ++k)
        fields << diaField(k);
    for (int k = 0; k < 20; ++k)
        fields << lenField(k);
    fields << PieceKey;
    return QStringLiteral("SELECT ") + fields.join(u',') + QStringLiteral(" FROM ") + PieceTable
         + QStringLiteral(" ORDER BY ") + PieceKey + QStringLiteral(", rowid");
}

// Stores 0 in every Null diameter and length, in one statement: a row is written only
// when it has a Null.
void zeroNulls(const Connection &inventory)
{
    QStringList assignments, nulls;
    for (int k = 0; k < 20; ++k)
        for (const QString &field : {diaField(k), lenField(k)}) {
            assignments << field + QStringLiteral(" = ifnull(") + field + QStringLiteral(", 0.0)");
            nulls << field + QStringLiteral(" IS NULL");
        }
    SqlStatement update(inventory, QStringLiteral("UPDATE ") + PieceTable + QStringLiteral(" SET ") + assignments.join(QStringLiteral(", "))
                                       + QStringLiteral(" WHERE ") + nulls.join(QStringLiteral(" OR ")));
    update.run();
}

// A diameter or length as the calculation reads it: Null and blanks as 0, and a text that
// is no number as 0 with the text kept for its message.
double slotValue(const SqlStatement &rows, int column, QString &notANumber)
{
    if (rows.isNumber(column))
        return rows.real(column);
    if (rows.isNull(column))
        return 0.0;
    const QVariant stored = rows.value(column);
    if (HoldsNoNumber(stored)) {
        notANumber = stored.toString();
        return 0.0;
    }
    return NumberInText(stored.toString()).value_or(0.0);
}

// The row, its Null diameters and lengths read as 0; sawNull set when it has one.
PieceRow readPieceRow(const SqlStatement &rows, bool &sawNull)
{
    PieceRow row;
    row.plotId = rows.value(PlotIdColumn);
    row.species = rows.value(SpeciesColumn);
    for (int k = 0; k < 20; ++k) {
        sawNull = sawNull || rows.isNull(diaColumn(k)) || rows.isNull(lenColumn(k));
        row.dia[k] = slotValue(rows, diaColumn(k), row.diaText[k]);
        row.len[k] = slotValue(rows, lenColumn(k), row.lenText[k]);
    }
    return row;
}

// Whether a piece row names a plot ID that no plot has, judged once for each ID the rows
// name, as the rows' own pass judges it.
bool anyPieceWithoutPlot(const Connection &inventory, const QHash<double, QVariant> &plotNumbers)
{
    SqlStatement keys(inventory, QStringLiteral("SELECT DISTINCT ") + PieceKey + QStringLiteral(" FROM ") + PieceTable);
    keys.query();
    while (keys.next())
        if (keys.isNull(0) || !plotNumbers.contains(keys.real(0)))
            return true;
    return false;
}

void checkPieces(AppState &state, const PlotTableFields &plotFields, bool lengthsEntered, QStringList &out)
{
    QHash<double, QVariant> plotNumbers;
    bool plotsKnown = true;
    try {
        plotNumbers = plotNumbersById(state.gConnInventory, plotFields);
    } catch (const std::exception &e) {
        out << failureMessage(QStringLiteral("The plots could not be read"), e);
        plotsKnown = false;
    }

    const auto unreadable = [&](const std::exception &e) {
        out << failureMessage(QStringLiteral("3.1\" + Material could not be read"), e);
    };
    std::optional<SqlStatement> pieces;
    try {
        requirePieceFields(state.gConnInventory);
        // Most inventories have nothing to list and no Null to store as 0: a look inside
        // SQLite says so without handing every row out, and only then are they read.
        bool toRead = true;
        try {
            toRead = (plotsKnown && anyPieceWithoutPlot(state.gConnInventory, plotNumbers))
                  || AnyPieceRowToRead(state.gConnInventory, lengthsEntered);
        } catch (const std::exception &) {
            // The rows' own pass reads them and says what fails.
        }
        if (!toRead)
            return;
        pieces.emplace(state.gConnInventory, pieceQuery());
    } catch (const std::exception &e) {
        unreadable(e);
        return;
    }

    QVariant lastPlotKey, plotNumber;
    bool plotFound = false;
    bool sawNull = false;
    try {
        pieces->query();
        while (pieces->next()) {
            const PieceRow row = readPieceRow(*pieces, sawNull);
            const QVariant plotKey = pieces->value(PlotKeyColumn);
            if (plotsKnown && plotKey != lastPlotKey) {
                // Rows come by plot: one look-up for each plot's rows.
                lastPlotKey = plotKey;
                const auto found = vb::isNull(plotKey) ? plotNumbers.cend() : plotNumbers.constFind(plotKey.toDouble());
                plotFound = found != plotNumbers.cend();
                plotNumber = plotFound ? found.value() : QVariant();
            }
            if (plotsKnown && !plotFound) {
                out << OrphanPieceMessage(row);
                continue;
            }
            // Most rows have nothing to say: their prefix is made only for a message.
            QStringList messages = CheckPieceRow(row, QString(), lengthsEntered)
                                 + CheckPieceRanges(row, QString(), lengthsEntered);
            if (messages.isEmpty())
                continue;
            const QString prefix = PieceMessagePrefix(plotNumber, row.species);
            for (QString &message : messages)
                message.prepend(prefix);
            out << messages;
        }
    } catch (const std::exception &e) {
        unreadable(e);
        sawNull = true;   // the rows not read may have some
    }
    pieces.reset();
    if (sawNull) {
        try {
            zeroNulls(state.gConnInventory);
        } catch (const std::exception &e) {
            out << failureMessage(QStringLiteral("3.1\" + Material zeros could not be saved"), e);
        }
    }
}

// Plot by plot in PlotNumber order: the fields that hold numbers and hold a text that is
// none, then (planar intercept) the fields that cannot be negative.
void checkPlots(const AppState &state, const PlotTableFields &plotFields, InventoryKind kind, QStringList &out)
{
    try {
        const QList<PlotNumberField> &numberFields = PlotNumberFields(kind);
        QStringList names;
        for (const PlotNumberField &f : numberFields)
            names << QString::fromLatin1(f.field);
        const bool planar = kind == InventoryKind::PlanarIntercept;
        if (planar)
            for (const PlotEntryField &f : PlotEntryFields())
                names << QString::fromLatin1(f.field);
        // A field the table lacks reads as empty; a field named twice is read once.
        QStringList selected;
        QList<int> columns;
        for (const QString &field : plotFields.existing(names)) {
            const int at = field.isEmpty() ? -1 : int(selected.indexOf(field));
            if (!field.isEmpty() && at < 0)
                selected << field;
            columns << (field.isEmpty() ? -1 : at >= 0 ? at : int(selected.size()) - 1);
        }
        const int number = columns.first();   // the order names PlotNumber, so the table has it
        SqlStatement plots(state.gConnInventory, QStringLiteral("SELECT ") + selected.join(u',') + PlotOrder);
        plots.query();
        const qsizetype numberCount = numberFields.size();
        const auto isText = [&plots](int column) {
            return column >= 0 && !plots.isNull(column) && !plots.isNumber(column);
        };
        QList<QVariant> stored;
        QList<std::optional<double>> values;
        while (plots.next()) {
            // Only a text can hold no number: most plots hold none, and nothing is handed out.
            bool anyText = false;
            for (qsizetype i = 0; i < numberCount && !anyText; ++i)
                anyText = isText(columns[i]);
            const QVariant plotNumber = number >= 0 ? plots.value(number) : QVariant();
            if (anyText) {
                stored.clear();
                for (qsizetype i = 0; i < numberCount; ++i)
                    stored << (isText(columns[i]) ? plots.value(columns[i]) : QVariant());
                out << CheckPlotNumbers(kind, plotNumber, stored);
            }
            if (!planar)
                continue;
            values.clear();
            for (qsizetype i = numberCount; i < columns.size(); ++i) {
                const int column = columns[i];
                if (column < 0 || plots.isNull(column))
                    values << std::nullopt;
                else if (plots.isNumber(column))
                    values << plots.real(column);
                else
                    values << NumberInText(plots.text(column));   // a text that is none is named above
            }
            out << CheckPlotEntries(plotNumber, values);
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
    in.acres = w->controlText(AreaControl::Acres);
    in.threePlusLens = int(vb::Val(w->controlText(AreaControl::ThreePlusLens)));
    for (int i = 0; i < 3; ++i)
        in.storedSpeciesCode[i] = state.gRsInventoryArea.value(QStringLiteral("Species%1").arg(i + 1));
    return in;
}

QStringList CollectValidationMessages(AppState &state, const AreaInputs &inputs)
{
    QStringList out = CheckAreaInputs(inputs);
    out << CheckAreaRanges(inputs);
    out << CheckAreaNumbers(inputs);
    try {
        if (!state.gRsPlot.isOpen() || state.gRsPlot.recordCount() < 1)
            out << ValidationText::NoPlots;
    } catch (const std::exception &) {
        out << ValidationText::NoPlots;
    }
    const PlotTableFields plotFields(state.gConnInventory);
    if (state.gRsPlot.isOpen())
        checkPlots(state, plotFields, inputs.inventoryType, out);
    if (inputs.inventoryType == InventoryKind::PlanarIntercept)
        checkPieces(state, plotFields, inputs.threePlusLens == 1, out);
    return out;
}

bool ValidateData(AppState &state, ErrorListView &view)
{
    QStringList messages;
    if (state.mainWindow)
        state.mainWindow->commitBoxEntries();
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
