#pragma once
#include <QString>

namespace brn {

class ProgramFolder;
struct AppState;

// The address the Help menu's "Web Based Support" opens.
inline const QString SupportWebAddress = QStringLiteral("https://brandolin.example.org/support");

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
