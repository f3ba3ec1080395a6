#include "import/StandardFileWrite.h"
#include "import/ImportFields.h"
#include "import/ImportedAreaChanges.h"
#include "import/ImportMessages.h"
#include "import/SpeciesInUse.h"
#include "import/StandardFileCheck.h"
#include "inventory/AppState.h"
#include "inventory/MainWindowServices.h"
#include "inventory/SpeciesCodes.h"
#include "inventory/SqlStatement.h"
#include "support/DateText.h"
#include "support/VbConversions.h"

#include <QHash>
#include <iterator>
#include <optional>
#include <vector>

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

// A species of the file by its family code: the program's code and the text stored beside it.
struct ImportedSpecies {
    QString code;
    QString text;
};

// As many placeholders as an INSERT names fields.
QString placeholders(qsizetype count)
{
    return QStringList(count, QStringLiteral("?")).join(u',');
}

class WritePass {
public:
    WritePass(AppState &state, const ImportWriteChoice &choice, int &lineNumber, ImportProgress *progress)
        : m_state(state), m_choice(choice), m_line(lineNumber), m_progress(progress)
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
    const ImportedSpecies &species(const QString &familyCode);
    void prepareStatements();
    void writeArea(const QStringList &fields);
    void writeNotes(const QString &path);
    void writePlot(const QStringList &fields);
    void writePieces(const QStringList &fields);

    AppState &m_state;
    const ImportWriteChoice &m_choice;
    int &m_line;
    ImportProgress *m_progress;
    QHash<double, qint64> m_importedPlots;   // plot number -> new ID
    QHash<QString, ImportedSpecies> m_species;
    // The rows go in through statements prepared once; the plot recordset hears of its new
    // rows once, at the end, so the grid over it is set up once and not per row.
    std::optional<SqlStatement> m_plotInsert;
    std::optional<SqlStatement> m_pieceInsert;
    std::vector<qint64> m_plotKeys;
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

// Looked up once per code: thousands of pieces name a few species.
const ImportedSpecies &WritePass::species(const QString &familyCode)
{
    auto found = m_species.constFind(familyCode);
    if (found == m_species.constEnd()) {
        const QString text = FindSpeciesInUse(m_state.gRsSpecies, familyCode)
                                 ? vb::toText(m_state.gRsSpecies.value(QStringLiteral("SpeciesText")))
                                 : QStringLiteral(" ");
        found = m_species.insert(familyCode, ImportedSpecies{GetSpeciesCodeFromBRN(m_state, familyCode), text});
    }
    return *found;
}

void WritePass::prepareStatements()
{
    QStringList plotFields;
    for (const char *name : PlotValueFields)
        plotFields << QString::fromLatin1(name);
    for (const char *zero : PlotZeroFields)
        plotFields << QString::fromLatin1(zero);
    plotFields << QStringLiteral("HerbTonsPerAcre") << QStringLiteral("woodyTonsPerAcre");
    m_plotInsert.emplace(m_state.gConnInventory, QStringLiteral("INSERT INTO Plot (%1) VALUES (%2) RETURNING rowid, ID")
                                                     .arg(plotFields.join(u','), placeholders(plotFields.size())));
    QStringList pieceFields{QStringLiteral("PlotID"), QStringLiteral("SpeciesCode"), QStringLiteral("species")};
    for (int k = 1; k <= PiecesPerRecord; ++k)
        pieceFields << QStringLiteral("Dia%1").arg(k);
    if (m_choice.withLengths)
        for (int k = 1; k <= PiecesPerRecord; ++k)
            pieceFields << QStringLiteral("Len%1").arg(k);
    m_pieceInsert.emplace(m_state.gConnInventory, QStringLiteral("INSERT INTO Material3Plus (%1) VALUES (%2)")
                                                      .arg(pieceFields.join(u','), placeholders(pieceFields.size())));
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
        const ImportedSpecies &named = species(field(fields, first));
        area.setValue(QStringLiteral("Species%1Text").arg(slot), named.text);
        area.setValue(QStringLiteral("Species%1").arg(slot), named.code);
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
    SqlStatement &insert = *m_plotInsert;
    int column = 0;
    for (int k = 2; k <= 11; ++k)
        insert.bind(column++, value(fields, k));
    for (std::size_t zero = 0; zero < std::size(PlotZeroFields); ++zero)
        insert.bind(column++, 0.0);
    insert.bind(column++, value(fields, 12));
    insert.bind(column++, value(fields, 13));
    insert.query();
    if (!insert.next())
        throw Error(ErrorNumber::NoCurrentRecord, QStringLiteral("The plot of line %1 was not stored.").arg(m_line));
    m_plotKeys.push_back(insert.integer(0));
    const qint64 id = insert.integer(1);
    while (insert.next()) {
    }
    const double number = value(fields, 2);
    if (!m_importedPlots.contains(number))
        m_importedPlots.insert(number, id);
}

void WritePass::writePieces(const QStringList &fields)
{
    // The file's layout, whatever the inventory's log-lengths choice.
    const bool withLengths = m_choice.withLengths;
    const double plotNumber = value(fields, 2);
    // The check pass let through only pieces of a plot record earlier in these lines.
    const qint64 plotId = m_importedPlots.value(plotNumber, -1);
    if (plotId < 0)
        throw Error(ErrorNumber::NoCurrentRecord, QStringLiteral("No plot numbered %1 for these pieces").arg(plotNumber));
    const ImportedSpecies &named = species(field(fields, 3));
    SqlStatement &insert = *m_pieceInsert;
    insert.bind(0, plotId);
    insert.bind(1, QVariant(named.code));
    insert.bind(2, QVariant(named.text));
    for (int k = 1; k <= PiecesPerRecord; ++k) {
        double diameter = value(fields, withLengths ? 2 * k + 2 : k + 3);
        if (diameter > 0 && diameter < 4)
            diameter = 4;   // the smallest diameter of the 3.1+ classes
        insert.bind(2 + k, diameter);
        if (withLengths)
            insert.bind(2 + PiecesPerRecord + k, value(fields, 2 * k + 3));
    }
    insert.run();
}

void WritePass::run(const QStringList &lines, const QString &path)
{
    if (lines.size() < 2)
        throw Error(ImportErrorNumber::PastEnd, QStringLiteral("Input past end of file"));
    const qint64 records = lines.size() - 2;
    if (m_progress)
        m_progress->writing(0, records);
    m_line = 2;
    if (m_choice.replaceArea)
        writeArea(SplitImportLine(lines.at(1)));
    writeNotes(path);

    prepareStatements();
    for (qsizetype i = 2; i < lines.size(); ++i) {
        ++m_line;
        const QStringList fields = SplitImportLine(lines.at(i));
        const double type = value(fields, 1);
        if (type == 2)
            writePlot(fields);
        else if (type == 3)
            writePieces(fields);
        if (m_progress)
            m_progress->writing(i - 1, records);
    }
    // Inside the transaction: a rollback takes the rows back out of the set as well.
    m_state.gRsPlot.appendRowsAddedElsewhere(m_plotKeys);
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
                       int &lineNumber, ImportProgress *progress)
{
    if (!state.gConnInventory.isOpen() || !state.gRsInventoryArea.isOpen() || !state.gRsPlot.isOpen())
        throw Error(ErrorNumber::ObjectClosed, QStringLiteral("No inventory is open."));
    if (state.mainWindow)
        state.mainWindow->commitGridEdits();
    // However the write ends, its progress goes before any message about it.
    const struct Stopped {
        ImportProgress *progress;
        ~Stopped()
        {
            if (progress)
                progress->stopped();
        }
    } stopped{progress};
    try {
        Transaction transaction(state.gConnInventory);
        WritePass(state, choice, lineNumber, progress).run(lines, path);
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
