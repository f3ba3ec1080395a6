#pragma once
#include <QString>

#include <functional>

class QObject;

namespace brn {

class ProgramFolder;
struct AppState;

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

// The companion programs beside the program.
QString PhotoManagementToolPath(const ProgramFolder &folder);   // vistorb3.exe
QString PhotoSeriesViewerPath(const ProgramFolder &folder);      // qpv3.exe

// Message texts of the commands that find nothing to open or run.
QString HelpFileMissingMessage(const QString &path);
QString CompanionProgramMissingMessage(const QString &what, const QString &path);
QString CompanionProgramFailedMessage(const QString &what, const QString &path, const QString &cause);

// Reads gPhotoDir again from the setting "PhotoDir", with the default the window's load
// uses: "photoimages" on the first optical drive, else beside the program.
void ReadPhotoDirSetting(AppState &state);

}
