#include "import/StandardFileCheck.h"
#include "import/ImportFields.h"
#include "import/ImportLineReader.h"
#include "import/ImportMessages.h"
#include "import/SpeciesInUse.h"
#include "inventory/AppState.h"
#include "inventory/MainWindowServices.h"
#include "support/VbConversions.h"

#include <QList>
#include <cmath>

namespace brn {

namespace {

const char *const AreaNumberMessages[] = {
    "Record Type 1 - Acres must be numeric",
    "Record Type 1 - Transect Length for 1 hour fuels not numeric",
    "Record Type 1 - Transect Length for 10 hour fuels not numeric",
    "Record Type 1 - Transect Length for 100 hour fuels not numeric",
    "Record Type 1 - Transect Length for 1000 hour fuels not numeric",
};

// Fields 3 to 13 of a plot record, each "numeric or empty".
const char *const PlotFieldMessages[] = {
    "Record Type 2 - Slope  not numeric",
    "Record Type 2 - Fuelbed depth 1 is not numeric",
    "Record Type 2 - Fuelbed depth 2 is not numeric",
    "Record Type 2 - Fuelbed depth 3 is not numeric",
    "Record Type 2 - Duff depth 1 is not numeric",
    "Record Type 2 - Duff depth 2 is not numeric",
    "Record Type 2 - Particle count 1 is not numeric",
    "Record Type 2 - Particle count 2 is not numeric",
    "Record Type 2 - Particle count 3 is not numeric",
    "Record Type 2 - Herb Loading is not numeric",
    "Record Type 2 - Woody Loading is not numeric",
};

constexpr int AreaFieldCount = 21;
constexpr int PlotFieldCount = 13;
constexpr int PiecesPerRecord = 20;

bool numericOrEmpty(const QString &field)
{
    return field.isEmpty() || IsImportNumeric(field);
}

class CheckPass {
public:
    CheckPass(AppState &state, StandardFileCheck &result) : m_state(state), m_result(result) {}

    void run(const QString &path);

private:
    [[noreturn]] void missingField(int k) const
    {
        throw Error(ImportErrorNumber::MissingField, QStringLiteral("Line %1 has no field %2").arg(m_result.lineNumber).arg(k));
    }
    QString field(const QStringList &fields, int k) const
    {
        if (k > fields.size())
            missingField(k);
        return fields.at(k - 1);
    }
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
    QList<double> m_plotIds;
};

bool CheckPass::checkHeader(const QStringList &fields)
{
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
    // The log-lengths box takes 0, 1 or 2 (grayed) only.
    const double flag = vb::roundHalfEven(ImportValue(field(fields, 4)));
    if (!(flag == 0 || flag == 1 || flag == 2))
        throw Error(ImportErrorNumber::InvalidCheckState,
                    QStringLiteral("Invalid property value: the log-lengths flag must be 0, 1 or 2"));
    if (m_state.mainWindow)
        m_state.mainWindow->setControlText(AreaControl::ThreePlusLens, QString::number(int(flag)));
    return true;
}

void CheckPass::checkArea(const QStringList &fields)
{
    const QString prefix = QStringLiteral("Line ") + line() + QStringLiteral(": ");
    // A short record is tested on the fields it has.
    const double ageClass = ImportValue(FieldOrEmpty(fields, 6));
    if (ageClass < 1 || ageClass > 3)
        add(prefix + QStringLiteral("Record Type 1 - Age Class must be 1,2, or 3"));
    const double foliage = ImportValue(FieldOrEmpty(fields, 7));
    if (foliage < 0 || foliage > 100)
        add(prefix + QStringLiteral("Record Type 1 - Percent Foliage must be from 0 to 100"));
    for (int k = 8; k <= 12; ++k)
        if (!numericOrEmpty(FieldOrEmpty(fields, k)))
            add(prefix + QString::fromLatin1(AreaNumberMessages[k - 8]));
    for (int slot = 1; slot <= 3; ++slot)
        checkAreaSpecies(fields, slot);
}

void CheckPass::checkAreaSpecies(const QStringList &fields, int slot)
{
    const QString prefix = QStringLiteral("Line ") + line() + QStringLiteral(": Record Type 1 - ");
    const QString species = QStringLiteral("Species %1").arg(slot);
    const int first = 13 + 3 * (slot - 1);
    const QString code = FieldOrEmpty(fields, first);
    bool specified = false;
    if (!code.isEmpty()) {
        specified = FindSpeciesInUse(m_state.gRsSpecies, code);
        if (!specified)
            add(prefix + species + QStringLiteral(" Code: ") + code + QStringLiteral(" not found"));
    }
    const double percent = ImportValue(FieldOrEmpty(fields, first + 1));
    const double dbh = ImportValue(FieldOrEmpty(fields, first + 2));
    if (!specified) {
        if (percent > 0)
            add(prefix + QStringLiteral("No Species specified ") + species + QStringLiteral(" Percent must 0"));
        if (dbh > 0)
            add(prefix + QStringLiteral("No Species specified ") + species + QStringLiteral(" DBH must 0"));
    }
    if (percent < 0 || percent > 100)
        add(prefix + species + QStringLiteral(" Percent must be from 0 to 100"));
}

void CheckPass::checkPlot(const QStringList &fields)
{
    if (fields.size() != PlotFieldCount) {
        add(QStringLiteral("Line  ") + line() + QStringLiteral(": Incorrect number of data fields for record type 2"));
        return;
    }
    const QString plotId = fields.at(1);
    if (IsImportNumeric(plotId)) {
        const double id = ImportValue(plotId);
        if (m_plotIds.contains(id))
            add(QStringLiteral("Line ") + line() + QStringLiteral(": Record Type 2 - Duplicate Plot ID: ") + plotId);
        else
            m_plotIds.append(id);
    } else if (!plotId.isEmpty()) {
        add(QStringLiteral("Line ") + line() + QStringLiteral(": Record Type 2 - Plot ID not numeric"));
    }
    const QString prefix = QStringLiteral("Line ") + line() + QStringLiteral(", Plot ") + plotId + QStringLiteral(": ");
    for (int k = 3; k <= PlotFieldCount; ++k)
        if (!numericOrEmpty(fields.at(k - 1)))
            add(prefix + QString::fromLatin1(PlotFieldMessages[k - 3]));
}

bool CheckPass::logLengths() const
{
    return m_state.mainWindow && m_state.mainWindow->controlText(AreaControl::ThreePlusLens).trimmed() == QLatin1String("1");
}

void CheckPass::checkPieces(const QStringList &fields)
{
    const bool withLengths = logLengths();
    const QString plotId = FieldOrEmpty(fields, 2);
    const QString prefix = QStringLiteral("Line ") + line() + QStringLiteral(", Plot ") + plotId + QStringLiteral(": ");
    if (fields.size() != (withLengths ? 43 : 23)) {
        add(prefix + (withLengths ? QStringLiteral("Incorrect number of data fields for record type 3 (piece count)")
                                  : QStringLiteral("Incorrect number of data fields for record type 3 (diameters only)")));
        return;
    }
    const bool numericId = IsImportNumeric(plotId);
    if (!numericId && !plotId.isEmpty())
        add(QStringLiteral("Line ") + line() + QStringLiteral(", Plot ") + plotId
            + QStringLiteral(": : Record Type 3 - Plot ID is not numeric"));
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
        const QString diameter = fields.at((withLengths ? 2 * k + 2 : k + 3) - 1);
        const QString dbh = piecePrefix + QStringLiteral("DBH") + QString::number(k);
        if (IsImportNumeric(diameter)) {
            const double d = ImportValue(diameter);
            if (d != 0 && d <= 3)
                add(dbh + QStringLiteral(" must be greater than 3 inches"));
        } else if (!diameter.isEmpty()) {
            add(dbh + QStringLiteral(" is not numeric"));
        }
        if (!withLengths)
            continue;
        const QString length = fields.at(2 * k + 3 - 1);
        const QString lenght = piecePrefix + QStringLiteral("Lenght") + QString::number(k);
        if (length.isEmpty())
            continue;
        if (!IsImportNumeric(length))
            add(lenght + QStringLiteral(" is not numeric"));
        else if (ImportValue(length) == 0 && ImportValue(diameter) > 0)
            add(lenght + QStringLiteral("Lenght is missing"));
    }
}

void CheckPass::run(const QString &path)
{
    m_result.lineNumber = 0;
    ImportLineReader reader(path);
    QString text;
    m_result.lineNumber = 1;
    if (!reader.readLine(text))
        throw Error(ImportErrorNumber::PastEnd, QStringLiteral("Input past end of file: the file is empty"));
    if (!checkHeader(SplitImportLine(text))) {
        m_result.outcome = StandardFileCheck::Outcome::HeaderRejected;
        return;
    }

    m_result.errorText.clear();
    if (!reader.readLine(text))
        throw Error(ImportErrorNumber::PastEnd, QStringLiteral("Input past end of file: the analysis area record is missing"));
    m_result.lineNumber = 2;
    QStringList fields = SplitImportLine(text);
    if (fields.isEmpty())
        missingField(1);
    if (fields.size() != AreaFieldCount)
        add(QStringLiteral("Line #") + line() + QStringLiteral(": Incorrect number of data fields for record type 1"));
    if (fields.at(0) != QLatin1String("1")) {
        add(QStringLiteral("Line ") + line() + QStringLiteral(": Analysis Area information not found (Record type 1)"));
        return;
    }
    checkArea(fields);

    m_plotIds.clear();
    while (reader.readLine(text)) {
        ++m_result.lineNumber;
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
        CheckPass(state, result).run(path);
    } catch (const Error &e) {
        result.outcome = StandardFileCheck::Outcome::ReadFailed;
        result.failure = e;
    }
    return result;
}

}
