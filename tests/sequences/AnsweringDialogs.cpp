/*
 * Answers questions from the letters given to beginStep, and file dialogs from the queue that
 * chooseFile fills. beginStep has to come first in a step, as it clears that queue and both logs.
 * Until its first call m_answers is empty, which leaves showMessage no letter to read.
 */
#include "AnsweringDialogs.h"

namespace seq {

using brn::MsgAnswer;
using brn::MsgButtons;

void AnsweringDialogs::beginStep(const QString &answers)
{
    m_answers = answers.isEmpty() ? QStringLiteral("n") : answers;
    m_next = 0;
    m_files.clear();
    m_offered.clear();
    m_asked.clear();
}

MsgAnswer AnsweringDialogs::showMessage(const QString &text, MsgButtons buttons, brn::MsgIcon icon, const QString &)
{
    MsgAnswer answer = MsgAnswer::Ok;
    if (buttons != MsgButtons::Ok) {
        // With "yn" the third question reads index min(2, 1) = 1, so "n" again. A message with
        // only an Ok button uses up no letter.
        const QChar letter = m_answers.at(std::min<int>(m_next, int(m_answers.size()) - 1));
        ++m_next;
        const bool yes = letter == u'y';
        const bool cancel = letter == u'c';
        switch (buttons) {
        case MsgButtons::YesNoCancel:
            answer = yes ? MsgAnswer::Yes : cancel ? MsgAnswer::Cancel : MsgAnswer::No;
            break;
        case MsgButtons::OkCancel:
            // There is no No button here, so "n" cancels as well.
            answer = yes ? MsgAnswer::Ok : MsgAnswer::Cancel;
            break;
        default:   // Yes and No
            answer = yes ? MsgAnswer::Yes : MsgAnswer::No;
        }
    }
    m_asked << Asked{text, buttons, icon, answer};
    return answer;
}

bool AnsweringDialogs::answerFile(brn::FileDialogRequest &request)
{
    m_offered << request.title;
    if (m_files.isEmpty())
        return false;
    request.fileName = m_files.takeFirst();
    return !request.fileName.isEmpty();
}

bool AnsweringDialogs::openFile(brn::FileDialogRequest &request)
{
    return answerFile(request);
}

bool AnsweringDialogs::saveFile(brn::FileDialogRequest &request)
{
    return answerFile(request);
}

}
