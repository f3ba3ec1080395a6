#pragma once
#include <QString>

namespace brn {

struct AppState;

// Writes the open inventory to gInventoryFile: pending grid edits and the parameter
// fields go into the working copy, which then replaces the file atomically (a copy in
// the file's folder, flushed and renamed over it, the file's permissions and none of
// its SQLite side files kept) and the file is recorded in the family file list. A
// read-only file, or one another program has open for writing, is not replaced; nor is
// the file, changed by another program since it was opened or saved, or another file
// the name leads to now, unless the user agrees (MayReplaceInventoryFile): No returns
// false with nothing shown. Nothing is written through a link another user made in a
// folder others may write in (ForeignLinkRefusal), nor beside a side file that
// SideFileRefusal refuses. The
// connection and the record sets stay open as they are: the working copy is byte for
// byte the saved file. A planar-intercept ".kpi" (photo-series ".kps") name is saved
// under its version-3 name, after asking before an existing file of that name is
// replaced.
// A failed save leaves the file as it was, keeps every edit in the open working copy, shows "Error while saving file: " with the cause and returns false; a later save
// can still succeed. gSuppressChange is clear afterwards. Callers re-sync the piece grid.
// None of the program's own files is ever written (ProgramFileTargetRefusal); a working
// copy that can no longer be written where it is is first moved to one of this run's own
// (KeepWritableWorkingCopy), so what the window holds is still saved.
bool SaveInventory(AppState &state);

// Writes the open inventory to newPath (the caller has had a replacement confirmed) the
// same safe way, without deleting newPath first, records it in the family file list and
// opens it as the current inventory. A read-only newPath is asked about again and is
// never replaced, and so is the file the inventory came from when another program changed
// it since; one of the program's own files is refused before any question. On failure the
// previous file stays current and open, the message names the cause, and the result is
// false.
bool SaveInventoryAs(AppState &state, const QString &newPath);

// path with a version-2 extension of the type replaced by the version-3 one
// (".kpi" -> "ki3" for planar intercept, ".kps" -> "ks3" for photo series).
QString VersionThreeName(const QString &path, bool photoSeries);

}
