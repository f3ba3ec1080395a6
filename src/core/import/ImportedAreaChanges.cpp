#include "import/ImportedAreaChanges.h"
#include "import/ImportFields.h"
#include "import/SpeciesInUse.h"
#include "import/StandardFileWrite.h"
#include "inventory/AppState.h"
#include "inventory/Connection.h"
#include "inventory/CreateInventory.h"
#include "inventory/InventoryAreaMapping.h"
#include "inventory/MainWindowServices.h"
#include "support/DateText.h"
#include "support/VbConversions.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <functional>

namespace brn {

namespace {

const QString NoValue = QStringLiteral("(none)");
const QString NoSpecies = QStringLiteral("<No Species>");
const QString Arrow = QStringLiteral(" \u2192 ");

// A box's text, by its control and the area record's field that it stands for.
using AreaTexts = std::function<QString(AreaControl control, const QString &field)>;

// The values the inventory holds: the window's texts, which the next save stores, or
// without a window the area record's fields.
AreaTexts inventoryTexts(AppState &state)
{
    // The function keeps a reference to the state and reads it at each call, so it must not
    // outlive the state and shows the values of that moment.
    return [&state](AreaControl control, const QString &field) {
        if (state.mainWindow)
            return state.mainWindow->controlText(control);
        // Without a window the date comes from InventoryDateText, and the field name passed in is
        // not used for it.
        if (control == AreaControl::Date)
            return InventoryDateText(state);
        Recordset &area = state.gRsInventoryArea;
        if (!area.isOpen() || area.recordCount() == 0)
            return QString();
        // The value is read from the current row, so a cursor beyond either end is first put on a
        // row; a cursor already on a row stays where it is.
        if (area.eof() || area.bof())
            area.moveFirst();
        return vb::toText(area.value(field));
    };
}

// The values a new inventory of this kind starts with: the boxes as the creation fills
// them, or without a window the template's area record, which it then keeps (blanks and
// zeros, also when the template cannot be read).
AreaTexts startingTexts(AppState &state)
{
    if (state.mainWindow) {
        QHash<AreaControl, QString> texts;
        for (const auto &[control, text] : NewInventoryAreaTexts(state))
            texts.insert(control, text);
        // The texts are captured by copy, as the function is used after this one has returned. A
        // control the creation does not fill gives an empty text.
        return [texts](AreaControl control, const QString &) { return texts.value(control); };
    }
    QHash<QString, QString> fields;   // by lower-case field name
    // An error here is not passed on: the fields not yet collected are then looked up as empty
    // texts, which the comparison takes as no value or as 0.
    try {
        Connection templateFile;
        templateFile.open(state.folder.templatePath(), Connection::Access::ReadOnly);
        QSqlQuery area = templateFile.exec(QStringLiteral("SELECT * FROM InventoryArea"));
        if (area.next())
            for (int i = 0; i < area.record().count(); ++i)
                fields.insert(area.record().fieldName(i).toLower(), vb::toText(area.value(i)));
    } catch (const Error &) {
    }
    // The field name is lowered here as it was when stored, so a caller's spelling such as
    // "AgeClasstext" finds the column whatever its letter case.
    return [fields](AreaControl, const QString &field) { return fields.value(field.toLower()); };
}

QString shownText(const QString &text)
{
    // Blanks alone and an empty text both become "(none)" and so do not differ. Other text is kept
    // untrimmed: "Ridge " and "Ridge" do differ.
    return text.trimmed().isEmpty() ? NoValue : text;
}

QString shownNumber(double value)
{
    // Fifteen significant digits show 0.1 as 0.1, without the tail of its binary form.
    return QString::number(value, 'g', 15);
}

QString shownSpecies(const QString &text)
{
    // An empty slot and the list's "<No Species>" entry mean the same, so a file without a code
    // matches a box that shows that entry.
    const QString name = text.trimmed();
    return name.isEmpty() || name == NoSpecies ? NoSpecies : name;
}

// Collects the differences in the order its methods are called. It keeps references to the state
// and the fields, so both must live as long as the object does; in changesFrom they do.
class Comparison {
public:
    Comparison(AppState &state, const QStringList &fields, AreaTexts inventory)
        : m_state(state), m_fields(fields), m_inventory(std::move(inventory))
    {
    }

    void text(const QString &name, AreaControl control, const char *field, int k)
    {
        const QString inventory = m_inventory(control, QString::fromLatin1(field));
        const QString file = FieldOrEmpty(m_fields, k);
        add(name, shownText(inventory), shownText(file));
    }
    void number(const QString &name, AreaControl control, const char *field, int k)
    {
        // Both sides are compared as numbers, so "10" in the box and "10.0" in the file are no
        // change. The texts are made only once the values differ.
        const double inventory = vb::Val(m_inventory(control, QString::fromLatin1(field)));
        const double file = ImportValue(FieldOrEmpty(m_fields, k));
        if (inventory != file)
            m_changes << AreaValueChange{name, shownNumber(inventory), shownNumber(file)};
    }
    void date(const QStringList &lines)
    {
        // An inventory date that can be read is written in the same form as the file's, so two
        // spellings of one day are no change. One that cannot be read is compared as it stands,
        // and an unreadable file date is shown by the text of field 4.
        QString inventory = m_inventory(AreaControl::Date, QStringLiteral("InventoryDate"));
        if (const std::optional<QDate> d = ParseDateText(inventory))
            inventory = ShownDateText(*d);
        const std::optional<QDate> file = ImportedInventoryDate(lines);
        add(QStringLiteral("Date Taken"), shownText(inventory), file ? ShownDateText(*file) : shownText(FieldOrEmpty(m_fields, 4)));
    }
    void ageClass()
    {
        // A code without an entry leaves the list, which the calculation reads, as it is.
        const std::optional<QString> file = ImportedAgeClassText(m_state, ImportValue(FieldOrEmpty(m_fields, 6)));
        if (file)
            add(QStringLiteral("Age Class"), shownText(m_inventory(AreaControl::AgeClass, QStringLiteral("AgeClasstext"))),
                shownText(*file));
    }
    void species(int slot, AreaControl control)
    {
        // The file holds a family code where the inventory holds the species' text, so the code is
        // translated first. FindSpeciesInUse leaves the recordset on the row it found, and the
        // next read depends on that; the shared recordset's cursor moves. A code that is not found
        // is compared as no species.
        const QString code = FieldOrEmpty(m_fields, 13 + 3 * (slot - 1));
        const QString file = FindSpeciesInUse(m_state.gRsSpecies, code)
                                 ? vb::toText(m_state.gRsSpecies.value(QStringLiteral("SpeciesText")))
                                 : QString();
        add(QStringLiteral("Species %1").arg(slot),
            shownSpecies(m_inventory(control, QStringLiteral("Species%1Text").arg(slot))), shownSpecies(file));
    }
    void logLengths(int flag)
    {
        // Only 1 counts as using log lengths. A grayed box (2) is the same as an unticked one (0)
        // on both sides, so a file flag of 2 against an inventory value of 0 is no change.
        const bool inventory = vb::Val(m_inventory(AreaControl::ThreePlusLens, QStringLiteral("Use3PlusLens"))) == 1;
        const bool file = flag == 1;
        if (inventory != file)
            m_changes << AreaValueChange{LogLengthsName, yesNo(inventory), yesNo(file)};
    }
    QList<AreaValueChange> changes() const { return m_changes; }

private:
    static QString yesNo(bool on) { return on ? QStringLiteral("Yes") : QStringLiteral("No"); }
    void add(const QString &name, const QString &inventory, const QString &file)
    {
        // Compares the texts as they will be shown, so callers must bring both into the same form
        // first. Numbers and the log-lengths choice are compared by value and do not pass through
        // here.
        if (inventory != file)
            m_changes << AreaValueChange{name, inventory, file};
    }

    AppState &m_state;
    const QStringList &m_fields;
    AreaTexts m_inventory;
    QList<AreaValueChange> m_changes;
};

}

namespace {

QList<AreaValueChange> changesFrom(AppState &state, const QStringList &lines, int logLengthsFlag, const AreaTexts &inventory)
{
    // Without a second line every field is read as empty; the comparison still runs.
    const QStringList fields = lines.size() > 1 ? SplitImportLine(lines.at(1)) : QStringList();
    Comparison c(state, fields, inventory);
    c.text(QStringLiteral("Site Name"), AreaControl::AreaLocation, "LocationName", 2);
    c.text(QStringLiteral("Organization"), AreaControl::Org, "Organization", 3);
    c.date(lines);
    c.text(QStringLiteral("Taken By"), AreaControl::InventoryBy, "InventoryBy", 5);
    c.ageClass();
    c.number(QStringLiteral("% Foliage Retained"), AreaControl::Needles, "NeedlesRetainedPercent", 7);
    c.number(QStringLiteral("Acres"), AreaControl::Acres, "Acres", 8);
    c.number(QStringLiteral("Transect Length 0\" - .25\""), AreaControl::TranLen1, "TrnsLen0_25", 9);
    c.number(QStringLiteral("Transect Length .26\" - 1\""), AreaControl::TranLen2, "TrnsLen25_1", 10);
    c.number(QStringLiteral("Transect Length 1.1\" - 3\""), AreaControl::TranLen3, "TrnsLen1_3", 11);
    c.number(QStringLiteral("Transect Length 3.1\" +"), AreaControl::TranLen4, "TrnsLen3", 12);
    const AreaControl lists[] = {AreaControl::SpPercent1, AreaControl::SpPercent2, AreaControl::SpPercent3};
    const AreaControl percents[] = {AreaControl::Percent1, AreaControl::Percent2, AreaControl::Percent3};
    const AreaControl dbhs[] = {AreaControl::DBH1, AreaControl::DBH2, AreaControl::DBH3};
    const char *percentFields[] = {"SpeciesPercent1", "SpeciesPercent2", "SpeciesPercent3"};
    const char *dbhFields[] = {"Species1DBH", "Species2DBH", "Species3DBH"};
    for (int slot = 1; slot <= 3; ++slot) {
        // Each species takes three fields, code, percent and DBH: slot 1 starts at field 13, slot
        // 2 at 16 and slot 3 at 19, so the percent of slot 2 is field 17 and its DBH field 18.
        const int first = 13 + 3 * (slot - 1);
        c.species(slot, lists[slot - 1]);
        c.number(QStringLiteral("Species %1 Percent").arg(slot), percents[slot - 1], percentFields[slot - 1], first + 1);
        c.number(QStringLiteral("Species %1 Avg. DBH").arg(slot), dbhs[slot - 1], dbhFields[slot - 1], first + 2);
    }
    c.logLengths(logLengthsFlag);
    return c.changes();
}

}

QList<AreaValueChange> ImportedAreaChanges(AppState &state, const QStringList &lines, int logLengthsFlag)
{
    return changesFrom(state, lines, logLengthsFlag, inventoryTexts(state));
}

bool ReplacesEnteredValues(AppState &state, const QStringList &lines, int logLengthsFlag,
                           const QList<AreaValueChange> &changes)
{
    // A value as a new inventory starts with it differs from the file's exactly as the
    // inventory's does: the same change, inventory side and all.
    const QList<AreaValueChange> fromStart = changesFrom(state, lines, logLengthsFlag, startingTexts(state));
    // With 10 acres in the file and 0 at the start, an inventory still at 0 gives the change 0 to
    // 10 in both lists, and nothing entered is lost. An inventory at 5 gives 5 to 10, which the
    // starting list does not have, so the answer is true.
    return std::any_of(changes.begin(), changes.end(),
                       [&](const AreaValueChange &change) { return !fromStart.contains(change); });
}

QString ReplaceAreaQuestion(const QList<AreaValueChange> &changes)
{
    QString text = QStringLiteral("The analysis area in the import file differs from this inventory's:\r");
    QString lengths;
    for (const AreaValueChange &change : changes) {
        text += change.name + QStringLiteral(": ") + change.inventoryValue + Arrow + change.fileValue + u'\r';
        // The test relies on the words that Comparison::yesNo writes; a change of "Yes" there must
        // be made here too. The explanation is held back in lengths so that it follows the whole
        // list of changes.
        if (change.name == LogLengthsName)
            lengths = change.fileValue == QLatin1String("Yes")
                ? QStringLiteral("The file's pieces carry log lengths. With Yes this inventory uses log lengths for "
                                 "every piece, and Validate lists the pieces already entered that have none; with No "
                                 "the file's lengths are kept with its pieces but not used while \"")
                      + LogLengthsName + QStringLiteral("\" is not ticked.\r")
                : QStringLiteral("The file's pieces carry no log lengths. With Yes this inventory no longer uses log "
                                 "lengths, also for the pieces already entered; with No it keeps using them, and "
                                 "Validate lists the imported pieces as missing their lengths.\r");
    }
    return text + u'\r' + lengths
         + QStringLiteral("Do you wish to replace this inventory's values with the file's?\r"
                          "Yes: replace them. No: keep this inventory's values and add the plots and pieces only. "
                          "Cancel: import nothing.");
}

std::optional<QString> ImportedAgeClassText(AppState &state, double code)
{
    if (!state.gRsAgeClass.isOpen())
        return std::nullopt;
    // Halves go to the even number: a code of 1.5 or 2.5 selects class 2, and 1.4 selects class 1.
    const double wanted = vb::roundHalfEven(code);
    // The rows are walked on a clone, so the loop makes its moves there and not on gRsAgeClass.
    Recordset ages = state.gRsAgeClass.clone();
    for (ages.moveFirst(); !ages.eof(); ages.moveNext())
        if (vb::toDouble(ages.value(QStringLiteral("AgeClassCode"))) == wanted)
            return vb::toText(ages.value(QStringLiteral("AgeClassText")));
    return std::nullopt;
}

}
