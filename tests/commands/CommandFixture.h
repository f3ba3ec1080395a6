#pragma once
#include "inventory/AppState.h"
#include "mainwin/CommandWindow.h"
#include "support/Error.h"
#include "validate/ValidateData.h"
#include "support/FakeMainWindow.h"
#include "support/TestProgramFolder.h"

#include <QList>
#include <QMap>

// Records what the commands ask of the window's charts, tabs and error window.
struct FakeCommandWindow : brn::CommandWindow, brn::ErrorListView {
    bool activated = true;
    QStringList errorLists;
    int pagingResets = 0;
    QList<QList<int>> charts;          // {set, first, last}
    QMap<int, bool> tabs;              // tabResults index -> enabled
    int selectedPage = -1;
    QList<bool> totalChartVisible;
    int logLengthRuns = 0;

    bool isActivated() const override { return activated; }
    brn::ErrorListView &errorList() override { return *this; }
    void showErrorList(const QString &list) override { errorLists << list; }
    void resetChartPaging() override { ++pagingResets; }
    int failingChartSet = 0;           // drawing this set fails
    void drawResultCharts(int set, int first, int last) override
    {
        charts << QList<int>{set, first, last};
        if (set == failingChartSet)
            throw brn::Error(3021, QStringLiteral("No current record."));
    }
    void setResultTabEnabled(int tab, bool enabled) override { tabs[tab] = enabled; }
    void selectResultsPage(int tab) override { selectedPage = tab; }
    void setTotalChartVisible(bool visible) override { totalChartVisible << visible; }
    void applyLogLengthsChoice() override { ++logLengthRuns; }
};

// A new inventory of one type, open in the fake window with a parameter block that
// passes the validation, and not yet saved to its file (Data/inv.ki3 or .ks3).
class CommandFixture {
public:
    explicit CommandFixture(brn::InventoryKind type = brn::InventoryKind::PlanarIntercept, int plots = 2);

    TestProgramFolder f;
    FakeCommandWindow w;
    brn::AppState &state() { return f.state; }
    FakeMainWindow &window() { return *f.window; }

    // A plot with particle counts, slope and depths, written as the plot grid writes it.
    qint64 addPlot(int number);
    // A 3.1+ piece row of the plot: diameters (and lengths) by slot.
    void addPiece(qint64 plotId, const QString &species, const QList<double> &diameters,
                  const QList<double> &lengths = {});
    // Makes the parameter block fail the validation (a transect length of 0).
    void breakParameterBlock();
    // Points gInventoryFile where no file can be written.
    void makeSavesFail();
    bool fileWritten() const;
    QString fileName() const { return m_file; }

private:
    QString m_file;
};
