/*
 * Passes progress to the document's callbacks: step limits how often onProgress is called and
 * turns its refusal into ReportCancelled, and the scope's destructor calls onWorkEnded even when
 * that exception leaves the scope.
 */
#include "reports/ReportProgress.h"
#include "reports/ReportDocument.h"

namespace brn {

namespace {
constexpr qint64 ReportEveryMs = 50;
}

ReportProgressPhase::ReportProgressPhase(const ReportDocument &document, const QString &phase, qint64 total)
    : m_document(document), m_phase(phase), m_total(std::max<qint64>(total, 1))
{
}

void ReportProgressPhase::step(qint64 done, qint64 total)
{
    m_total = std::max<qint64>(total, 1);
    // The timer is invalid until the first report, so the first step is not held back.
    if (!m_document.onProgress || (m_sinceReport.isValid() && m_sinceReport.elapsed() < ReportEveryMs))
        return;
    m_sinceReport.start();
    // Capped below the total: 100 of 100 is reported as 99.
    if (!m_document.onProgress(m_phase, std::min(done, m_total - 1), m_total))
        throw ReportCancelled();
}

}

namespace brn {

ReportWorkScope::~ReportWorkScope()
{
    if (m_document.onWorkEnded)
        m_document.onWorkEnded();
}

}
