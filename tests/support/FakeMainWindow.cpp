/*
 * Keeps control texts, status and call counts in plain members that a test can preset or read
 * back. Two methods also reach into the shared AppState: the layout request marks a calculation as
 * needed, and the photo series dialog writes its scripted answer to the area record.
 */
#include "support/FakeMainWindow.h"
#include "inventory/AppState.h"
#include "inventory/SystemHelpers.h"

int FakeMainWindow::selectCompositionSpecies(int slot, const QString &speciesText)
{
    const brn::AreaControl control = slot == 1 ? brn::AreaControl::SpPercent1
                                   : slot == 2 ? brn::AreaControl::SpPercent2 : brn::AreaControl::SpPercent3;
    if (speciesText == QLatin1String("<No Species>")) {
        texts[control] = speciesText;
        return 0;
    }
    // An unknown species leaves the slot's old text in place; -1 tells it apart from the 0 of no
    // species.
    if (!compositionCodes.contains(speciesText))
        return -1;
    texts[control] = speciesText;
    return compositionCodes.value(speciesText);
}

void FakeMainWindow::setAgeClassText(const QString &text)
{
    texts[brn::AreaControl::AgeClass] = text;
    const int at = ageClassEntries.indexOf(text);
    // Positions count from 1, and 0 means not in the list: the second entry has index 1 and gives
    // 2.
    ageClassPosition_ = at < 0 ? 0 : at + 1;
}

void FakeMainWindow::showStatus(brn::StatusMode mode, const QString &text)
{
    switch (mode) {
    case brn::StatusMode::StatusInfo:
        statusVisible = true;
        statusMode = mode;
        statusText = text;
        break;
    // Unlike an info, an error leaves statusVisible as it was.
    case brn::StatusMode::StatusError:
        statusMode = mode;
        statusText = text;
        break;
    case brn::StatusMode::StatusClear:
        statusText.clear();
        break;
    }
}

void FakeMainWindow::setUpForInventoryType()
{
    ++layouts;
    brn::SetNeedsCalc(m_state);
}

bool FakeMainWindow::createPhotoSeriesDialog()
{
    if (photoSeriesChoice.isEmpty())
        return false;
    brn::Recordset &area = m_state.gRsInventoryArea;
    // For MB the label and breaks keep their earlier values.
    if (photoSeriesChoice == QLatin1String("MB")) {
        area.setValue(QStringLiteral("InventoryType"), QStringLiteral("MB"));
    } else {
        area.setValue(QStringLiteral("InventoryType"), QStringLiteral("SB"));
        area.setValue(QStringLiteral("BookLabel"), photoSeriesChoice);
        area.setValue(QStringLiteral("Lrgebrk1"), photoSeriesBreaks[0]);
        area.setValue(QStringLiteral("Lrgebrk2"), photoSeriesBreaks[1]);
        area.setValue(QStringLiteral("Lrgebrk3"), photoSeriesBreaks[2]);
    }
    area.update();
    return true;
}
