/*
 * Stands in for the user: each dialog is recorded first, then answered from a queue. Messages and
 * file dialogs have separate queues, so a script need not order one against the other.
 */
#include "support/ScriptedDialogs.h"

namespace brn {

MsgAnswer ScriptedDialogs::showMessage(const QString &text, MsgButtons buttons, MsgIcon icon, const QString &title)
{
    m_shown.append({Shown::Message, text, buttons, icon, title, {}});
    // An Ok-only message ignores the default answer, yet it does spend a queued one, so scripts
    // must count it.
    if (m_answers.empty())
        return buttons == MsgButtons::Ok ? MsgAnswer::Ok : m_default;
    const MsgAnswer answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}

bool ScriptedDialogs::answerFile(Shown::Kind kind, FileDialogRequest &request)
{
    // Recorded before the answer is filled in, so the record keeps the name the caller proposed.
    m_shown.append({kind, request.title, MsgButtons::Ok, MsgIcon::None, request.title, request});
    if (m_files.empty())
        return false;
    const auto [path, filterIndex] = m_files.front();
    m_files.pop_front();
    if (path.isEmpty())
        return false;
    request.fileName = path;
    if (filterIndex > 0)
        request.filterIndex = filterIndex;
    return true;
}

bool ScriptedDialogs::openFile(FileDialogRequest &request)
{
    return answerFile(Shown::Open, request);
}

bool ScriptedDialogs::saveFile(FileDialogRequest &request)
{
    return answerFile(Shown::Save, request);
}

QStringList ScriptedDialogs::messages() const
{
    QStringList list;
    for (const Shown &s : m_shown)
        if (s.kind == Shown::Message)
            list << s.text;
    return list;
}

QString ScriptedDialogs::lastMessage() const
{
    const QStringList list = messages();
    return list.isEmpty() ? QString() : list.last();
}

}
