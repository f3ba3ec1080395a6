#include "reports/PrintJobWatcher.h"
#include "reports/CupsConnection.h"
#include "reports/CupsJobState.h"

#include <QThread>

namespace brn {

namespace {
constexpr int LookEveryMs = 1000;
// A question the print system has not answered by then is given up and asked again.
constexpr int AnswerWithinMs = 10000;
}

struct PrintJobWatcher::Question {
    PrintJobState job;
    bool answered = false;
    CupsCancel cancel;
};

PrintJobWatcher::PrintJobWatcher(const PrintJobState &job, Report report, QObject *parent)
    : QObject(parent), m_job(job), m_shown(DescribePrintJob(job).status), m_report(std::move(report))
{
    m_timer.setInterval(LookEveryMs);
    connect(&m_timer, &QTimer::timeout, this, &PrintJobWatcher::look);
    m_timer.start();
}

PrintJobWatcher::~PrintJobWatcher()
{
    if (m_question)
        m_question->cancel.cancel();
    endQuestion();
}

void PrintJobWatcher::stop()
{
    m_timer.stop();
    deleteLater();
}

void PrintJobWatcher::look()
{
    if (m_asking)
        return;   // the last question is not answered yet
    auto question = std::make_shared<Question>();
    question->job = m_job;
    m_question = question;
    m_asking = QThread::create([question] {
        const CupsConnection server(AnswerWithinMs, &question->cancel);
        question->answered = server.http() && CupsReadJobState(question->job, server.http());
    });
    connect(m_asking, &QThread::finished, this, [this, question] {
        endQuestion();
        if (question->answered && m_timer.isActive())
            answered(*question);
    });
    m_asking->start();
}

void PrintJobWatcher::endQuestion()
{
    if (!m_asking)
        return;
    m_asking->wait();
    delete m_asking;
    m_asking = nullptr;
    m_question.reset();
}

void PrintJobWatcher::answered(const Question &question)
{
    m_job = question.job;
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
