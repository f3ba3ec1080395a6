#pragma once
#include <QString>

namespace brn {

class ProgramFolder;
struct AppState;

// The photo programs beside this one.
QString PhotoManagementToolPath(const ProgramFolder &folder);   // vistorb3.exe
QString PhotoSeriesViewerPath(const ProgramFolder &folder);      // qpv3.exe

// Message texts of a photo program that is not there or does not start.
QString CompanionProgramMissingMessage(const QString &what, const QString &path);
QString CompanionProgramFailedMessage(const QString &what, const QString &path, const QString &cause);

// Runs the photo program at `path` (`what` names it in messages) and waits for it; says so
// when this platform does not have it or it does not start.
void RunCompanionProgram(AppState &state, const QString &path, const QString &what);

// Runs the photo-management tool, then reads the photo folder setting again.
void RunPhotoManagementTool(AppState &state);
// Runs the photo-series viewer.
void RunPhotoSeriesViewer(AppState &state);

// Reads gPhotoDir again from the setting "PhotoDir", with the default the window's load
// uses: "photoimages" on the first optical drive, else beside the program.
void ReadPhotoDirSetting(AppState &state);

}
