/*
 * Reads a Standard import file into memory and checks its records without writing to the
 * inventory. CheckStandardFile hands the lines to a CheckPass, which takes the header, the
 * analysis-area record and then the plot and piece records in file order. Faults in the records
 * are gathered in errorText so that the user sees them together, a wrong header stops the pass
 * with a message of its own, and a thrown Error ends it as ReadFailed. The order matters: the
 * header's flag sets the layout of the piece records, and a piece finds its plot only when the
 * plot's record came before it.
 */
#include "import/StandardFileCheck.h"
#include "calc/WholeNumberReads.h"
#include "import/ImportFields.h"
#include "import/ImportLineReader.h"
#include "import/ImportMessages.h"
#include "import/SpeciesInUse.h"
#include "inventory/AppState.h"
#include "mainwin/EntryLimits.h"
#include "support/VbConversions.h"

#include <QList>
#include <QSet>
#include <cmath>
#include <limits>

namespace brn {

namespace {

// Whether a number field takes negative numbers: areas, depths and lengths do not.
enum class Sign { Any, NotNegative };

// Fields 8 to 12 of the analysis-area record: the field it fills, the name in messages and
// the message when the field is not numeric.
const struct {
    const char *field;
    const char *name;
    const char *notNumeric;
} AreaNumbers[] = {
    {"Acres", "Acres", "Record Type 1 - Acres must be numeric"},
    {"TrnsLen0_25", "Transect Length for 1 hour fuels", "Record Type 1 - Transect Length for 1 hour fuels not numeric"},
    {"TrnsLen25_1", "Transect Length for 10 hour fuels", "Record Type 1 - Transect Length for 10 hour fuels not numeric"},
    {"TrnsLen1_3", "Transect Length for 100 hour fuels", "Record Type 1 - Transect Length for 100 hour fuels not numeric"},
    {"TrnsLen3", "Transect Length for 1000 hour fuels", "Record Type 1 - Transect Length for 1000 hour fuels not numeric"},
};

// Fields 3 to 13 of a plot record, each "numeric or empty": the Plot field it fills, its
// name in messages, the message when it is not numeric, and whether it may be negative.
struct PlotField {
    const char *field;
    const char *name;
    const char *notNumeric;
    Sign sign;
};
// The entries must stay in the order of the record's fields, as checkPlot takes entry k - 3 for
// field k: field 3 is the slope and field 13 the woody loading.
const PlotField PlotFields[] = {
    {"TrnsSlope", "Slope", "Record Type 2 - Slope  not numeric", Sign::Any},
    {"FuelBedDepth1", "Fuelbed depth 1", "Record Type 2 - Fuelbed depth 1 is not numeric", Sign::NotNegative},
    {"FuelBedDepth2", "Fuelbed depth 2", "Record Type 2 - Fuelbed depth 2 is not numeric", Sign::NotNegative},
    {"FuelBedDepth3", "Fuelbed depth 3", "Record Type 2 - Fuelbed depth 3 is not numeric", Sign::NotNegative},
    {"DuffDepth1", "Duff depth 1", "Record Type 2 - Duff depth 1 is not numeric", Sign::NotNegative},
    {"DuffDepth2", "Duff depth 2", "Record Type 2 - Duff depth 2 is not numeric", Sign::NotNegative},
    {"ParticleCount0_25", "Particle count 1", "Record Type 2 - Particle count 1 is not numeric", Sign::Any},
    {"ParticleCount25_1", "Particle count 2", "Record Type 2 - Particle count 2 is not numeric", Sign::Any},
    {"ParticleCount1_3", "Particle count 3", "Record Type 2 - Particle count 3 is not numeric", Sign::Any},
    {"HerbTonsPerAcre", "Herb Loading", "Record Type 2 - Herb Loading is not numeric", Sign::Any},
    {"woodyTonsPerAcre", "Woody Loading", "Record Type 2 - Woody Loading is not numeric", Sign::Any},
};

// Twelve fields up to the last transect length, then three species of three fields each: 12 + 9 =
// 21.
constexpr int AreaFieldCount = 21;
// The record type, the plot ID and the eleven entries of PlotFields.
constexpr int PlotFieldCount = 13;
constexpr int PiecesPerRecord = 20;

bool numericOrEmpty(const QString &field)
{
    // An empty field passes, as a value that was not measured may be left out of the record.
    return field.isEmpty() || IsImportNumeric(field);
}

// " is out of range", with the largest number the field takes when it has a limit; for a
// number too near 0 to be held, the nearest to 0 there is instead.
QString outOfRange(const QString &text, const QString &field)
{
    // This case is told by the text, since the value itself no longer shows it. The number named
    // is about 4.94e-324.
    if (ImportValueTooSmall(text))
        return QStringLiteral(" is out of range (closest to 0: ")
             + QString::number(std::numeric_limits<double>::denorm_min(), 'g', 15) + u')';
    const std::optional<double> largest = LargestEntry(field);
    return QStringLiteral(" is out of range")
         + (largest ? QStringLiteral(" (largest ") + QString::number(*largest, 'g', 15) + u')' : QString());
}

// What keeps a number of a field the calculation reads as a whole number from being read
// as it stands (6.6 as 7), as the ending of its message: the window's boxes and cells take
// whole numbers only. Empty when nothing does.
QString wholeNumberFault(double value)
{
    switch (calc::WholeReadFaultOf(value)) {
    case calc::WholeReadFault::None:
        break;
    case calc::WholeReadFault::NotWhole:
        return QStringLiteral(" must be a whole number");
    case calc::WholeReadFault::OutOfRange:
        // The sign decides which end of the range the message names.
        return value < 0 ? QStringLiteral(" is out of range (smallest %1)").arg(calc::SmallestWholeRead)
                         : QStringLiteral(" is out of range (largest %1)").arg(calc::LargestWholeRead);
    }
    return {};
}

// What keeps the number of a numeric or empty field out of `field`, as the ending of its
// message; empty when nothing does.
QString numberFault(const QString &text, const QString &field, Sign sign)
{
    // The tests run from range to sign to wholeness and stop at the first fault, so a field gets
    // one message at most: -2.5 in a field that takes no negative numbers is reported as negative
    // and not also as not whole.
    const double value = ImportValue(text);
    if (!EntryInRange(field, value))
        return outOfRange(text, field);
    if (sign == Sign::NotNegative && value < 0)
        return QStringLiteral(" must not be negative");
    if (calc::IsReadAsWholeNumber(field))
        return wholeNumberFault(value);
    return {};
}

// One pass over the lines of one file. It writes straight into the caller's result, so the line
// number reached is still there when an Error is thrown partway.
class CheckPass {
public:
    CheckPass(AppState &state, StandardFileCheck &result) : m_state(state), m_result(result) {}

    void run(const QStringList &lines);

private:
    [[noreturn]] void missingField(int k) const
    {
        // Throwing ends the whole pass, whereas add() notes a fault and lets the check go on.
        throw Error(ImportErrorNumber::MissingField, QStringLiteral("Line %1 has no field %2").arg(m_result.lineNumber).arg(k));
    }
    QString field(const QStringList &fields, int k) const
    {
        // k counts from 1. This is for fields the pass cannot go on without, those of the header
        // and the record type; checks that can do without a field use FieldOrEmpty or test the
        // field count first.
        if (k > fields.size())
            missingField(k);
        return fields.at(k - 1);
    }
    // Each message brings its own carriage return in front, so the report's heading needs none
    // after it. An empty errorText is what tells the importer that no faults were found.
    void add(const QString &message) { m_result.errorText += u'\r' + message; }
    QString line() const { return QString::number(m_result.lineNumber); }

    bool checkHeader(const QStringList &fields);
    void checkArea(const QStringList &fields);
    void checkAreaSpecies(const QStringList &fields, int slot);
    void checkPlot(const QStringList &fields);
    void checkPieces(const QStringList &fields);
    bool logLengths() const;

    AppState &m_state;
    StandardFileCheck &m_result;
    QSet<double> m_plotIds;   // looked up once per record: a list would cost as the square of the plots
};

bool CheckPass::checkHeader(const QStringList &fields)
{
    // The first mismatch decides the message. The two words are compared without regard to letter
    // case, but the version must match as text: "3.01" is refused. A header that ends before a
    // field is reached throws instead of being rejected.
    if (field(fields, 1).compare(QLatin1String("KVL"), Qt::CaseInsensitive) != 0) {
        m_result.headerMessage = ImportText::NotKvlFile;
        return false;
    }
    if (field(fields, 2).compare(QLatin1String("STD"), Qt::CaseInsensitive) != 0) {
        m_result.headerMessage = ImportText::NotStandardType;
        return false;
    }
    if (field(fields, 3) != QLatin1String("03.01")) {
        m_result.headerMessage = ImportText::WrongFormatVersion;
        return false;
    }
    // The log-lengths box the flag is for takes 0, 1 or 2 (grayed) only.
    const double flag = vb::roundHalfEven(ImportValue(field(fields, 4)));
    // The flag has been rounded by now: 2.5 has become 2 and passes, 2.6 has become 3 and throws.
    // Naming the three values also refuses a value that is not a number, and makes the conversion
    // to int below exact.
    if (!(flag == 0 || flag == 1 || flag == 2))
        throw Error(ImportErrorNumber::InvalidCheckState,
                    QStringLiteral("Invalid property value: the log-lengths flag must be 0, 1 or 2"));
    m_result.logLengthsFlag = int(flag);
    return true;
}

void CheckPass::checkArea(const QStringList &fields)
{
    const QString prefix = QStringLiteral("Line ") + line() + QStringLiteral(": ");
    // A short record is tested on the fields it has.
    const double ageClass = ImportValue(FieldOrEmpty(fields, 6));
    // The code is tested before any rounding, so 3.4 is refused although it would round to 3. A
    // code of 1.5 passes and later selects class 2.
    if (ageClass < 1 || ageClass > 3)
        add(prefix + QStringLiteral("Record Type 1 - Age Class must be 1,2, or 3"));
    const QString foliageText = FieldOrEmpty(fields, 7);
    const double foliage = ImportValue(foliageText);
    // A number too near 0 to be held is caught by its text before the value is tested against the
    // range.
    if (ImportValueTooSmall(foliageText))
        add(prefix + QStringLiteral("Record Type 1 - Percent Foliage") + outOfRange(foliageText, QString()));
    else if (foliage < 0 || foliage > 100)
        add(prefix + QStringLiteral("Record Type 1 - Percent Foliage must be from 0 to 100"));
    // Entry k - 8 of AreaNumbers describes field k, from the acres in field 8 to the last transect
    // length in field 12. A field that is not numeric gets that message alone.
    for (int k = 8; k <= 12; ++k) {
        const QString text = FieldOrEmpty(fields, k);
        if (!numericOrEmpty(text))
            add(prefix + QString::fromLatin1(AreaNumbers[k - 8].notNumeric));
        else if (const QString fault = numberFault(text, QString::fromLatin1(AreaNumbers[k - 8].field), Sign::NotNegative);
                 !fault.isEmpty())
            add(prefix + QStringLiteral("Record Type 1 - ") + QString::fromLatin1(AreaNumbers[k - 8].name) + fault);
    }
    for (int slot = 1; slot <= 3; ++slot)
        checkAreaSpecies(fields, slot);
}

void CheckPass::checkAreaSpecies(const QStringList &fields, int slot)
{
    const QString prefix = QStringLiteral("Line ") + line() + QStringLiteral(": Record Type 1 - ");
    const QString species = QStringLiteral("Species %1").arg(slot);
    // Slots 1, 2 and 3 start at fields 13, 16 and 19, each with the code, the percent and the DBH.
    const int first = 13 + 3 * (slot - 1);
    const QString code = FieldOrEmpty(fields, first);
    bool specified = false;
    if (!code.isEmpty()) {
        // A code that is not found leaves the slot unspecified, just as an empty one does. An
        // unknown code with a percent of 40 therefore gives two messages: the code was not found,
        // and the percent must be 0.
        specified = FindSpeciesInUse(m_state.gRsSpecies, code);
        if (!specified)
            add(prefix + species + QStringLiteral(" Code: ") + code + QStringLiteral(" not found"));
    }
    const QString percentText = FieldOrEmpty(fields, first + 1);
    const QString dbhText = FieldOrEmpty(fields, first + 2);
    // The range is tested before wholeness: with a species, 120.5 is reported as outside 0 to 100
    // and 60.5 as not whole.
    const double percent = ImportValue(percentText);
    const double dbh = ImportValue(dbhText);
    if (!specified) {
        if (percent > 0)
            add(prefix + QStringLiteral("No Species specified ") + species + QStringLiteral(" Percent must 0"));
        if (dbh > 0)
            add(prefix + QStringLiteral("No Species specified ") + species + QStringLiteral(" DBH must 0"));
    }
    // The percent is read by its leading number, as the other value fields are ("60%" is 60).
    if (ImportValueTooSmall(percentText))
        add(prefix + species + QStringLiteral(" Percent") + outOfRange(percentText, QString()));
    else if (percent < 0 || percent > 100)
        add(prefix + species + QStringLiteral(" Percent must be from 0 to 100"));
    else if (const QString fault = wholeNumberFault(percent); specified && !fault.isEmpty())
        add(prefix + species + QStringLiteral(" Percent") + fault);   // without a species it must be 0, above
    // These tests apply only to a slot with a species; without one, a DBH above 0 has been
    // reported already.
    if (specified && !std::isfinite(dbh))
        add(prefix + species + QStringLiteral(" DBH") + outOfRange(dbhText, QString()));
    else if (const QString fault = wholeNumberFault(dbh); specified && !fault.isEmpty())
        add(prefix + species + QStringLiteral(" DBH") + fault);
}

void CheckPass::checkPlot(const QStringList &fields)
{
    // The fields below are read by position, so a record of another length cannot be checked
    // further. Its plot ID is not stored either, and the piece records of that plot are then
    // reported as having no matching plot.
    if (fields.size() != PlotFieldCount) {
        add(QStringLiteral("Line  ") + line() + QStringLiteral(": Incorrect number of data fields for record type 2"));
        return;
    }
    const QString plotId = fields.at(1);
    const QString plotNumber = QStringLiteral("PlotNumber");
    if (IsImportNumeric(plotId)) {
        // IDs are compared as numbers, so "1" and "1.0" are the same plot. An ID outside the range
        // is stored all the same, which spares its pieces a second complaint about a missing plot.
        const double id = ImportValue(plotId);
        if (m_plotIds.contains(id))
            add(QStringLiteral("Line ") + line() + QStringLiteral(": Record Type 2 - Duplicate Plot ID: ") + plotId);
        else
            m_plotIds.insert(id);
        if (!EntryInRange(plotNumber, id))
            add(QStringLiteral("Line ") + line() + QStringLiteral(": Record Type 2 - Plot ID") + outOfRange(plotId, plotNumber));
    } else if (!plotId.isEmpty()) {
        add(QStringLiteral("Line ") + line() + QStringLiteral(": Record Type 2 - Plot ID not numeric"));
    }
    const QString prefix = QStringLiteral("Line ") + line() + QStringLiteral(", Plot ") + plotId + QStringLiteral(": ");
    for (int k = 3; k <= PlotFieldCount; ++k) {
        // PlotFields starts at field 3, hence k - 3; the list of fields starts at index 0, hence k
        // - 1 below.
        const PlotField &plotField = PlotFields[k - 3];
        const QString text = fields.at(k - 1);
        const QString field = QString::fromLatin1(plotField.field);
        if (!numericOrEmpty(text))
            add(prefix + QString::fromLatin1(plotField.notNumeric));
        else if (const QString fault = numberFault(text, field, plotField.sign); !fault.isEmpty())
            add(prefix + QStringLiteral("Record Type 2 - ") + QString::fromLatin1(plotField.name) + fault);
    }
}

bool CheckPass::logLengths() const
{
    // A flag of 2 (grayed) counts like 0: the piece records then hold diameters only.
    return m_result.logLengthsFlag == 1;
}

void CheckPass::checkPieces(const QStringList &fields)
{
    const bool withLengths = logLengths();
    const QString plotId = FieldOrEmpty(fields, 2);
    const QString prefix = QStringLiteral("Line ") + line() + QStringLiteral(", Plot ") + plotId + QStringLiteral(": ");
    // Three leading fields (record type, plot ID, species) and twenty pieces: 3 + 20 diameters =
    // 23, or 3 + 20 pairs of diameter and length = 43. Unused pieces must still be present as
    // empty fields, and the reads by position below rely on this count.
    if (fields.size() != (withLengths ? 43 : 23)) {
        add(prefix + (withLengths ? QStringLiteral("Incorrect number of data fields for record type 3 (piece count)")
                                  : QStringLiteral("Incorrect number of data fields for record type 3 (diameters only)")));
        return;
    }
    const bool numericId = IsImportNumeric(plotId);
    if (!numericId && !plotId.isEmpty())
        add(QStringLiteral("Line ") + line() + QStringLiteral(", Plot ") + plotId
            + QStringLiteral(": : Record Type 3 - Plot ID is not numeric"));
    // Only plots from earlier lines are known here. An ID that is not numeric gets this message
    // after the one above; an empty ID gets this one alone.
    if (!numericId || !m_plotIds.contains(ImportValue(plotId)))
        add(prefix + QStringLiteral("Record Type 3 - A matching plot number was not found"));
    const QString species = fields.at(2);
    if (species.isEmpty())
        add(prefix + QStringLiteral("Record Type 3 - Species Code must not be blank"));
    else if (!FindSpeciesInUse(m_state.gRsSpecies, species))
        add(QStringLiteral("Line ") + line() + QStringLiteral(", Species ") + species
            + QStringLiteral(": Record Type 3 - Species not found"));

    const QString piecePrefix = QStringLiteral("Line ") + line() + QStringLiteral(", Plot ") + plotId
                              + QStringLiteral(", Species ") + species + QStringLiteral(": Record Type 3 - ");
    for (int k = 1; k <= PiecesPerRecord; ++k) {
        // With lengths, piece k has its diameter in field 2k + 2 and its length in field 2k + 3:
        // piece 1 in fields 4 and 5, piece 20 in 42 and 43. Without lengths the diameters fill
        // fields 4 to 23. The final - 1 turns the field number into an index.
        const QString diameter = fields.at((withLengths ? 2 * k + 2 : k + 3) - 1);
        const QString dbh = piecePrefix + QStringLiteral("DBH") + QString::number(k);
        const QString diameterField = QStringLiteral("Dia%1").arg(k);
        if (IsImportNumeric(diameter)) {
            const double d = ImportValue(diameter);
            // A diameter of 0 marks an unused piece and passes. Otherwise 3 itself is refused, as
            // are negative numbers, while 3.1 is taken.
            if (d != 0 && d <= 3)
                add(dbh + QStringLiteral(" must be greater than 3 inches"));
            else if (!EntryInRange(diameterField, d))
                add(dbh + outOfRange(diameter, diameterField));
        } else if (!diameter.isEmpty()) {
            add(dbh + QStringLiteral(" is not numeric"));
        }
        if (!withLengths)
            continue;
        const QString length = fields.at(2 * k + 3 - 1);
        const QString lenght = piecePrefix + QStringLiteral("Lenght") + QString::number(k);
        if (length.isEmpty())
            continue;
        const QString lengthField = QStringLiteral("Len%1").arg(k);
        // A length of 0 is a fault only beside a diameter: 0 with a diameter of 4 is reported, 0
        // with a diameter of 0 is an unused piece.
        if (!IsImportNumeric(length))
            add(lenght + QStringLiteral(" is not numeric"));
        else if (ImportValue(length) == 0 && ImportValue(diameter) > 0)
            add(lenght + QStringLiteral("Lenght is missing"));
        else if (const QString fault = numberFault(length, lengthField, Sign::NotNegative); !fault.isEmpty())
            add(piecePrefix + QStringLiteral("Length") + QString::number(k) + fault);
    }
}

void CheckPass::run(const QStringList &lines)
{
    // Lines are counted as they are taken, as when the file was read line by line.
    auto next = [&lines, this](QString &text) {
        if (m_result.lineNumber >= lines.size())
            return false;
        // The number serves first as the index of the line to take and, once raised, as that
        // line's number counted from 1, which the messages name. At the end of the lines it stays
        // at the last line taken.
        text = lines.at(m_result.lineNumber++);
        return true;
    };
    // ReadImportLines has left its count of lines here, so the counter must go back to 0 before
    // the first line is taken.
    m_result.lineNumber = 0;
    QString text;
    if (!next(text)) {
        // No line was taken, so the number is set to 1 to keep the error from naming record 0.
        m_result.lineNumber = 1;
        throw Error(ImportErrorNumber::PastEnd, QStringLiteral("Input past end of file: the file is empty"));
    }
    if (!checkHeader(SplitImportLine(text))) {
        m_result.outcome = StandardFileCheck::Outcome::HeaderRejected;
        return;
    }

    m_result.errorText.clear();
    if (!next(text))
        throw Error(ImportErrorNumber::PastEnd, QStringLiteral("Input past end of file: the analysis area record is missing"));
    QStringList fields = SplitImportLine(text);
    // The read of fields.at(0) below needs at least one field.
    if (fields.isEmpty())
        missingField(1);
    // A wrong count is noted, but the check goes on: checkArea reads absent fields as empty,
    // unlike the plot and piece checks, which give up on such a record.
    if (fields.size() != AreaFieldCount)
        add(QStringLiteral("Line #") + line() + QStringLiteral(": Incorrect number of data fields for record type 1"));
    // The type is compared as text here, so "1.0" is not accepted. Without this record the pass
    // stops, and the plots and pieces after it are not checked.
    if (fields.at(0) != QLatin1String("1")) {
        add(QStringLiteral("Line ") + line() + QStringLiteral(": Analysis Area information not found (Record type 1)"));
        return;
    }
    checkArea(fields);

    m_plotIds.clear();
    while (next(text)) {
        fields = SplitImportLine(text);
        const double type = ImportValue(field(fields, 1));
        if (type == 2)
            checkPlot(fields);
        else if (type == 3)
            checkPieces(fields);
        else
            add(QStringLiteral("Line ") + line()
                + QStringLiteral(": An invalid record type was detected, only rec types 1,2, or 3 allowed."));
    }
}

}

StandardFileCheck CheckStandardFile(AppState &state, const QString &path)
{
    StandardFileCheck result;
    try {
        // The line number doubles as the reader's count, so after a read failure it tells how many
        // lines were read whole. The file is read to its end before the first check, which means a
        // read failure comes ahead of a wrong header.
        result.lines = ReadImportLines(path, result.lineNumber);
        CheckPass(state, result).run(result.lines);
    } catch (const Error &e) {
        // The outcome must be looked at before errorText, which may still hold messages from lines
        // checked before the failure. The lines are dropped so that a file that failed partway
        // leaves none to be written.
        result.outcome = StandardFileCheck::Outcome::ReadFailed;
        result.failure = e;
        result.lines.clear();
    }
    return result;
}

}
