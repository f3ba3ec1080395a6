#include "inventory/InventoryAreaMapping.h"
#include "inventory/AppState.h"
#include "inventory/CreateInventory.h"
#include "inventory/LifeCycleSupport.h"
#include "inventory/MainWindowServices.h"
#include "inventory/SpeciesCodes.h"
#include "inventory/StructureCheck.h"
#include "inventory/WorkingCopy.h"
#include "support/Error.h"
#include "support/StoredNumber.h"
#include "support/VbConversions.h"

#include "support/DateText.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <optional>

namespace brn {

namespace {

enum class Conversion {
    Check,            // yes/no <-> check value "0"/"1"
    Text,             // text; an empty box is stored as one blank
    Date,             // a text that reads as a date, else nothing
    Number,           // text of the number <-> leading number of the text
    NumberIfFilled,   // as Number, stored only when the box is not empty
    Break,            // as Number, stored only for planar intercept
    AgeClass,         // the age-class list's text, stored only when not empty
    SpeciesText,      // a composition list's text, stored only when not empty
};

struct AreaField {
    const char *field;
    AreaControl control;
    Conversion conversion;
    int slot = 0;     // composition slot of a SpeciesText row
};

// Field <-> control <-> conversion, in the order the controls are filled.
const AreaField AreaFields[] = {
    {"Use3PlusLens", AreaControl::ThreePlusLens, Conversion::Check},
    {"LocationName", AreaControl::AreaLocation, Conversion::Text},
    {"Organization", AreaControl::Org, Conversion::Text},
    {"InventoryDate", AreaControl::Date, Conversion::Date},
    {"InventoryBy", AreaControl::InventoryBy, Conversion::Text},
    {"NeedlesRetainedPercent", AreaControl::Needles, Conversion::Number},
    {"Acres", AreaControl::Acres, Conversion::Text},
    {"TrnsLen0_25", AreaControl::TranLen1, Conversion::Number},
    {"TrnsLen25_1", AreaControl::TranLen2, Conversion::Number},
    {"TrnsLen1_3", AreaControl::TranLen3, Conversion::Number},
    {"TrnsLen3", AreaControl::TranLen4, Conversion::Number},
    {"Lrgebrk1", AreaControl::LrgeWdyBp1, Conversion::Break},
    {"Lrgebrk2", AreaControl::LrgeWdyBp2, Conversion::Break},
    {"Lrgebrk3", AreaControl::LrgeWdyBp3, Conversion::Break},
    {"AgeClasstext", AreaControl::AgeClass, Conversion::AgeClass},
    {"Species1tEXT", AreaControl::SpPercent1, Conversion::SpeciesText, 1},
    {"Species2tEXT", AreaControl::SpPercent2, Conversion::SpeciesText, 2},
    {"Species3tEXT", AreaControl::SpPercent3, Conversion::SpeciesText, 3},
    {"SpeciesPercent1", AreaControl::Percent1, Conversion::Number},
    {"SpeciesPercent2", AreaControl::Percent2, Conversion::Number},
    {"SpeciesPercent3", AreaControl::Percent3, Conversion::Number},
    {"Species1DBH", AreaControl::DBH1, Conversion::NumberIfFilled},
    {"Species2DBH", AreaControl::DBH2, Conversion::NumberIfFilled},
    {"Species3DBH", AreaControl::DBH3, Conversion::NumberIfFilled},
};

// The date box's text for a stored value: a date shown in the desktop's form, anything that
// is no date as nothing. Stored text is read in its own fixed order, never the desktop's, so
// that a save on a day-first desktop keeps the day.
QString dateText(const QVariant &value)
{
    if (vb::isNull(value))
        return QString();
    if (value.typeId() == QMetaType::QDate || value.typeId() == QMetaType::QDateTime)
        return ShownDateText(value.toDate());
    const std::optional<QDate> date = ParseStoredDateText(value.toString());
    return date ? ShownDateText(*date) : QString();
}

QString numberText(const QVariant &value)
{
    return vb::isNull(value) ? QStringLiteral("0") : vb::plainText(value);
}

// What a numeric box stores: the number its text stands for, read as the validation and the
// calculation read it, or, for a text that holds no number (loaded from the file, since
// typing puts only digits in), that text itself: it stays as it was until the user changes
// it, and the validation names it meanwhile.
QVariant numberToStore(const QString &text)
{
    if (HoldsNoNumber(text))
        return text;
    return BoxNumber(text);
}

// Stores a numeric box's value, unless the box still shows what the record holds: a value
// the user did not change stays as stored, whatever text another tool stored it as.
void storeNumber(Recordset &area, const QString &field, const QString &text)
{
    const QVariant stored = area.value(field);
    if (!vb::isNull(stored) && text == numberText(stored))
        return;
    area.setValue(field, numberToStore(text));
}

QString checkText(const QVariant &value)
{
    return vb::toDouble(value) != 0 ? QStringLiteral("1") : QStringLiteral("0");
}

// The empty state of every control, so no field of the previous inventory survives a load.
void clearControls(MainWindowServices &window)
{
    for (const AreaField &f : AreaFields) {
        if (f.conversion == Conversion::AgeClass)
            window.setAgeClassText(QString());
        else
            window.setControlText(f.control, f.conversion == Conversion::Check ? QStringLiteral("0") : QString());
    }
}

// Shows the slot's stored code in its list's tool tip.
void showCompositionCodeTip(AppState &state, MainWindowServices &window, const AreaField &f)
{
    const QVariant stored = state.gRsInventoryArea.value(QStringLiteral("Species%1").arg(f.slot));
    window.setControlToolTip(f.control, QStringLiteral("Species Code: ") + GetBRNSpeciesCode(state, threeDigitSpeciesCode(stored)) + u'('
                                            + vb::toText(stored) + u')');
}

// Puts the code of the list entry showing the slot's stored text into the slot's code
// field (buffered: the next update writes it) and shows the code in the tool tip.
void deriveSpeciesCode(AppState &state, MainWindowServices &window, const AreaField &f, const QString &text)
{
    const int code = window.selectCompositionSpecies(f.slot, text);
    window.setControlText(f.control, text);
    if (code >= 0)
        state.gRsInventoryArea.setValue(QStringLiteral("Species%1").arg(f.slot), code);
    showCompositionCodeTip(state, window, f);
}

// The area record the window's fields load from and save to, made current; the
// recordset must be open and hold it.
Recordset &areaRecord(AppState &state)
{
    Recordset &area = state.gRsInventoryArea;
    if (!area.isOpen())
        throw Error(ErrorNumber::ObjectClosed, QStringLiteral("Operation is not allowed when the object is closed."));
    if (area.recordCount() == 0)
        throw Error(ErrorNumber::NoCurrentRecord, QStringLiteral("The inventory has no area record."));
    if (area.eof() || area.bof())
        area.moveFirst();
    return area;
}

}

void LoadAreaControls(AppState &state)
{
    MainWindowServices *window = state.mainWindow;
    if (!window)
        return;
    Recordset &area = areaRecord(state);

    clearControls(*window);
    for (const AreaField &f : AreaFields) {
        const QVariant value = area.value(QString::fromLatin1(f.field));
        switch (f.conversion) {
        case Conversion::Check:
            window->setControlText(f.control, checkText(value));
            break;
        case Conversion::Text:
            window->setControlText(f.control, vb::toText(value));
            break;
        case Conversion::Date:
            window->setControlText(f.control, dateText(value));
            break;
        case Conversion::Number:
        case Conversion::NumberIfFilled:
        case Conversion::Break:
            window->setControlText(f.control, numberText(value));
            break;
        case Conversion::AgeClass:
            window->setAgeClassText(vb::toText(value));
            break;
        case Conversion::SpeciesText:
            deriveSpeciesCode(state, *window, f, vb::toText(value));
            break;
        }
    }
}

void LoadClassBreakControls(AppState &state)
{
    MainWindowServices *window = state.mainWindow;
    if (!window)
        return;
    Recordset &area = areaRecord(state);
    for (const AreaField &f : AreaFields)
        if (f.conversion == Conversion::Break)
            window->setControlText(f.control, numberText(area.value(QString::fromLatin1(f.field))));
}

void LoadCompositionCodeTips(AppState &state)
{
    MainWindowServices *window = state.mainWindow;
    if (!window)
        return;
    areaRecord(state);
    for (const AreaField &f : AreaFields)
        if (f.conversion == Conversion::SpeciesText)
            showCompositionCodeTip(state, *window, f);
}

QString InventoryDateText(AppState &state)
{
    Recordset &area = state.gRsInventoryArea;
    if (!area.isOpen() || area.recordCount() == 0)
        return QString();
    return dateText(areaRecord(state).value(QStringLiteral("InventoryDate")));
}

void LoadInventory(AppState &state)
{
    closeInventoryQuietly(state);  // the structure check rebuilds the working copy
    if (!CheckInventoryStructure(state, state.gInventoryFile))
        throw Error(ErrorNumber::Database, QStringLiteral("The structure of %1 cannot be used.").arg(state.gInventoryFile));
    ClosePhotoWindows(state);
    DBOpen(state, false);
    LoadAreaControls(state);
    showLoadedInventory(state);
}

void SaveInventoryArea(AppState &state)
{
    MainWindowServices *window = state.mainWindow;
    if (!window)
        return;
    Recordset &area = areaRecord(state);

    const bool planarIntercept = state.gInventoryType == InventoryKind::PlanarIntercept;
    for (const AreaField &f : AreaFields) {
        const QString field = QString::fromLatin1(f.field);
        const QString text = window->controlText(f.control);
        switch (f.conversion) {
        case Conversion::Check:
            area.setValue(field, text.trimmed() == QLatin1String("1") ? 1 : 0);
            break;
        case Conversion::Text:
            area.setValue(field, text.isEmpty() ? QStringLiteral(" ") : text);
            break;
        case Conversion::Date:
            // One stored form whatever was typed; an emptied box clears the date, and a
            // text that is no date leaves the stored one alone.
            if (const std::optional<QDate> date = ParseDateText(text))
                area.setValue(field, StoredDateText(*date));
            else if (text.trimmed().isEmpty())
                area.setValue(field, QVariant());
            break;
        case Conversion::Number:
            storeNumber(area, field, text);
            break;
        case Conversion::NumberIfFilled:
            if (!text.isEmpty())
                storeNumber(area, field, text);
            break;
        case Conversion::Break:
            if (planarIntercept)
                storeNumber(area, field, text);
            break;
        case Conversion::AgeClass:
        case Conversion::SpeciesText:
            if (!text.isEmpty())
                area.setValue(field, text);
            break;
        }
    }
    area.update();
    window->bindPlotGrid(&state.gRsPlot);
}

}
