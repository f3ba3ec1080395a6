#pragma once
#include "inventory/MainWindowServices.h"

#include <QHash>
#include <QStringList>

namespace brn { struct AppState; }

// Records what the core asks of the main window; controls are plain texts.
class FakeMainWindow : public brn::MainWindowServices {
public:
    explicit FakeMainWindow(brn::AppState &state) : m_state(state) {}

    void setCaption(const QString &caption) override { caption_ = caption; }
    void setBusy(bool busy) override { busy_ = busy; }
    void repaintNow() override {}
    QString controlText(brn::AreaControl control) const override { return texts.value(control); }
    void setControlText(brn::AreaControl control, const QString &text) override { texts[control] = text; }
    void setControlToolTip(brn::AreaControl control, const QString &tip) override { tips[control] = tip; }
    int selectCompositionSpecies(int slot, const QString &speciesText) override;
    void setAgeClassText(const QString &text) override;
    int ageClassPosition() const override { return ageClassPosition_; }
    bool useChinkapin() const override { return useChinkapin_; }
    void bindPlotGrid(brn::Recordset *plots) override { boundPlots = plots; ++plotGridBindings; }
    void commitGridEdits() override { ++gridCommits; }
    void showStatus(brn::StatusMode mode, const QString &text) override;
    void setCalcEnabled(bool enabled) override { calcEnabled_ = enabled; }
    bool calcEnabled() const override { return calcEnabled_; }
    void setUpForInventoryType() override;
    void syncGrids() override { ++syncs; }
    void calcLoading() override { ++calcRuns; }
    void closePhotoWindows() override { ++photoWindowCloses; }
    bool createPhotoSeriesDialog() override;
    brn::PhotoChoiceDialog *photoChoiceDialog() override { return photoDialog; }

    // The entries of the composition lists and the age-class list, as the window fills them.
    QStringList compositionEntries;        // species texts; "<No Species>" is always there
    QHash<QString, int> compositionCodes;  // text -> numeric code
    QStringList ageClassEntries;

    QHash<brn::AreaControl, QString> texts;
    QHash<brn::AreaControl, QString> tips;
    QString caption_;
    bool busy_ = false;
    int ageClassPosition_ = 0;
    bool useChinkapin_ = true;
    brn::Recordset *boundPlots = nullptr;
    int plotGridBindings = 0;
    int gridCommits = 0;
    int syncs = 0;
    int calcRuns = 0;
    int layouts = 0;
    int photoWindowCloses = 0;
    bool calcEnabled_ = false;
    QString statusText;
    brn::StatusMode statusMode = brn::StatusMode::StatusClear;
    bool statusVisible = true;
    // The creation dialog's scripted answer: empty = cancel, "MB", or a book label for "SB".
    QString photoSeriesChoice;
    double photoSeriesBreaks[3] = {0, 0, 0};
    // The loaded photo dialog, as commands meet it; none unless a test sets one.
    brn::PhotoChoiceDialog *photoDialog = nullptr;

private:
    brn::AppState &m_state;
};
