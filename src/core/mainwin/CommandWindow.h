#pragma once

namespace brn {

class ErrorListView;

// What the main window's commands drive beyond MainWindowServices: the activation flag,
// the error window, the result charts and tabs, and the log-lengths handler. The window's
// command layer implements it; tests use a fake.
class CommandWindow {
public:
    virtual ~CommandWindow() = default;

    // True from the window's first activation on.
    virtual bool isActivated() const = 0;
    // Where validation errors are listed (modal).
    virtual ErrorListView &errorList() = 0;

    // Chart paging back to plots 1 to 10.
    virtual void resetChartPaging() = 0;
    // One chart set (1 fines, 2 3.1+, 3 totals, 4 statistics, 5 live) for plot positions first..last.
    virtual void drawResultCharts(int chartSet, int firstPlot, int lastPlot) = 0;
    // tabResults: 0 summary .. 7 standard error.
    virtual void setResultTabEnabled(int tab, bool enabled) = 0;
    // The results tab's first page, and the totals chart hidden while it is redrawn.
    virtual void selectResultsPage(int tab) = 0;
    virtual void setTotalChartVisible(bool visible) = 0;

    // The log-lengths handler: length columns and the piece-count graph command.
    virtual void applyLogLengthsChoice() = 0;
};

}
