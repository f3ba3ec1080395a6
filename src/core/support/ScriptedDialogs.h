#pragma once
#include "support/UserDialogs.h"

#include <QList>
#include <deque>

namespace brn {

// Answers dialogs from a queue and records every one shown; for tests and headless runs.
class ScriptedDialogs : public UserDialogs {
public:
    struct Shown {
        enum Kind { Message, Open, Save } kind;
        QString text;       // message text or dialog title
        MsgButtons buttons = MsgButtons::Ok;
        MsgIcon icon = MsgIcon::None;
        QString title;
        FileDialogRequest request;
    };

    // Queued answers: messages take the next queued answer (Ok when none is queued,
    // or the default given); file dialogs take the next queued path (empty = cancel),
    // chosen with the filter of that number (0 leaves the one the dialog offered).
    void queueAnswer(MsgAnswer answer) { m_answers.push_back(answer); }
    void queueFile(const QString &path, int filterIndex = 0) { m_files.push_back({path, filterIndex}); }
    void setDefaultAnswer(MsgAnswer answer) { m_default = answer; }

    bool openFile(FileDialogRequest &request) override;
    bool saveFile(FileDialogRequest &request) override;

    const QList<Shown> &shown() const { return m_shown; }
    QStringList messages() const;
    QString lastMessage() const;
    void clearShown() { m_shown.clear(); }
    int pendingAnswers() const { return int(m_answers.size()); }

protected:
    MsgAnswer showMessage(const QString &text, MsgButtons buttons, MsgIcon icon, const QString &title) override;

private:
    bool answerFile(Shown::Kind kind, FileDialogRequest &request);
    std::deque<MsgAnswer> m_answers;
    std::deque<QPair<QString, int>> m_files;
    MsgAnswer m_default = MsgAnswer::Ok;
    QList<Shown> m_shown;
};

}
