#include "reports/PrintJobWatcher.h"
#include "reports/CupsJobState.h"

namespace brn {

namespace {
constexpr int LookEveryMs = 1000;
}

PrintJobWatcher::PrintJobWatcher(const PrintJobState &job, Report report, QObject *parent)
    : QObject(parent), m_job(job), m_shown(DescribePrintJob(job).status), m_report(std::move(report))
{
    m_timer.setInterval(LookEveryMs);
    connect(&m_timer, &QTimer::timeout, this, &PrintJobWatcher::look);
    m_timer.start();
}

void PrintJobWatcher::stop()
{
    m_timer.stop();
    deleteLater();
}

void PrintJobWatcher::look()
{
    if (!CupsReadJobState(m_job))
        return;
    const PrintJobNews news = DescribePrintJob(m_job);
    if (news.ended)
        stop();
    else if (news.status == m_shown)
        return;
    m_shown = news.status;
    // The report may show a message box, during which the window, and this with it, may go.
    const Report report = m_report;
    report(news);
}

}
