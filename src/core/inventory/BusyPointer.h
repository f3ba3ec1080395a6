#pragma once
#include "inventory/AppState.h"
#include "inventory/MainWindowServices.h"

namespace brn {

// The hourglass for as long as a routine runs, taken back on every way out.
class BusyPointer {
public:
    explicit BusyPointer(AppState &state) : m_window(state.mainWindow)
    {
        if (m_window)
            m_window->setBusy(true);
    }
    ~BusyPointer()
    {
        if (m_window)
            m_window->setBusy(false);
    }
    BusyPointer(const BusyPointer &) = delete;
    BusyPointer &operator=(const BusyPointer &) = delete;

private:
    MainWindowServices *m_window;
};

}
