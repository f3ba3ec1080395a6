#pragma once
#include "AnsweringDialogs.h"
#include "ReportChecks.h"
#include "UserRecord.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class TestProgramFolder;
class QTableView;
class QTimer;

namespace brn {
class MainWindow;
class ReportFrame;
class PhotoBrowseDialog;
}

namespace seq {

class RecordingPreview;

// How a run ended: the step that broke what the user relies on, and what it found.
struct RunOutcome {
    bool failed = false;
    int failedStep = -1;            // index in steps
    QStringList steps;              // the steps played, as they can be replayed
    QList<Finding> findings;
    QString firstCheck() const { return findings.isEmpty() ? QString() : findings.first().check; }
};

// One play of a sequence of the user's commands on the real main window, in a program
// folder of its own. Steps come from `next` (generated or replayed); after each step the
// inventory file and any report are held against the record.
class SequenceRun {
public:
    SequenceRun(const QSet<QString> &known, bool verbose);
    ~SequenceRun();

    // next(index, run) gives the step to play, or an empty text to end.
    RunOutcome play(const std::function<QString(int, SequenceRun &)> &next);

    // A step the generator draws for the record as it stands.
    QString randomStep(QRandomGenerator &random) const;
    // What the run held against the record, counted: files compared after a save, reports
    // read, imports added, photo choices accepted.
    const QMap<QString, int> &counts() const { return m_counts; }
    // The commands a run starts with: an inventory to work on.
    static QString randomFirstStep(QRandomGenerator &random);

private:
    struct Effects;
    void setUpWindow();
    QList<Finding> playStep(const QString &step);
    QList<Finding> checkFile(bool mustHoldRecord);
    QList<Finding> checkReportNumbers(ReportKind kind, const ReportText &text);
    Effects readQuestions();
    void settlePhotoQuestion(const AnsweringDialogs::Asked &asked, Effects &effects);
    void acceptPending();
    void cancelPending();
    bool startInventory(const QString &what, const QString &answers, QList<Finding> &found);
    void typeIntoCell(QTableView *grid, int row, int column, const QString &text);
    bool typeIntoBox(const QString &box, const QString &text);
    qint64 rowKey(int row) const;
    int plotRowCount() const;
    bool selectPlotRow(int row);
    brn::PhotoBrowseDialog *photoDialog() const;
    void activateMainWindow();
    void closeStrayWindows();
    QString examplePath(const QString &name) const;
    QString newFilePath(Kind kind);
    bool importFile(const QString &name, const QString &answers);
    void recordImport(const QString &name, const QList<AnsweringDialogs::Asked> &asked);

    QSet<QString> m_known;
    bool m_verbose;
    std::unique_ptr<TestProgramFolder> m_folder;
    AnsweringDialogs m_dialogs;
    std::unique_ptr<brn::MainWindow> m_window;
    std::unique_ptr<RecordingPreview> m_host;
    std::unique_ptr<brn::ReportFrame> m_frame;
    std::unique_ptr<QTimer> m_poll;
    QMap<QString, PhotoValues> m_photos;
    QMap<QString, QString> m_speciesOfCode;   // import codes to the species texts shown

    // The record.
    std::optional<InventoryRecord> m_record;   // none before the first inventory
    std::optional<InventoryRecord> m_saved;    // as the file held it at the last save
    QMap<qint64, PendingChoices> m_pending;    // choices the photo dialog wrote, by plot key
    QSet<qint64> m_opened;                     // plots the dialog was set up for since its last Accept/Cancel
    int m_fileCounter = 0;
    QString m_importName;                      // the file the import dialog is to pick
    QString m_newBook;                         // "sb" or "mb": the creation dialog's answer
    int m_errorWindows = 0;                    // error windows shown in this step
    QStringList m_unexpected;                  // modal windows nobody expected
    QMap<QString, int> m_counts;
};

}
