#pragma once
// The Calculate command's time split into its steps, told apart by the calls the command
// makes of the window (its two interfaces, which these wrappers pass on to the real window):
// validation until "Inventory OK" is shown, the save until "Calculating Loading", the
// calculation (results written, recordsets read again) until the chart paging is reset, the
// charts and result tabs until the status line is cleared, and the status line and the
// hourglass themselves. What follows the last status message, with the events processed
// after the command (the window repainted), is "events after". Every step is taken by wall
// clock and by the process's CPU clock.
#include "inventory/MainWindowServices.h"
#include "mainwin/CommandWindow.h"

#include <QElapsedTimer>
#include <array>
#include <ctime>

namespace bench {

// Wall and process CPU time, in milliseconds from an arbitrary start.
struct Moment {
    double wallMs = 0;
    double cpuMs = 0;
};

class Stopwatch {
public:
    Stopwatch() { m_wall.start(); }
    Moment now() const
    {
        timespec cpu{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
        return {m_wall.nsecsElapsed() / 1e6, cpu.tv_sec * 1e3 + cpu.tv_nsec / 1e6};
    }

private:
    QElapsedTimer m_wall;
};

enum Step { Validation, Save, Calculation, Charts, Status, After, StepCount };
inline constexpr const char *StepNames[StepCount] = {"validation", "save", "calculation", "charts", "status", "events after"};

class CommandSteps {
public:
    std::array<Moment, StepCount> parts{};

    // The command starts now, with its validation.
    void start()
    {
        parts = {};
        m_current = Validation;
        m_last = m_clock.now();
    }
    // The time since the last switch goes to the step under way; `next` is under way from now.
    void switchTo(Step next)
    {
        const Moment now = m_clock.now();
        parts[m_current].wallMs += now.wallMs - m_last.wallMs;
        parts[m_current].cpuMs += now.cpuMs - m_last.cpuMs;
        m_last = now;
        m_current = next;
    }
    // The hourglass is the status line's: its time goes there, and the step under way goes on.
    template <class Call>
    void busy(Call &&call)
    {
        const Step was = m_current;
        switchTo(Status);
        call();
        switchTo(was);
    }
    // A status message ends validation ("Inventory OK"), the save ("Calculating Loading")
    // and the charts (the line cleared).
    template <class Call>
    void status(Call &&call)
    {
        const Step was = m_current;
        switchTo(Status);
        call();
        switchTo(was == Validation ? Save : was == Save ? Calculation : was == Charts ? After : was);
    }

private:
    Stopwatch m_clock;
    Moment m_last;
    Step m_current = Validation;
};

// The main window's services, passed on, with the status line and the hourglass timed.
class TimedWindowServices : public brn::MainWindowServices {
public:
    TimedWindowServices(brn::MainWindowServices &window, CommandSteps &steps) : m_window(window), m_steps(steps) {}

    void setCaption(const QString &caption) override { m_window.setCaption(caption); }
    void setBusy(bool busy) override
    {
        m_steps.busy([&] { m_window.setBusy(busy); });
    }
    void repaintNow() override { m_window.repaintNow(); }
    QString controlText(brn::AreaControl control) const override { return m_window.controlText(control); }
    void setControlText(brn::AreaControl control, const QString &text) override { m_window.setControlText(control, text); }
    void setControlToolTip(brn::AreaControl control, const QString &tip) override { m_window.setControlToolTip(control, tip); }
    int selectCompositionSpecies(int slot, const QString &speciesText) override
    {
        return m_window.selectCompositionSpecies(slot, speciesText);
    }
    void setAgeClassText(const QString &text) override { m_window.setAgeClassText(text); }
    int ageClassPosition() const override { return m_window.ageClassPosition(); }
    bool useChinkapin() const override { return m_window.useChinkapin(); }
    void bindPlotGrid(brn::Recordset *plots) override { m_window.bindPlotGrid(plots); }
    void commitGridEdits() override { m_window.commitGridEdits(); }
    void commitBoxEntries() override { m_window.commitBoxEntries(); }
    void showStatus(brn::StatusMode mode, const QString &text) override
    {
        m_steps.status([&] { m_window.showStatus(mode, text); });
    }
    void setCalcEnabled(bool enabled) override { m_window.setCalcEnabled(enabled); }
    bool calcEnabled() const override { return m_window.calcEnabled(); }
    void setUpForInventoryType() override { m_window.setUpForInventoryType(); }
    void syncGrids() override { m_window.syncGrids(); }
    void calcLoading() override { m_window.calcLoading(); }
    void closePhotoWindows() override { m_window.closePhotoWindows(); }
    bool createPhotoSeriesDialog() override { return m_window.createPhotoSeriesDialog(); }

private:
    brn::MainWindowServices &m_window;
    CommandSteps &m_steps;
};

// The command layer, passed on, with the charts' start marked.
class TimedCommandWindow : public brn::CommandWindow {
public:
    TimedCommandWindow(brn::CommandWindow &window, CommandSteps &steps) : m_window(window), m_steps(steps) {}

    bool isActivated() const override { return m_window.isActivated(); }
    brn::ErrorListView &errorList() override { return m_window.errorList(); }
    void resetChartPaging() override
    {
        m_steps.switchTo(Charts);
        m_window.resetChartPaging();
    }
    void drawResultCharts(int chartSet, int firstPlot, int lastPlot) override
    {
        m_window.drawResultCharts(chartSet, firstPlot, lastPlot);
    }
    void setResultTabEnabled(int tab, bool enabled) override { m_window.setResultTabEnabled(tab, enabled); }
    void selectResultsPage(int tab) override { m_window.selectResultsPage(tab); }
    void setTotalChartVisible(bool visible) override { m_window.setTotalChartVisible(visible); }
    void applyLogLengthsChoice() override { m_window.applyLogLengthsChoice(); }

private:
    brn::CommandWindow &m_window;
    CommandSteps &m_steps;
};

}
