#include "reports/CupsConnection.h"

#include <cups/cups.h>

namespace brn {

namespace {
// How often a wait looks whether it is to end.
constexpr double LookEverySeconds = 0.1;
}

CupsConnection::CupsConnection(int limitMs, const CupsCancel *cancel) : m_deadline(limitMs), m_cancel(cancel)
{
    // The library only reads its cancel flag, through a pointer it takes as writable.
    int *connectCancel = cancel ? const_cast<int *>(&cancel->m_connect) : nullptr;
    m_http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, limitMs, connectCancel);
    if (m_http)
        httpSetTimeout(m_http, LookEverySeconds, &CupsConnection::keepWaiting, this);
}

CupsConnection::~CupsConnection()
{
    if (m_http)
        httpClose(m_http);
}

int CupsConnection::keepWaiting(http_t *, void *self)
{
    const auto *connection = static_cast<const CupsConnection *>(self);
    const bool cancelled = connection->m_cancel && connection->m_cancel->cancelled();
    return !cancelled && !connection->m_deadline.hasExpired();
}

}
