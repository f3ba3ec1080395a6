#pragma once
#include <QObject>
#include <QPointer>

namespace brn {

// An event filter that lives as long as this object: installed by watch, removed by
// release or the destructor. An owner that holds it removes its filter before itself goes,
// and an owner destroyed before the widget it watches leaves no filter behind, so no
// event of a half-destroyed widget reaches a filter.
class ScopedEventFilter {
public:
    ScopedEventFilter() = default;
    ~ScopedEventFilter() { release(); }
    ScopedEventFilter(const ScopedEventFilter &) = delete;
    ScopedEventFilter &operator=(const ScopedEventFilter &) = delete;

    void watch(QObject *watched, QObject *filter)
    {
        release();
        m_watched = watched;
        m_filter = filter;
        if (watched && filter)
            watched->installEventFilter(filter);
    }
    void release()
    {
        if (m_watched && m_filter)
            m_watched->removeEventFilter(m_filter);
        m_watched = nullptr;
        m_filter = nullptr;
    }
    // The watched object, compared by address only (it may be going).
    const QObject *watched() const { return m_watched.data(); }

private:
    QPointer<QObject> m_watched;
    QPointer<QObject> m_filter;
};

}
