#pragma once
#include <QDeadlineTimer>

#include <atomic>

typedef struct _http_s http_t;

namespace brn {

// Ends, from any thread, every wait of the connections given it.
class CupsCancel {
public:
    void cancel()
    {
        m_connect = 1;
        m_set = true;
    }
    bool cancelled() const { return m_set; }

private:
    friend class CupsConnection;
    std::atomic_bool m_set{false};
    int m_connect = 0;   // the print library's own cancel flag while it connects
};

// A connection of its own to the print system whose every wait ends once `limitMs` have
// passed since it was made, or at once when `cancel` is cancelled: a print system that
// stops answering (its scheduler stopped or swamped) holds whoever asks no longer.
class CupsConnection {
public:
    explicit CupsConnection(int limitMs, const CupsCancel *cancel = nullptr);
    ~CupsConnection();
    CupsConnection(const CupsConnection &) = delete;
    CupsConnection &operator=(const CupsConnection &) = delete;

    // Null when the print system could not be reached.
    http_t *http() const { return m_http; }

private:
    static int keepWaiting(http_t *, void *self);

    QDeadlineTimer m_deadline;
    const CupsCancel *m_cancel;
    http_t *m_http = nullptr;
};

}
