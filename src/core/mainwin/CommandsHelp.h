#pragma once
#include <QString>

#include <functional>

class QObject;

namespace brn {

class ProgramFolder;

// The address the Help menu's "Web Based Support" opens.
inline const QString SupportWebAddress = QStringLiteral("https://brandolin.example.org/support");

// Shown when no browser could open the support page: its address, to open by hand, and why.
QString SupportPageFailedMessage(const QString &address, const QString &cause);

// Opens a web address with the desktop's opener (xdg-open) without waiting for the browser
// it starts. The opener ends with an error when the desktop has no browser for it:
// `failed` then gets the cause, as it does when the opener cannot start, unless `context`
// has gone. False, with nothing started, when there is no opener.
bool OpenWebAddress(const QString &address, QObject *context, std::function<void(const QString &cause)> failed);

// The help file Help Contents opens: the classic help file when it is there, else the
// compiled one, both in "help" under the program folder.
QString HelpFilePath(const ProgramFolder &folder);

// Message text of Help Contents when it finds no help file.
QString HelpFileMissingMessage(const QString &path);

}
