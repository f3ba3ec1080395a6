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

// The page header leaves too little of the page for what must go under it (a line of
// text, or a table's title and captions with a line of a row): every further page would
// begin the same way, so the report is refused and nothing of it kept.
struct ReportNoRoom : std::exception {
    const char *what() const noexcept override { return "The page header leaves no room for the report on this paper."; }
    QString message() const { return QString::fromLatin1(what()); }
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
