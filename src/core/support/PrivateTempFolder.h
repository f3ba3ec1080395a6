#pragma once
#include <QDir>
#include <QString>
#include <QStringList>

namespace brn {

// A folder of this run's own in the system's temporary folder, "brandolin3-" and six
// letters or digits, open to this user alone and removed with what it holds when it goes.
// While it lives the run holds a lock (flock) on a file in it, so that a later run that
// removes what killed runs left (RemoveAbandonedPrivateFolders) leaves it alone.
class PrivateTempFolder {
public:
    explicit PrivateTempFolder(const QString &parent = QDir::tempPath());
    ~PrivateTempFolder();
    PrivateTempFolder(const PrivateTempFolder &) = delete;
    PrivateTempFolder &operator=(const PrivateTempFolder &) = delete;

    bool isValid() const { return !m_path.isEmpty(); }
    // Why it could not be made.
    const QString &errorString() const { return m_error; }
    const QString &path() const { return m_path; }
    QString filePath(const QString &name) const { return m_path + u'/' + name; }

    // The file in it whose lock holds it.
    static constexpr const char *LockName = "run.lock";

private:
    QString m_path;
    QString m_error;
    int m_lock = -1;
};

// Removes from tempFolder the private folders (PrivateTempFolder) of this user's runs that
// no running program holds: a run killed leaves its folder, with a full copy of an
// inventory in it. A folder of such a name is a run's only when it holds a run's lock
// file: any other (the user's own, or one an earlier release left, which harms nothing)
// stays as it is, and nothing is made in it. Only names with the program's mark are looked
// at, unsorted. Never follows a link, never touches another user's folder or one that
// holds a folder; a folder whose lock cannot be tested (the file system keeps no locks)
// stays. What cannot be removed is returned, one line each.
QStringList RemoveAbandonedPrivateFolders(const QString &tempFolder = QDir::tempPath());

}
