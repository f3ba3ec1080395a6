#pragma once
#include <QElapsedTimer>
#include <QString>

#include <exception>

namespace brn {

class ReportDocument;

// The user cancelled long work on a report: nothing of it is kept.
struct ReportCancelled : std::exception {
    const char *what() const noexcept override { return "The report was cancelled."; }
};

// One phase of long work on a document, reported to its onProgress at its first step and
// then a few times a second.
class ReportProgressPhase {
public:
    ReportProgressPhase(const ReportDocument &document, const QString &phase, qint64 total);
    ReportProgressPhase(const ReportProgressPhase &) = delete;
    ReportProgressPhase &operator=(const ReportProgressPhase &) = delete;

    // Throws ReportCancelled when the user cancelled.
    void step(qint64 done, qint64 total);
    void step(qint64 done) { step(done, m_total); }

private:
    const ReportDocument &m_document;
    QString m_phase;
    qint64 m_total;
    QElapsedTimer m_sinceReport;
};

// A piece of work on a document seen by the user as one (laying a report out and writing
// its RTF copy, saving or printing it): its progress shows until the scope ends, however
// it ends.
class ReportWorkScope {
public:
    explicit ReportWorkScope(const ReportDocument &document) : m_document(document) {}
    ~ReportWorkScope();
    ReportWorkScope(const ReportWorkScope &) = delete;
    ReportWorkScope &operator=(const ReportWorkScope &) = delete;

private:
    const ReportDocument &m_document;
};

}
