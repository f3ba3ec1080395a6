#pragma once
#include "mainwin/CommandWindow.h"

#include <QObject>
#include <QPointer>
#include <memory>

class QAction;

namespace brn {

struct AppState;
class MainWindow;
class ErrorWindowView;

// The main window's commands: File, Data, Calculate and Help menus and the toolbar, the
// Save command, CalcLoading and the switch to the results tab. MainWindow constructs it
// once its actions exist; the constructor connects every action it serves.
class MainCommands : public QObject, public CommandWindow {
    Q_OBJECT
public:
    MainCommands(AppState &state, MainWindow &window);
    ~MainCommands() override;

    // The window's public operations.
    void calcLoading();
    // The save question before New and Open: returns ans, 7 after No, 2 to stop.
    int SaveDB(int ans);
    // The close sequence's question ("Save Changes?", the last-file setting): false keeps
    // the window open (Cancel, or Yes and the save failed).
    bool confirmClose();

    // Commands, named after their menu items.
    void mnuNew_Click();
    void mnuNewPhoto_Click();
    void mnuOpen_Click();
    void mnuOpenPhoto_Click();
    void mnuSave_Click();
    void mnuSaveAs_Click();
    void mnuPerferences_Click();
    void mnuMP_Click();
    void mnuExit_Click();
    void mnuValidate_Click();
    void mnuBrowsePhotos_Click();
    void mnuCalc_Click();
    void mnuHelpContents_Click();
    void mnuWeb_Click();
    void mnuAbout_Click();
    void notes_Click();
    // The toolbar: runs the command of the button's key; other keys do nothing.
    void barMain_ButtonClick(const QString &key);

    // CommandWindow
    bool isActivated() const override;
    ErrorListView &errorList() override;
    void resetChartPaging() override;
    void drawResultCharts(int chartSet, int firstPlot, int lastPlot) override;
    void setResultTabEnabled(int tab, bool enabled) override;
    void selectResultsPage(int tab) override;
    void setTotalChartVisible(bool visible) override;
    void applyLogLengthsChoice() override;

private:
    void connectActions();
    void tabMain_Switch(int from, int to, bool &cancel);
    // Runs a command, reporting any failure that escapes it with its cause.
    template <typename F> void guarded(const QString &head, F &&command);

    AppState &m_state;
    MainWindow &m_window;
    std::unique_ptr<ErrorWindowView> m_errorView;
};

}
