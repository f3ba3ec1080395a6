#include "import/StandardFileWrite.h"
#include "import/ImportFields.h"
#include "import/ImportedAreaChanges.h"
#include "import/ImportMessages.h"
#include "import/SpeciesInUse.h"
#include "import/StandardFileCheck.h"
#include "inventory/AppState.h"
#include "inventory/MainWindowServices.h"
#include "inventory/SpeciesCodes.h"
#include "support/DateText.h"
#include "support/VbConversions.h"

#include <QHash>

namespace brn {

namespace {

// Area record fields 6 to 12 and their InventoryArea fields, all written as values.
const char *const AreaValueFields[] = {
    "AgeClass", "NeedlesRetainedPercent", "Acres", "TrnsLen0_25", "TrnsLen25_1", "TrnsLen1_3", "TrnsLen3",
};

// Plot record fields 2 to 11, then 12 and 13.
const char *const PlotValueFields[] = {
    "PlotNumber", "TrnsSlope", "FuelBedDepth1", "FuelBedDepth2", "FuelBedDepth3",
    "DuffDepth1", "DuffDepth2", "ParticleCount0_25", "ParticleCount25_1", "ParticleCount1_3",
};
const char *const PlotZeroFields[] = {
    "TPABrk1", "TPABrk2", "TPABrk3", "TPABrk4", "TPABrk5", "TPABrk6", "TPABrk7", "DuffDepthAvg", "FuelBedDepthAvg",
};

constexpr int PiecesPerRecord = 20;

// One reading of the date for the question before the write and for the write itself.
std::optional<QDate> inventoryDate(const QString &field)
{
    return ParseDateText(field);
}

class WritePass {
public:
    WritePass(AppState &state, const ImportWriteChoice &choice, int &lineNumber)
        : m_state(state), m_choice(choice), m_line(lineNumber)
    {
    }
    void run(const QStringList &lines, const QString &path);

private:
    QString field(const QStringList &fields, int k) const
    {
        if (k > fields.size())
            throw Error(ImportErrorNumber::MissingField, QStringLiteral("Line %1 has no field %2").arg(m_line).arg(k));
        return fields.at(k - 1);
    }
    double value(const QStringList &fields, int k) const { return ImportValue(field(fields, k)); }

    Recordset &areaRow();
    void writeArea(const QStringList &fields);
    void writeNotes(const QString &path);
    void writePlot(const QStringList &fields);
    void writePieces(const QStringList &fields, Recordset &pieces);

    AppState &m_state;
    const ImportWriteChoice &m_choice;
    int &m_line;
    QHash<double, qint64> m_importedPlots;   // plot number -> new ID
};

Recordset &WritePass::areaRow()
{
    Recordset &area = m_state.gRsInventoryArea;
    if (area.recordCount() == 0)
        throw Error(ErrorNumber::NoCurrentRecord, QStringLiteral("The inventory has no area record."));
    if (area.eof() || area.bof())
        area.moveFirst();
    return area;
}

void WritePass::writeArea(const QStringList &fields)
{
    Recordset &area = areaRow();
    area.setValue(QStringLiteral("LocationName"), field(fields, 2));
    area.setValue(QStringLiteral("Organization"), field(fields, 3));
    const QString dateText = field(fields, 4);
    const std::optional<QDate> date = inventoryDate(dateText);
    if (!date)
        throw Error(ErrorNumber::TypeMismatch,
                    QStringLiteral("The inventory date \"%1\" is not a date (%2 or yyyy-mm-dd)").arg(dateText, ShownDateForm()));
    area.setValue(QStringLiteral("InventoryDate"), StoredDateText(*date));
    area.setValue(QStringLiteral("InventoryBy"), field(fields, 5));
    for (int k = 6; k <= 12; ++k)
        area.setValue(QString::fromLatin1(AreaValueFields[k - 6]), value(fields, k));
    for (int slot = 1; slot <= 3; ++slot) {
        const int first = 13 + 3 * (slot - 1);
        const QString code = field(fields, first);
        const QString text = FindSpeciesInUse(m_state.gRsSpecies, code)
                                 ? vb::toText(m_state.gRsSpecies.value(QStringLiteral("SpeciesText")))
                                 : QStringLiteral(" ");
        area.setValue(QStringLiteral("Species%1Text").arg(slot), text);
        area.setValue(QStringLiteral("Species%1").arg(slot), GetSpeciesCodeFromBRN(m_state, code));
        area.setValue(QStringLiteral("SpeciesPercent%1").arg(slot), value(fields, first + 1));
        area.setValue(QStringLiteral("Species%1DBH").arg(slot), value(fields, first + 2));
    }
}

void WritePass::writeNotes(const QString &path)
{
    // The notes are the user's (the notes window edits them): the import only adds its line.
    Recordset &area = areaRow();
    area.setValue(QStringLiteral("Notes"), ImportedNotes(vb::toText(area.value(QStringLiteral("Notes"))), path));
    area.update();
}

void WritePass::writePlot(const QStringList &fields)
{
    Recordset &plots = m_state.gRsPlot;
    plots.addNew();
    for (int k = 2; k <= 11; ++k)
        plots.setValue(QString::fromLatin1(PlotValueFields[k - 2]), value(fields, k));
    for (const char *zero : PlotZeroFields)
        plots.setValue(QString::fromLatin1(zero), 0.0);
    plots.setValue(QStringLiteral("HerbTonsPerAcre"), value(fields, 12));
    plots.setValue(QStringLiteral("woodyTonsPerAcre"), value(fields, 13));
    plots.update();
    const double number = value(fields, 2);
    if (!m_importedPlots.contains(number))
        m_importedPlots.insert(number, plots.value(QStringLiteral("ID")).toLongLong());
}

void WritePass::writePieces(const QStringList &fields, Recordset &pieces)
{
    // The file's layout, whatever the inventory's log-lengths choice.
    const bool withLengths = m_choice.withLengths;
    const double plotNumber = value(fields, 2);
    // The check pass let through only pieces of a plot record earlier in these lines.
    const qint64 plotId = m_importedPlots.value(plotNumber, -1);
    if (plotId < 0)
        throw Error(ErrorNumber::NoCurrentRecord, QStringLiteral("No plot numbered %1 for these pieces").arg(plotNumber));
    const QString code = field(fields, 3);
    const QString speciesText = FindSpeciesInUse(m_state.gRsSpecies, code)
                                    ? vb::toText(m_state.gRsSpecies.value(QStringLiteral("SpeciesText")))
                                    : QStringLiteral(" ");
    pieces.addNew();
    pieces.setValue(QStringLiteral("PlotID"), plotId);
    pieces.setValue(QStringLiteral("SpeciesCode"), GetSpeciesCodeFromBRN(m_state, code));
    pieces.setValue(QStringLiteral("species"), speciesText);
    for (int k = 1; k <= PiecesPerRecord; ++k) {
        double diameter = value(fields, withLengths ? 2 * k + 2 : k + 3);
        if (diameter > 0 && diameter < 4)
            diameter = 4;   // the smallest diameter of the 3.1+ classes
        pieces.setValue(QStringLiteral("Dia%1").arg(k), diameter);
        if (withLengths)
            pieces.setValue(QStringLiteral("Len%1").arg(k), value(fields, 2 * k + 3));
    }
    pieces.update();
}

void WritePass::run(const QStringList &lines, const QString &path)
{
    if (lines.size() < 2)
        throw Error(ImportErrorNumber::PastEnd, QStringLiteral("Input past end of file"));
    m_line = 2;
    if (m_choice.replaceArea)
        writeArea(SplitImportLine(lines.at(1)));
    writeNotes(path);

    // The piece grid's recordset holds one plot's rows; the new rows go through one of
    // their own, and the grid is synchronised afterwards.
    Recordset pieces;
    pieces.open(m_state.gConnInventory, QStringLiteral("select * from Material3Plus where ID < 0;"));
    for (qsizetype i = 2; i < lines.size(); ++i) {
        ++m_line;
        const QStringList fields = SplitImportLine(lines.at(i));
        const double type = value(fields, 1);
        if (type == 2)
            writePlot(fields);
        else if (type == 3)
            writePieces(fields, pieces);
    }
    if (m_state.gRsPlot.recordCount() > 0)
        m_state.gRsPlot.moveFirst();
}

// A line that failed half-way leaves its edit pending: the next move must not store it. The
// rows themselves follow the rollback on their own.
void dropPendingEdits(AppState &state)
{
    state.gRsInventoryArea.cancelUpdate();
    state.gRsPlot.cancelUpdate();
}

QString numberText(const QVariant &value)
{
    return QString::number(vb::toDouble(value), 'g', 15);
}

// The age-class list follows the imported code (rounded to a whole class), so that the
// calculation and the next save use it; a code without an entry leaves the list alone.
void selectImportedAgeClass(AppState &state, MainWindowServices &window, const QVariant &code)
{
    if (const std::optional<QString> text = ImportedAgeClassText(state, vb::toDouble(code)))
        window.setAgeClassText(*text);
}

}

std::optional<QDate> ImportedInventoryDate(const QStringList &lines)
{
    if (lines.size() < 2)
        return std::nullopt;
    const QStringList fields = SplitImportLine(lines.at(1));
    if (fields.size() < 4)
        return std::nullopt;
    return inventoryDate(fields.at(3));
}

QString ImportedNotes(const QString &notes, const QString &path)
{
    const QString line = ImportText::NotesHead + path;
    if (notes.trimmed().isEmpty())   // a new inventory's notes are one blank
        return line;
    const bool endsLine = notes.endsWith(u'\n') || notes.endsWith(u'\r');
    return notes + (endsLine ? QString() : QStringLiteral("\n")) + line;
}

void WriteStandardFile(AppState &state, const QStringList &lines, const QString &path, const ImportWriteChoice &choice,
                       int &lineNumber)
{
    if (!state.gConnInventory.isOpen() || !state.gRsInventoryArea.isOpen() || !state.gRsPlot.isOpen())
        throw Error(ErrorNumber::ObjectClosed, QStringLiteral("No inventory is open."));
    if (state.mainWindow)
        state.mainWindow->commitGridEdits();
    try {
        Transaction transaction(state.gConnInventory);
        WritePass(state, choice, lineNumber).run(lines, path);
        transaction.commit();
    } catch (...) {
        dropPendingEdits(state);
        throw;
    }
}

void RefreshAreaControlsAfterImport(AppState &state, int logLengthsFlag)
{
    MainWindowServices *window = state.mainWindow;
    if (!window)
        return;
    // Its own reaction runs: the length columns and the piece-count graphs follow it.
    window->setControlText(AreaControl::ThreePlusLens, QString::number(logLengthsFlag));
    Recordset &area = state.gRsInventoryArea;
    if (area.eof() || area.bof())
        area.moveFirst();
    auto v = [&](const char *name) { return area.value(QString::fromLatin1(name)); };
    // The change handlers stay silent while the boxes are filled, also when a read fails.
    struct Suppress {
        bool &flag;
        explicit Suppress(bool &f) : flag(f) { flag = true; }
        ~Suppress() { flag = false; }
    } suppress(state.gSuppressChange);
    const struct { AreaControl control; const char *field; } texts[] = {
        {AreaControl::AreaLocation, "LocationName"}, {AreaControl::Org, "Organization"},
        {AreaControl::InventoryBy, "InventoryBy"},
    };
    for (const auto &t : texts)
        if (!vb::isNull(v(t.field)))
            window->setControlText(t.control, vb::toText(v(t.field)));
    if (const std::optional<QDate> date = ParseDateText(vb::toText(v("InventoryDate"))))
        window->setControlText(AreaControl::Date, ShownDateText(*date));
    const struct { AreaControl control; const char *field; } numbers[] = {
        {AreaControl::Needles, "NeedlesRetainedPercent"}, {AreaControl::Acres, "Acres"},
        {AreaControl::TranLen1, "TrnsLen0_25"}, {AreaControl::TranLen2, "TrnsLen25_1"},
        {AreaControl::TranLen3, "TrnsLen1_3"}, {AreaControl::TranLen4, "TrnsLen3"},
    };
    for (const auto &n : numbers)
        window->setControlText(n.control, numberText(v(n.field)));
    const AreaControl lists[] = {AreaControl::SpPercent1, AreaControl::SpPercent2, AreaControl::SpPercent3};
    const AreaControl percents[] = {AreaControl::Percent1, AreaControl::Percent2, AreaControl::Percent3};
    const AreaControl dbhs[] = {AreaControl::DBH1, AreaControl::DBH2, AreaControl::DBH3};
    for (int slot = 1; slot <= 3; ++slot) {
        const QString s = QString::number(slot);
        window->setControlText(lists[slot - 1], vb::toText(area.value(QStringLiteral("Species%1Text").arg(s))));
        window->setControlToolTip(lists[slot - 1],
                                  QStringLiteral("Species Code: ")
                                      + GetBRNSpeciesCode(state, threeDigitSpeciesCode(area.value(QStringLiteral("Species") + s))));
    }
    for (int slot = 1; slot <= 3; ++slot) {
        const QString s = QString::number(slot);
        window->setControlText(percents[slot - 1], numberText(area.value(QStringLiteral("SpeciesPercent") + s)));
    }
    for (int slot = 1; slot <= 3; ++slot) {
        const QString s = QString::number(slot);
        window->setControlText(dbhs[slot - 1], numberText(area.value(QStringLiteral("Species%1DBH").arg(s))));
    }
    selectImportedAgeClass(state, *window, v("AgeClass"));
}

}
