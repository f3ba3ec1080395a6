#pragma once
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <functional>
#include <sys/types.h>

namespace brn {

// Whether a copy is forced to the disk before it replaces its target. A file the user
// keeps is; a scratch file (the working copy) is not: a crash of the machine discards it
// anyway, and the next run makes it afresh.
enum class FlushToDisk { Yes, No };

// Work done once the new content is complete (and on the disk, when it is flushed) and
// just before it replaces target, such as clearing what belongs to target's old content;
// newFile is the new content's temporary name beside target. A throw from it stops the
// replacement: target stays and the exception goes on.
using BeforeReplacing = std::function<void(const QString &newFile)>;

// Copies source over target so that target holds either its old content or the whole
// new one, never a mix: the copy goes to a temporary file in target's folder, is flushed
// to disk (unless flush says No) and renamed over target, which keeps its permissions
// and access control list and, as far as this user may give them, its owner and group. A
// symbolic link at target stays: the file its links end in is replaced; links that lead
// in a circle are refused. On failure target is untouched and error says why.
bool replaceFileAtomically(const QString &source, const QString &target, QString *error = nullptr,
                           FlushToDisk flush = FlushToDisk::Yes, const BeforeReplacing &beforeReplacing = {});

enum class Replaced { Yes, Failed, AccessNotKept };

// replaceFileAtomically, flushed, for a file whose owner, group, permission bits and
// access control list stay exactly as they are: AccessNotKept, with target untouched and
// no error, where this user cannot give all of them to a new file. Its temporary files
// bear a mark, so that removeTemporariesBeside can tell what a run killed meanwhile left.
Replaced replaceFileKeepingAccess(const QString &source, const QString &target, QString *error,
                                  const BeforeReplacing &beforeReplacing = {});

// Removes what runs killed while replaceFileKeepingAccess, replaceOwnFile or writeOwnFile
// replaced target left beside it: this user's plain files named as their temporary files
// are, that no process holds. replaceOwnFile, writeOwnFile and copyToNewFile hold their
// temporary file (flock) while it has a name; replaceFileKeepingAccess only until
// beforeReplacing, so for it this is only while no other replacement of target runs. What
// cannot be removed stays, and is returned, one line each.
QStringList removeTemporariesBeside(const QString &target);

// The same for the temporary files of backups ("<name>.bak") that copyToNewFile made in
// folder: this user's plain files named as they are, that no process holds.
QStringList removeBackupTemporariesIn(const QString &folder);

// The program's own files in its folder (the working copy, the file list, report scratch
// files) share that folder with other users where several people run the program there:
// each is used only as this user's plain file of one name, never through a link, never
// when another user's. Why path cannot be used so, naming it; empty when it can (also when
// nothing is there yet).
QString ownFileRefusal(const QString &path);

// The login name of the user numbered user, or "user <number>" where it has none.
QString userName(uid_t user);

// A user as a message names them: the login name with the number, or the number alone.
QString UserDescription(uid_t user);

// replaceFileAtomically for one of the program's own files: what ownFileRefusal refuses at
// target is refused (error says why) and left as it is, whatever takes target's free name
// meanwhile as well; the file keeps its permission bits, and its temporary file bears the
// mark removeTemporariesBeside looks for.
bool replaceOwnFile(const QString &source, const QString &target, QString *error = nullptr,
                    FlushToDisk flush = FlushToDisk::Yes, const BeforeReplacing &beforeReplacing = {});

// Who may use a copy copyToNewFile makes: never more people than may use its source, and
// never fewer of them.
enum class CopyAccess {
    // source's owner, group, permission bits and access control list where this user may
    // give all of them (source's owner, or the superuser); else as SharedAsSource (a backup).
    AsSource,
    // this user's to read and write, and open to those who may read or write source
    // (a copy made to be worked on from then on).
    SharedAsSource,
};

// Copies source, flushed, to target, where nothing may be: whatever is there, or takes the
// name meanwhile (another user's link), stays, and the copy is refused. On failure error
// says why.
bool copyToNewFile(const QString &source, const QString &target, CopyAccess access, QString *error = nullptr);

// Hands the next bytes of a file's content on; false once they could not be written, after
// which the producer stops.
using ContentSink = std::function<bool(QByteArrayView bytes)>;

// Writes content into one of the program's own files as replaceOwnFile copies: target
// holds its old content or the whole new one, never a mix.
bool writeOwnFile(const QString &target, const QByteArray &content, QString *error = nullptr,
                  FlushToDisk flush = FlushToDisk::Yes);
// The same as the content is made, so that it is never whole in memory: produce gives it
// to its sink piece by piece. An exception from produce goes on, with target untouched and
// nothing left behind.
bool writeOwnFile(const QString &target, const std::function<void(const ContentSink &sink)> &produce,
                  QString *error = nullptr, FlushToDisk flush = FlushToDisk::Yes);

// Why writing target failed, from the system's error number. A file grown beyond what this
// process may write (EFBIG) stands for a full disk as well; every other cause is named as
// the system names it.
QString systemWriteFailure(const QString &target, int error);

// The file a chain of symbolic links at path ends in; path itself when it is no link.
QString finalLinkTarget(const QString &path);

// A free-to-try name for a temporary file beside target: target's name, mark (a dot where
// none is given) and six random letters or digits, target's name cut short where the
// folder's longest name needs it.
QString temporaryNameBeside(const QString &target, const QString &mark = {});

// Whether the file at path is read-only to this user: the user may not write it, or no
// one may (the superuser passes every permission check, yet a file made read-only stays
// read-only to it too). False when nothing is at path.
bool isReadOnlyFile(const QString &path);

// path when nothing is there yet, else the first free "name (2).ext", "name (3).ext", ...
// beside it: a backup never replaces an earlier one.
QString nextFreeFileName(const QString &path);

}
