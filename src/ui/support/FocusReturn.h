#pragma once
#include <QObject>

namespace brn {

// Gives the keyboard back to a window of the program when the active one closes and no
// other took it: a window manager does so, a display without one leaves the keyboard to
// no window, so the next key (Ctrl+S after a message) would reach nothing.
class FocusReturn : public QObject {
public:
    explicit FocusReturn(QObject *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

}
