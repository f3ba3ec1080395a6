#pragma once
#include <QApplication>
#include <QTimer>
#include <functional>
#include <memory>

// Runs work on the next modal window of type W as soon as it is shown.
template <class W>
void whenModalShows(std::function<void(W *)> work)
{
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [work, poll] {
        if (auto *window = qobject_cast<W *>(QApplication::activeModalWidget()))
            work(window);
        else
            QTimer::singleShot(10, *poll);
    };
    QTimer::singleShot(0, *poll);
}

// The shown top-level window of type W, or nullptr.
template <class W>
W *shownWindow()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *window = qobject_cast<W *>(w); window && window->isVisible())
            return window;
    return nullptr;
}
