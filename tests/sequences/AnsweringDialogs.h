#pragma once
#include "support/UserDialogs.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace seq {

// Answers the program's questions the way the step in hand says ("y", "n", "c", one letter
// per question, the last one again when more are asked) and logs each question with its
// answer, which is all the record learns of what was asked. File dialogs take the path the
// step chose; none chosen is a Cancel.
class AnsweringDialogs : public brn::UserDialogs {
public:
    struct Asked {
        QString text;
        brn::MsgButtons buttons;
        brn::MsgIcon icon;
        brn::MsgAnswer answer;
    };

    void beginStep(const QString &answers);
    void chooseFile(const QString &path) { m_files << path; }
    const QList<Asked> &asked() const { return m_asked; }
    QStringList filesOffered() const { return m_offered; }

    bool openFile(brn::FileDialogRequest &request) override;
    bool saveFile(brn::FileDialogRequest &request) override;

protected:
    brn::MsgAnswer showMessage(const QString &text, brn::MsgButtons buttons, brn::MsgIcon icon,
                               const QString &title) override;

private:
    bool answerFile(brn::FileDialogRequest &request);
    QString m_answers;
    int m_next = 0;
    QStringList m_files;
    QStringList m_offered;
    QList<Asked> m_asked;
};

}
