/*
 * Tests what start-up does with files: the lock that keeps a program folder to one run, the
 * removal of what killed runs left, the preparation of Data and its examples, and the example
 * inventory made by the build. Where a second process is needed, a test starts this same
 * executable with a mode argument, and main() then plays one run and reports through its exit code
 * and standard output. Each test works in a temporary folder of its own and puts back the current
 * folder, environment or umask it changes. Cases that need another user's files are skipped
 * without superuser rights.
 */
#include "inventory/Connection.h"
#include "startup/ExampleInventory.h"
#include "startup/SaveLeftovers.h"
#include "startup/SingleInstance.h"
#include "startup/StartupFolders.h"
#include "support/Error.h"
#include "support/FileOps.h"
#include "support/PreloadedLibrary.h"
#include "support/PrivateTempFolder.h"
#include "support/ProgramFolder.h"
#include "support/TestProgramFolder.h"

#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <cstdio>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace brn;

// Gives the same empty result for an empty, a missing and an unreadable file, so only a comparison
// with non-empty bytes proves that the file is there.
static QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The inode number tells whether a path still holds the same file or a new one of the same name.
// lstat looks at a link itself, not at its target; 0 means that nothing could be read there.
static ino_t inodeOf(const QString &path)
{
    struct stat info;
    return lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

// Replaces any former content. A QVERIFY that fails in here records the failure but returns only
// from this helper, so the calling test runs on. The file is flushed and closed as f goes out of
// scope.
static void writeFile(const QString &path, const QByteArray &data)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// Every path under folder, each with what it holds: a folder's ends in "/", a file's is
// followed by its content.
static QStringList treeOf(const QString &folder)
{
    QStringList tree;
    // Hidden and System are needed to see dot files, dangling links and pipes too, so that a
    // comparison of two trees misses nothing a run might have added.
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString name = QDir(folder).relativeFilePath(path);
        tree << (QFileInfo(path).isDir() ? name + u'/' : name + QStringLiteral(": ") + QString::fromUtf8(contents(path)));
    }
    // The iterator promises no order; sorting makes two snapshots of an unchanged folder equal.
    tree.sort();
    return tree;
}

// Puts environment variables back as they were.
struct EnvironmentKeeper {
    // Keeps the name pointers themselves, so they have to outlive the keeper, as string literals
    // do. Whether a variable was set is kept apart from its value, because an empty variable is
    // not the same as an unset one.
    explicit EnvironmentKeeper(std::initializer_list<const char *> names)
    {
        for (const char *name : names)
            saved.push_back({name, qEnvironmentVariableIsSet(name), qgetenv(name)});
    }
    ~EnvironmentKeeper()
    {
        // A variable that was not set is removed again instead of being left behind as empty.
        for (const auto &[name, set, value] : saved)
            set ? qputenv(name, value) : qunsetenv(name);
    }
    std::vector<std::tuple<const char *, bool, QByteArray>> saved;
};

// The exit code of a helper that could not become another user.
constexpr int CannotSwitchUser = 9;

// Restores the current folder the start-up preparation changes.
struct CurrentFolderKeeper {
    // Read when the keeper is made, so the keeper has to be declared before PrepareStartupFolders
    // is called.
    QString saved = QDir::currentPath();
    ~CurrentFolderKeeper() { QDir::setCurrent(saved); }
};

class TestStartupFiles : public QObject {
    Q_OBJECT
private slots:
    void secondInstanceIsRefusedWhileTheFirstRuns()
    {
        QTemporaryDir dir;
        const QString lock = dir.filePath(QStringLiteral("instance.lock"));
        // The guard lives to the end of the test, so the lock is held while the other process asks
        // for it.
        SingleInstanceGuard first(lock);
        QCOMPARE(first.tryAcquire(), SingleInstanceGuard::Result::Acquired);

        // Another process asking for the same lock is refused, however old the lock is.
        QFile lockFile(lock);
        QVERIFY(lockFile.open(QIODevice::ReadOnly));
        // Two days back makes the lock look abandoned to a check that goes by age; the refusal
        // must rest on the lock being held.
        QVERIFY(lockFile.setFileTime(QDateTime::currentDateTime().addDays(-2), QFileDevice::FileModificationTime));
        lockFile.close();
        QProcess other;
        // The helper's exit code is the number of its Result, which is why the comparison below
        // casts the enum.
        other.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--try-lock"), lock});
        QVERIFY(other.waitForFinished(20000));
        QCOMPARE(other.exitCode(), int(SingleInstanceGuard::Result::Running));
    }

    // Whatever of the folder is deleted while a run holds it, short of the working copy and
    // the folder itself, the next run is refused: the deleted lock file too.
    void deletedLockFileStillHoldsTheFolder_data()
    {
        QTest::addColumn<QStringList>("deleted");
        QTest::newRow("the lock file") << QStringList{QStringLiteral("instance.lock")};
        QTest::newRow("the lock file and the file list")
            << QStringList{QStringLiteral("instance.lock"), QStringLiteral("BRNFileList3.txt")};
    }
    void deletedLockFileStillHoldsTheFolder()
    {
        QFETCH(QStringList, deleted);
        QTemporaryDir dir;
        writeFile(dir.filePath(QStringLiteral("W_O_R_K.MDB")), "the first run's working copy");
        writeFile(dir.filePath(QStringLiteral("BRNFileList3.txt")), "list");
        SingleInstanceGuard first(SingleInstanceGuard::lockPathIn(dir.path()));
        QCOMPARE(first.tryAcquire(), SingleInstanceGuard::Result::Acquired);
        // Deleting the file does not release the first run's lock, but a new file at the path
        // would be a different one and free to lock. The refusal therefore has to come from a hold
        // on the folder itself.
        for (const QString &name : deleted)
            QVERIFY(QFile::remove(dir.filePath(name)));

        for (int attempt = 0; attempt < 2; ++attempt) {   // the second meets the lock file the first made
            QProcess second;
            second.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--try-lock-in"), dir.path()});
            QVERIFY(second.waitForFinished(20000));
            QCOMPARE(second.exitCode(), int(SingleInstanceGuard::Result::Running));
        }
        // The refused runs must not have touched the working copy that the first run is using.
        QCOMPARE(contents(dir.filePath(QStringLiteral("W_O_R_K.MDB"))), QByteArray("the first run's working copy"));
    }

    // Another user's lock file that this user may write is locked, never written into.
    void anotherUsersLockFileIsNotWrittenInto()
    {
        if (geteuid() != 0)
            QSKIP("only the superuser can leave a file of another user's");
        QTemporaryDir dir;
        const QString lock = SingleInstanceGuard::lockPathIn(dir.path());
        writeFile(lock, "another user's\n");
        // From here on the file belongs to a user other than the one running the test; only the
        // superuser may give a file away.
        QCOMPARE(chown(QFile::encodeName(lock).constData(), 4242, 4242), 0);
        // Qt keeps permissions as one hex digit each for owner, current user, group and others, so
        // 0x6666 is mode 0666: all may read and write.
        QVERIFY(QFile::setPermissions(lock, QFileDevice::Permissions(0x6666)));
        SingleInstanceGuard guard(lock);
        QCOMPARE(guard.tryAcquire(), SingleInstanceGuard::Result::Acquired);
        // Being allowed to write is not enough to mark the file as one's own: the lock is held and
        // the text stays as it was.
        QCOMPARE(contents(lock), QByteArray("another user's\n"));
    }

    void lockOfAnEndedInstanceIsTakenOver()
    {
        QTemporaryDir dir;
        const QString lock = dir.filePath(QStringLiteral("instance.lock"));
        QProcess crashed;
        // This helper ends without running the guard's destructor, so the lock file stays. The
        // system drops the lock itself when the process ends, and that lets the next run in.
        crashed.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--take-lock-and-die"), lock});
        QVERIFY(crashed.waitForFinished(20000));
        QVERIFY2(QFile::exists(lock), "the ended instance left no lock behind");

        SingleInstanceGuard next(lock);
        QCOMPARE(next.tryAcquire(), SingleInstanceGuard::Result::Acquired);
    }

    // A run that cannot hold the lock cannot tell whether another run holds the folder:
    // it is refused with the cause, and what is at the lock path stays.
    void lockThatCannotBeHeldRefusesTheRun_data()
    {
        QTest::addColumn<QString>("obstacle");
        QTest::addColumn<QString>("cause");
        // Each cause ends with the system's own error text in brackets; the words before it tell
        // which step failed.
        QTest::newRow("no folder for it") << "no folder" << "cannot be made (No such file or directory)";
        QTest::newRow("a folder another user left in a shared sticky folder")
            << "foreign folder" << "is not a file and cannot be cleared away (Operation not permitted)";
        QTest::newRow("a file system that keeps no locks") << "no locks" << "cannot be locked (No locks available)";
    }
    void lockThatCannotBeHeldRefusesTheRun()
    {
        QFETCH(QString, obstacle);
        QFETCH(QString, cause);
        if (obstacle == QLatin1String("foreign folder") && geteuid() != 0)
            QSKIP("only the superuser can leave a folder another user cannot remove");
        QTemporaryDir dir;
        QString folder = dir.filePath(QStringLiteral("program"));
        QVERIFY(QDir().mkpath(folder));
        QStringList arguments{QStringLiteral("--try-lock-in")};
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        if (obstacle == QLatin1String("no folder")) {
            // No folder can be made in /proc, not even by the superuser, so this row works for any
            // user.
            folder = QStringLiteral("/proc/no-such-folder");
        } else if (obstacle == QLatin1String("foreign folder")) {
            // A QTemporaryDir is open to its owner alone; without this the helper, running as
            // another user, could not even reach the program folder.
            QVERIFY(QFile::setPermissions(dir.path(), QFileDevice::Permissions(0x7755)));
            // Qt's permission flags have no sticky bit, hence chmod. In such a folder all may
            // create entries, but a user can remove or rename only his own, so the helper cannot
            // clear the lock path.
            QCOMPARE(chmod(QFile::encodeName(folder).constData(), 01777), 0);
            QVERIFY(QDir().mkpath(folder + QStringLiteral("/instance.lock/left")));
        } else {
            writeFile(folder + QStringLiteral("/instance.lock"), "4242\n");   // an earlier run's
            // Only the helper gets this environment, so file locking in the test process is not
            // affected.
            environment = environmentPreloading(QStringLiteral(BRN_FAIL_FLOCK));
        }
        arguments << folder;
        if (obstacle == QLatin1String("foreign folder"))
            arguments << QStringLiteral("--as-nobody");
        // Taken just before the run, to show that a refused run adds and removes nothing. For the
        // folder that does not exist both lists are empty.
        const QStringList before = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);

        QProcess run;
        run.setProcessEnvironment(environment);
        run.start(QCoreApplication::applicationFilePath(), arguments);
        QVERIFY(run.waitForFinished(20000));
        // A sandbox can forbid changing the user even to the superuser; that says nothing about
        // the lock, so the row is skipped instead of failed.
        if (run.exitCode() == CannotSwitchUser)
            QSKIP("this system lets no process become another user");
        QCOMPARE(run.exitCode(), int(SingleInstanceGuard::Result::Undecided));
        // The helper prints two lines, the lock's failure and the folder's. Trimming drops an
        // empty second line and leaves the cause.
        QCOMPARE(QString::fromLocal8Bit(run.readAllStandardOutput()).trimmed(), cause);
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), before);
        if (obstacle == QLatin1String("foreign folder"))
            QVERIFY(QFileInfo::exists(folder + QStringLiteral("/instance.lock/left")));
        // The earlier run's number is still in the file, so nothing was written before the lock
        // was known to be held.
        if (obstacle == QLatin1String("no locks"))
            QCOMPARE(contents(folder + QStringLiteral("/instance.lock")), QByteArray("4242\n"));
    }

    // Where the file system keeps no locks on folders, the lock file alone holds the folder,
    // and cannot see its own deletion: the run that holds it knows why the folder is not
    // held, to say so. Where folders can be locked there is nothing to say.
    void aFolderThatCannotBeLockedIsKnown_data()
    {
        QTest::addColumn<bool>("folderLocks");
        QTest::newRow("folders cannot be locked") << false;
        QTest::newRow("folders can be locked") << true;
    }
    void aFolderThatCannotBeLockedIsKnown()
    {
        QFETCH(bool, folderLocks);
        QTemporaryDir dir;
        QProcess run;
        // Only the lock on the folder is made to fail here; the one on the file still works, so
        // the run goes on.
        if (!folderLocks)
            run.setProcessEnvironment(environmentPreloading(QStringLiteral(BRN_FAIL_FOLDER_FLOCK)));
        run.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--try-lock-in"), dir.path()});
        QVERIFY(run.waitForFinished(20000));
        // A folder that cannot be locked does not stop a run: both rows acquire, and only the text
        // below differs.
        QCOMPARE(run.exitCode(), int(SingleInstanceGuard::Result::Acquired));
        // The first printed line, the lock's own failure, is empty here, so trimming leaves the
        // second, the folder's. Where folders can be locked both are empty.
        QCOMPARE(QString::fromLocal8Bit(run.readAllStandardOutput()).trimmed(),
                 folderLocks ? QString() : QStringLiteral("No locks available"));
        // The warning has to name the folder together with the cause, and also the lock file,
        // since deleting that file is what would let a second run in.
        const QString warning = FolderNotLockedText(SingleInstanceGuard::lockPathIn(dir.path()), QStringLiteral("No locks available"));
        QVERIFY2(warning.contains(dir.path() + QStringLiteral(" (No locks available)")), qPrintable(warning));
        QVERIFY2(warning.contains(SingleInstanceGuard::lockPathIn(dir.path())), qPrintable(warning));
    }

    // Whatever a crash, a full disk or a stray program left at the lock path, no running
    // instance holds it: the next start takes it over, and then holds it against others.
    void damagedLockIsTakenOver_data()
    {
        // Each word in the column selects one branch below that puts the obstacle in place; none
        // of them is held by a living run.
        QTest::addColumn<QString>("left");
        QTest::newRow("empty file") << "empty";
        QTest::newRow("garbage") << "garbage";
        QTest::newRow("truncated") << "truncated";
        QTest::newRow("another program's number") << "other pid";
        QTest::newRow("huge file") << "huge";
        QTest::newRow("read-only file") << "read-only";
        QTest::newRow("empty folder") << "folder";
        QTest::newRow("folder with content") << "full folder";
        QTest::newRow("link elsewhere") << "link";
        QTest::newRow("pipe") << "fifo";
    }
    void damagedLockIsTakenOver()
    {
        QFETCH(QString, left);
        QTemporaryDir dir;
        const QString lock = dir.filePath(QStringLiteral("instance.lock"));
        const QString elsewhere = dir.filePath(QStringLiteral("elsewhere.txt"));
        writeFile(elsewhere, "not the lock's");
        if (left == QLatin1String("empty")) {
            writeFile(lock, "");
        } else if (left == QLatin1String("garbage")) {
            // The length is given because the third byte is zero: without it the array would end
            // there and hold two bytes only.
            writeFile(lock, QByteArray("\x89\xff\x00garbage\n\n\x01", 14));
        } else if (left == QLatin1String("truncated")) {
            writeFile(lock, "12");
        } else if (left == QLatin1String("other pid")) {
            // The parent of this process is alive, so a check for whether the number in the file
            // belongs to a running process would wrongly refuse. Only a held lock counts, not the
            // text.
            writeFile(lock, QByteArray::number(qint64(getppid())) + "\nbash\n" + QSysInfo::machineHostName().toUtf8() + "\n");
        } else if (left == QLatin1String("huge")) {
            writeFile(lock, "1\n");
            // 8 shifted left by 30 is 8 GiB, 8589934592 bytes, more than an int holds, hence
            // qint64. Growing a file this way writes no data, so file systems with sparse files
            // need hardly any space for it.
            QVERIFY(QFile::resize(lock, qint64(8) << 30));
        } else if (left == QLatin1String("read-only")) {
            writeFile(lock, "1\n");
            QVERIFY(QFile::setPermissions(lock, QFileDevice::ReadOwner));
        } else if (left == QLatin1String("folder")) {
            QVERIFY(QDir().mkdir(lock));
        } else if (left == QLatin1String("full folder")) {
            QVERIFY(QDir().mkdir(lock));
            writeFile(lock + QStringLiteral("/kept.txt"), "kept");
        } else if (left == QLatin1String("link")) {
            // A run that opened the lock path through this link would lock or overwrite
            // elsewhere.txt; its content is checked below.
            QVERIFY(QFile::link(elsewhere, lock));
        } else if (left == QLatin1String("fifo")) {
            // A plain open of a pipe for reading or writing alone waits for someone at the other
            // end, and nobody is there, so taking the lock must not hang on it.
            QCOMPARE(mkfifo(QFile::encodeName(lock).constData(), 0600), 0);
        }

        SingleInstanceGuard next(lock);
        QCOMPARE(next.tryAcquire(), SingleInstanceGuard::Result::Acquired);
        // isFile() follows links, so a link to a file would pass without the second test.
        QVERIFY(QFileInfo(lock).isFile() && !QFileInfo(lock).isSymLink());
        // Shows that the 8 GiB file was cut or replaced and not kept with a new beginning.
        QVERIFY(QFileInfo(lock).size() < 100);
        QCOMPARE(contents(elsewhere), QByteArray("not the lock's"));
        // A folder that holds something is not deleted: it is moved aside to the lock's name plus
        // ".old", with its content.
        if (left == QLatin1String("full folder"))
            QCOMPARE(contents(lock + QStringLiteral(".old/kept.txt")), QByteArray("kept"));

        // Taking over is not enough: the lock now at the path has to keep out a second process as
        // well.
        QProcess other;
        other.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--try-lock"), lock});
        QVERIFY(other.waitForFinished(20000));
        QCOMPARE(other.exitCode(), int(SingleInstanceGuard::Result::Running));
    }

    // The lock guards the working copy in the program folder: a second run there is
    // refused whatever its runtime folder, home or user. A lock another user made private
    // may be held: a run that cannot open it is refused and leaves it in place.
    void secondRunOnTheSameProgramFolderIsRefusedWhoeverStartsIt_data()
    {
        QTest::addColumn<QString>("other");
        QTest::addColumn<bool>("privateLock");
        QTest::addColumn<int>("refusal");
        const int running = int(SingleInstanceGuard::Result::Running);
        const int undecided = int(SingleInstanceGuard::Result::Undecided);
        QTest::newRow("another runtime folder") << "runtime" << false << running;
        QTest::newRow("another home, no runtime folder") << "home" << false << running;
        QTest::newRow("another user") << "user" << false << running;
        // The other user cannot open the lock at all, so it cannot tell whether it is held: the
        // answer is Undecided, not Running. The run is refused either way.
        QTest::newRow("another user, a third user's private lock") << "user" << true << undecided;
    }
    void secondRunOnTheSameProgramFolderIsRefusedWhoeverStartsIt()
    {
        QFETCH(QString, other);
        QFETCH(bool, privateLock);
        QFETCH(int, refusal);
        if (other == QLatin1String("user") && geteuid() != 0)
            QSKIP("only the superuser can start a process as another user");
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("program"));
        QVERIFY(QDir().mkpath(folder));
        // Reachable to the other user, as a shared program folder is; writable to all
        // where a third user has been there.
        QVERIFY(QFile::setPermissions(dir.path(), QFileDevice::Permissions(0x7755)));
        // 0x7777 lets all create and rename entries in the folder, so a run that cannot open the
        // lock would be able to put another in its place. The test checks that it does not.
        QVERIFY(QFile::setPermissions(folder, QFileDevice::Permissions(privateLock ? 0x7777 : 0x7755)));
        const QString lock = SingleInstanceGuard::lockPathIn(folder);
        if (privateLock) {
            writeFile(lock, "4242\n");
            // The lock belongs to a third user, neither the superuser running this test nor the
            // one the helper becomes. The superuser can still open it, so the first run acquires
            // it.
            QCOMPARE(chown(QFile::encodeName(lock).constData(), 4242, 4242), 0);
            QVERIFY(QFile::setPermissions(lock, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        }
        const QString workingCopy = folder + QStringLiteral("/W_O_R_K.MDB");
        writeFile(workingCopy, "the first run's working copy");
        EnvironmentKeeper keep({"XDG_RUNTIME_DIR", "XDG_CACHE_HOME", "HOME"});
        // The first guard runs in this process, so its environment has to be changed here; the
        // keeper above puts it back at the end.
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(dir.filePath(QStringLiteral("runtime-first"))));
        QVERIFY(QDir().mkdir(dir.filePath(QStringLiteral("runtime-first"))));

        // A private umask does not keep the other user from the lock.
        const mode_t umaskBefore = umask(077);
        SingleInstanceGuard first(lock);
        const SingleInstanceGuard::Result firstResult = first.tryAcquire();
        // The umask belongs to the whole process. It is put back before the result is compared,
        // because a failing QCOMPARE returns at once and would leave it for later tests.
        umask(umaskBefore);
        QCOMPARE(firstResult, SingleInstanceGuard::Result::Acquired);
        // Remembered so that a lock file deleted and made anew under the same name is noticed at
        // the end.
        const ino_t heldLock = inodeOf(lock);

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("XDG_CACHE_HOME"));
        if (other == QLatin1String("runtime")) {
            const QString runtime = dir.filePath(QStringLiteral("runtime-second"));
            QVERIFY(QDir().mkdir(runtime));
            environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        } else {
            // Used for the other home and for the other user. Neither variable leads to a folder
            // shared with the first run, so only the program folder can bring the two together.
            environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
            environment.insert(QStringLiteral("HOME"), dir.filePath(QStringLiteral("home-second")));
        }
        QStringList arguments{QStringLiteral("--try-lock-in"), folder};
        if (other == QLatin1String("user"))
            arguments << QStringLiteral("--as-nobody");
        QProcess second;
        second.setProcessEnvironment(environment);
        second.start(QCoreApplication::applicationFilePath(), arguments);
        QVERIFY(second.waitForFinished(20000));
        if (second.exitCode() == CannotSwitchUser)
            QSKIP("this system lets no process become another user");
        QCOMPARE(second.exitCode(), refusal);
        if (privateLock)
            QCOMPARE(QString::fromLocal8Bit(second.readAllStandardOutput()).trimmed(),
                     QStringLiteral("cannot be opened (Permission denied)"));

        // The first run's lock is still the one at the path and still holds the folder.
        QCOMPARE(contents(workingCopy), QByteArray("the first run's working copy"));
        // Same inode, same file: the refused run did not swap the lock for one of its own.
        QCOMPARE(inodeOf(lock), heldLock);
        // Runs with the test's own user and environment, to show that the refused attempt did not
        // loosen the first run's hold.
        QProcess third;
        third.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--try-lock-in"), folder});
        QVERIFY(third.waitForFinished(20000));
        QCOMPARE(third.exitCode(), int(SingleInstanceGuard::Result::Running));
    }

    // Runs killed while replacing one of the program's own files leave its temporary files,
    // which bear the program's mark; the next run that holds the folder removes those, and
    // only those: not a user's file that looks like one, not a link or folder of their names.
    void onlyTheProgramsOwnSaveLeftoversAreRemoved()
    {
        QTemporaryDir dir;
        const QString elsewhere = dir.filePath(QStringLiteral("elsewhere.txt"));
        writeFile(elsewhere, "not a leftover");
        // A leftover's name is one of the program's own file names, then ".~brn3-tmp-", then
        // exactly six letters or digits, with nothing after them.
        const QStringList leftovers{QStringLiteral("W_O_R_K.MDB.~brn3-tmp-AbC123"), QStringLiteral("W_O_R_K.MDB.~brn3-tmp-zzzzzz"),
                                    QStringLiteral("BRNFileList3.txt.~brn3-tmp-Q1w2E3"),
                                    QStringLiteral("tmp_kvlrpt.rtf.~brn3-tmp-X9y8Z7"), QStringLiteral("tmp_BRN3.rtf.~brn3-tmp-000000")};
        // Near misses, each off by one thing: five or seven characters at the end, a hyphen among
        // the six, another case, a prefix or suffix, no mark. "Unit 2.ki3" has the mark and six
        // characters but is a user's inventory, not one of the program's own files.
        const QStringList kept{
            QStringLiteral("BRNFileList3.txt"), QStringLiteral("BRNFileList3.txt.bak"), QStringLiteral("BRNFileList3.txt.backup"),
            QStringLiteral("BRNFileList3.txt.Q1w2E3"), QStringLiteral("BRNFileList3.txt.~brn3-tmp-Q1w2E3x"),
            QStringLiteral("brnfilelist3.txt.~brn3-tmp-Q1w2E3"), QStringLiteral("W_O_R_K.MDB"), QStringLiteral("W_O_R_K.MDB.AbC123"),
            QStringLiteral("W_O_R_K.MDB.new.AbC123"), QStringLiteral("W_O_R_K.MDB.~brn3-tmp-AbC12"),
            QStringLiteral("W_O_R_K.MDB.~brn3-tmp-AbC12-"), QStringLiteral("W_O_R_K.MDB.~brn3-tmp-AbC1234"),
            QStringLiteral("W_O_R_K.MDB.~brn3-tmp-AbC123.txt"), QStringLiteral("X_W_O_R_K.MDB.~brn3-tmp-AbC123"),
            QStringLiteral("tmp_BRN3.rtf.saved"), QStringLiteral("Unit 2.ki3.~brn3-tmp-AbC123"),
            QStringLiteral("elsewhere.txt"), QStringLiteral("instance.lock"), QStringLiteral("PIExample.ki3")};
        for (const QString &name : leftovers + kept)
            if (name != QLatin1String("elsewhere.txt"))
                writeFile(dir.filePath(name), "x");
        // Not plain files of the program's own: a link and a folder of the same names stay.
        QVERIFY(QFile::link(elsewhere, dir.filePath(QStringLiteral("W_O_R_K.MDB.~brn3-tmp-LnK123"))));
        // "Folder" has six letters, so the name fits the pattern and only the entry being a folder
        // keeps it. The file inside fits as well and shows that folders are not searched.
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("BRNFileList3.txt.~brn3-tmp-Folder/W_O_R_K.MDB.~brn3-tmp-AbC123"))));
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("Data"))));
        // Data lies in the program folder, but a file of a fitting name in it is not looked at
        // either.
        writeFile(dir.filePath(QStringLiteral("Data/BRNFileList3.txt.~brn3-tmp-Q1w2E3")), "in a subfolder");
        QStringList expected = kept;
        // The name fits and only the owner differs, which takes superuser rights to set up. Other
        // users get the rest of the test without this case.
        if (geteuid() == 0) {
            writeFile(dir.filePath(QStringLiteral("BRNFileList3.txt.~brn3-tmp-Other1")), "another user's");
            QCOMPARE(chown(QFile::encodeName(dir.filePath(QStringLiteral("BRNFileList3.txt.~brn3-tmp-Other1"))).constData(), 4242, 4242), 0);
            expected << QStringLiteral("BRNFileList3.txt.~brn3-tmp-Other1");
        }

        // The returned list stays empty even though fitting names were left in place: leaving them
        // is not reported.
        QCOMPARE(RemoveSaveLeftovers(dir.path()), QStringList());
        expected << QStringLiteral("W_O_R_K.MDB.~brn3-tmp-LnK123") << QStringLiteral("BRNFileList3.txt.~brn3-tmp-Folder")
                 << QStringLiteral("Data");
        expected.sort();
        QStringList remaining = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
        // Both lists are sorted the same way here, since the order entryList gives can treat upper
        // and lower case differently.
        remaining.sort();
        QCOMPARE(remaining, expected);
        QCOMPARE(contents(elsewhere), QByteArray("not a leftover"));
        QVERIFY(QFileInfo::exists(dir.filePath(QStringLiteral("BRNFileList3.txt.~brn3-tmp-Folder/W_O_R_K.MDB.~brn3-tmp-AbC123"))));
        QVERIFY(QFileInfo::exists(dir.filePath(QStringLiteral("Data/BRNFileList3.txt.~brn3-tmp-Q1w2E3"))));
    }

    // A run killed leaves its private folder in the system's temporary folder, with a full
    // copy of an inventory in it, and the temporary file of a file list it was writing. The
    // next run removes those, and only those: not the folder of a run still alive, nor the
    // file list another run is writing now (which it then finishes), nor another user's
    // folder, a link, a file, a folder that holds a folder or one without a run's lock file.
    void leftoversThatNoRunningProgramHoldsAreRemoved()
    {
        QTemporaryDir dir;
        const QString program = dir.filePath(QStringLiteral("program"));
        const QString temp = dir.filePath(QStringLiteral("tmp"));
        QVERIFY(QDir().mkpath(program) && QDir().mkpath(temp));
        // Starts a helper that makes a private folder in temp and waits for the path it prints.
        // The helper prints only once the copy is written, so the folder is complete when this
        // returns; after 20 seconds without output the result is empty.
        const auto privateFolderOfARun = [&](QProcess &run) {
            run.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--private-folder-in"), temp});
            return run.waitForReadyRead(20000) ? QString::fromLocal8Bit(run.readLine()).trimmed() : QString();
        };
        QProcess killed;
        const QString killedFolder = privateFolderOfARun(killed);
        QVERIFY2(QFileInfo::exists(killedFolder + QStringLiteral("/W_O_R_K.MDB")), qPrintable(killedFolder));
        // A kill leaves no time for clean-up, so the folder, its copy and its lock file stay, but
        // nobody holds the lock any longer.
        killed.kill();
        QVERIFY(killed.waitForFinished(20000));
        // This helper waits for a line on its standard input, which the test does not send, so it
        // keeps its folder until it is killed below.
        QProcess live;
        const QString liveFolder = privateFolderOfARun(live);
        QVERIFY2(QFileInfo::exists(liveFolder + QStringLiteral("/W_O_R_K.MDB")), qPrintable(liveFolder));
        // An earlier release's folder has no lock file in it: it stays.
        QVERIFY(QDir(temp).mkdir(QStringLiteral("brandolin3-Old123")));
        writeFile(temp + QStringLiteral("/brandolin3-Old123/W_O_R_K.MDB"), "an earlier release's copy");
        const QString elsewhere = dir.filePath(QStringLiteral("elsewhere"));
        QVERIFY(QDir().mkpath(elsewhere));
        writeFile(elsewhere + QStringLiteral("/W_O_R_K.MDB"), "not a leftover");
        // The name fits, but it is a link: following it would delete the user's copy in the folder
        // it leads to.
        QVERIFY(QFile::link(elsewhere, temp + QStringLiteral("/brandolin3-LnK123")));
        writeFile(temp + QStringLiteral("/brandolin3-File01"), "a file");
        QVERIFY(QDir(temp).mkpath(QStringLiteral("brandolin3-Sub123/inner")));
        // Names that almost fit: five and seven characters after the hyphen, a capital B, and an
        // underscore for the hyphen.
        for (const char *name : {"brandolin3-AbC12", "brandolin3-AbC1234", "Brandolin3-AbC123", "brandolin3_AbC123"})
            QVERIFY(QDir(temp).mkdir(QString::fromLatin1(name)));
        if (geteuid() == 0) {
            QVERIFY(QDir(temp).mkdir(QStringLiteral("brandolin3-Other1")));
            QCOMPARE(chown(QFile::encodeName(temp + QStringLiteral("/brandolin3-Other1")).constData(), 4242, 4242), 0);
        }
        const QString list = ProgramFolder(program).fileListPath();
        // Nobody holds this one, while the writer below makes a file of the same pattern that is
        // in use; the clean-up has to tell the two apart.
        writeFile(list + QStringLiteral(".~brn3-tmp-Dead01"), "a killed run's list");
        // A run writing the list where files have names from the start.
        QProcess writer;
        writer.setProcessEnvironment(environmentPreloading(QStringLiteral(BRN_FAIL_TMPFILE)));
        writer.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--write-own-file-waiting"), list});
        // Once this line arrives the writer has begun its temporary file and waits, so the
        // clean-up runs in the middle of a write.
        QVERIFY(writer.waitForReadyRead(20000));
        QCOMPARE(writer.readLine().trimmed(), QByteArray("writing"));
        const QStringList beingWritten = QDir(program).entryList({QStringLiteral("BRNFileList3.txt.~brn3-tmp-*")}, QDir::Files);
        // One is the dead file made above, the other the writer's.
        QCOMPARE(beingWritten.size(), 2);
        // Taken after all entries have been made, and without the killed run's folder, the only
        // one in temp that may go.
        QStringList expected = QDir(temp).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
        expected.removeOne(QFileInfo(killedFolder).fileName());

        QCOMPARE(RemoveRunLeftovers(program, temp), QStringList());

        QCOMPARE(QDir(temp).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System), expected);
        QVERIFY(QFileInfo::exists(liveFolder + QStringLiteral("/W_O_R_K.MDB")));
        QCOMPARE(contents(elsewhere + QStringLiteral("/W_O_R_K.MDB")), QByteArray("not a leftover"));
        QStringList held = beingWritten;
        held.removeOne(QStringLiteral("BRNFileList3.txt.~brn3-tmp-Dead01"));
        // Only the writer's temporary file is left. The list itself is not there yet: it gets its
        // name when the write is complete.
        QCOMPARE(QDir(program).entryList(QDir::Files), held);
        // Lets the writer go on. Its file would be lost or incomplete if the clean-up had taken it
        // away.
        writer.write("go\n");
        QVERIFY(writer.waitForFinished(20000));
        QCOMPARE(writer.exitCode(), 0);
        QCOMPARE(contents(list), QByteArray("first part, rest"));
        // The temporary file has become the list, so no second name remains beside it.
        QCOMPARE(QDir(program).entryList(QDir::Files), QStringList{QStringLiteral("BRNFileList3.txt")});

        // Once the live run is killed as well, its folder goes too.
        live.kill();
        QVERIFY(live.waitForFinished(20000));
        QCOMPARE(RemoveRunLeftovers(program, temp), QStringList());
        QVERIFY(!QFileInfo::exists(liveFolder));
    }

    // A folder in the temporary folder named as a run's private folder is the program's only
    // when it holds a run's lock file. One of the user's of such a name, and one an earlier
    // release left without the lock file, stay with all they hold, and nothing is made in
    // them; the folder a killed run left beside them goes.
    void onlyFoldersTheProgramMadeAreRemoved_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("entries");   // a name ending in "/" is a folder
        // Here, as in the other rows, the name has six letters or digits after the hyphen, like a
        // run's own folder. The name alone cannot tell them apart; the missing lock file has to.
        QTest::newRow("a user's backup") << "brandolin3-backup" << QStringList{"Unit 7.ki3", "Unit 7 loadings.rtf"};
        QTest::newRow("a user's notes") << "brandolin3-Ab12Cd" << QStringList{"notes.txt"};
        // The folder comes before the file in it, because writing a file does not make its folder.
        QTest::newRow("a user's folder with a sub-folder") << "brandolin3-Sub123" << QStringList{"inner/", "inner/notes.txt"};
        QTest::newRow("a user's empty folder") << "brandolin3-Empty1" << QStringList{};
        QTest::newRow("an earlier release's folder") << "brandolin3-Old123" << QStringList{"W_O_R_K.MDB"};
    }
    void onlyFoldersTheProgramMadeAreRemoved()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, entries);
        QTemporaryDir dir;
        const QString program = dir.filePath(QStringLiteral("program"));
        const QString temp = dir.filePath(QStringLiteral("tmp"));
        const QString users = temp + u'/' + name;
        QVERIFY(QDir().mkpath(program) && QDir().mkpath(users));
        for (const QString &entry : entries) {
            if (entry.endsWith(u'/'))
                QVERIFY(QDir(users).mkpath(entry));
            else
                writeFile(users + u'/' + entry, entry.toUtf8());
        }
        // What a killed run leaves: its folder, the lock file no one holds any more, a copy.
        const QString killed = temp + QStringLiteral("/brandolin3-Dead01");
        QVERIFY(QDir().mkpath(killed));
        // The lock file marks the folder as a run's, and since no process holds it, that run has
        // ended.
        writeFile(killed + u'/' + QLatin1String(PrivateTempFolder::LockName), {});
        writeFile(killed + QStringLiteral("/W_O_R_K.MDB"), "a killed run's copy");
        const QStringList before = treeOf(users);

        QCOMPARE(RemoveRunLeftovers(program, temp), QStringList());

        QVERIFY(QFileInfo(users).isDir());
        // The whole tree is compared, so a lock file made in the user's folder while looking at it
        // would show too.
        QCOMPARE(treeOf(users), before);
        // Proves that the clean-up did work here, and did not spare the user's folder by doing
        // nothing.
        QVERIFY(!QFileInfo::exists(killed));
    }

    void firstStartPreparesFoldersAndExamples()
    {
        CurrentFolderKeeper keep;
        QTemporaryDir dir;
        const ProgramFolder folder(dir.path());
        writeFile(folder.file(QStringLiteral("PIExample.ki3")), "planar");
        // The odd case of kS3 matters: on a case-sensitive file system the example is found and
        // copied under exactly this name.
        writeFile(folder.file(QStringLiteral("PSExample.kS3")), "photo");

        QCOMPARE(PrepareStartupFolders(folder), QStringList());
        QVERIFY(QFileInfo(folder.dataFolder()).isDir());
        QVERIFY(QFileInfo(folder.photoImagesFolder()).isDir());
        QCOMPARE(contents(folder.dataFolder() + QStringLiteral("/PIExample.ki3")), QByteArray("planar"));
        QCOMPARE(contents(folder.dataFolder() + QStringLiteral("/PSExample.kS3")), QByteArray("photo"));
        // Compares canonical paths, since the temporary folder may itself be reached through a
        // link and the two would then differ as text.
        QCOMPARE(QDir::current().canonicalPath(), QDir(folder.dataFolder()).canonicalPath());
        // The user is meant to work in this copy, so it has to be writable whatever the shipped
        // file allows.
        QVERIFY(QFileInfo(folder.dataFolder() + QStringLiteral("/PIExample.ki3")).isWritable());
    }

    void examplesAreCopiedOnlyWhenMissing()
    {
        CurrentFolderKeeper keep;
        QTemporaryDir dir;
        const ProgramFolder folder(dir.path());
        writeFile(folder.file(QStringLiteral("PIExample.ki3")), "shipped planar");
        writeFile(folder.file(QStringLiteral("PSExample.kS3")), "shipped photo");
        QDir().mkpath(folder.dataFolder());
        // Only the name has to be there: an example the user has changed is kept, not refreshed,
        // while the missing one is still copied.
        writeFile(folder.dataFolder() + QStringLiteral("/PIExample.ki3"), "edited by the user");

        PrepareStartupFolders(folder);
        QCOMPARE(contents(folder.dataFolder() + QStringLiteral("/PIExample.ki3")), QByteArray("edited by the user"));
        QCOMPARE(contents(folder.dataFolder() + QStringLiteral("/PSExample.kS3")), QByteArray("shipped photo"));

        // Nothing remembers that an example was copied before, so one the user deletes comes back
        // at the next start.
        QVERIFY(QFile::remove(folder.dataFolder() + QStringLiteral("/PSExample.kS3")));
        PrepareStartupFolders(folder);
        QCOMPARE(contents(folder.dataFolder() + QStringLiteral("/PSExample.kS3")), QByteArray("shipped photo"));
    }

    // Links someone planted in Data at the examples' names, leading nowhere yet, are left as
    // they are: no example is written where they lead, and the start goes on.
    void examplesAreNeverCopiedThroughLinks_data()
    {
        QTest::addColumn<QString>("leadsTo");   // a name's start, in the test's folder
        QTest::addColumn<bool>("leadsToAFile");
        QTest::newRow("a link to a new name in another folder") << "elsewhere/chosen" << false;
        QTest::newRow("a link to a new name in Data") << "program/Data/chosen" << false;
        // A link that leads to an existing file counts as an example already there, so nothing is
        // copied and nothing is reported.
        QTest::newRow("a link to a file elsewhere") << "elsewhere/kept" << true;
    }
    void examplesAreNeverCopiedThroughLinks()
    {
        QFETCH(QString, leadsTo);
        QFETCH(bool, leadsToAFile);
        CurrentFolderKeeper keep;
        QTemporaryDir dir;
        const ProgramFolder folder(dir.filePath(QStringLiteral("program")));
        QVERIFY(QDir().mkpath(folder.dataFolder()));
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("elsewhere"))));
        writeFile(folder.file(QStringLiteral("PIExample.ki3")), "planar");
        writeFile(folder.file(QStringLiteral("PSExample.kS3")), "photo");
        QStringList links;
        for (const QString &name : {QStringLiteral("PIExample.ki3"), QStringLiteral("PSExample.kS3")}) {
            // Joins the row's start and the example's name, giving for instance
            // elsewhere/chosen-PIExample.ki3, so each link has a target of its own.
            const QString target = dir.filePath(QStringLiteral("%1-%2").arg(leadsTo, name));
            if (leadsToAFile)
                writeFile(target, "the user's own");
            const QString link = folder.dataFolder() + u'/' + name;
            QVERIFY(QFile::link(target, link));
            links << link;
        }

        const QStringList failures = PrepareStartupFolders(folder);
        for (const QString &link : links) {
            const QString target = QFileInfo(link).symLinkTarget();
            QVERIFY2(QFileInfo(link).isSymLink(), qPrintable(link));
            if (leadsToAFile) {
                QCOMPARE(contents(target), QByteArray("the user's own"));
            } else {
                // A copy made through the link would have created the target; the link must stay
                // and lead nowhere, as before.
                QVERIFY2(!QFileInfo::exists(target), qPrintable(target));
                // Each refused link is named in exactly one message.
                QVERIFY2(failures.filter(link + QStringLiteral(" is a symbolic link")).size() == 1, qPrintable(failures.join(u'\n')));
            }
        }
        // Two examples give two messages where the links lead nowhere.
        QCOMPARE(failures.size(), leadsToAFile ? 0 : 2);
        QCOMPARE(QDir::current().canonicalPath(), QDir(folder.dataFolder()).canonicalPath());
    }

    void missingExampleOrUnwritableFolderDoesNotStopStartUp()
    {
        CurrentFolderKeeper keep;
        QTemporaryDir dir;
        const ProgramFolder folder(dir.path());
        writeFile(folder.file(QStringLiteral("PIExample.ki3")), "planar");
        // An example that was not shipped is no failure: the list stays empty and only the copy is
        // absent.
        QCOMPARE(PrepareStartupFolders(folder), QStringList());   // no photo-series example shipped
        QVERIFY(!QFile::exists(folder.dataFolder() + QStringLiteral("/PSExample.kS3")));

        const QString before = QDir::currentPath();
        // No folder can be made under /proc, so the preparation fails whoever runs the test, even
        // the superuser.
        const ProgramFolder nowhere(QStringLiteral("/proc/no-such-program-folder"));
        QVERIFY(!PrepareStartupFolders(nowhere).isEmpty());
        // With no Data folder to go to, the process stays where it was.
        QCOMPARE(QDir::currentPath(), before);
    }

    void builtExampleIsAPlausibleInventory()
    {
        Connection db;
        db.open(TestProgramFolder::builtFile(QString::fromLatin1(PlanarInterceptExampleName)));
        Connection lookup;
        lookup.open(TestProgramFolder::builtFile(QString::fromLatin1(ProgramFolder::LookupName)));

        // QCOMPARE allows doubles a tiny relative difference, so 3.4 need not match to the last
        // bit.
        QCOMPARE(db.scalar(QStringLiteral("SELECT TableStructureVersion FROM DBinformation")).toDouble(), 3.4);
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM InventoryArea")).toInt(), 1);
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Plot")).toInt(), 5);
        // Asks for one value above zero in each group of measurements; all 5 plots have to pass,
        // so none shows an empty part.
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Plot WHERE ParticleCount0_25 > 0 AND TrnsSlope > 0"
                                          " AND DuffDepth1 > 0 AND FuelBedDepth1 > 0 AND HerbTonsPerAcre > 0"
                                          " AND woodyTonsPerAcre > 0")).toInt(), 5);
        // A piece whose PlotID matches no plot would belong to nothing; there must be none.
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Material3Plus WHERE PlotID NOT IN (SELECT ID FROM Plot)")).toInt(), 0);
        // The two counts are equal only if each piece has a first diameter of at least 4 and a
        // length above 0.
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Material3Plus WHERE Dia1 >= 4 AND Len1 > 0")).toInt(),
                 db.scalar(QStringLiteral("SELECT COUNT(*) FROM Material3Plus")).toInt());
        // Further diameters may be 0 or at least 4: a Dia2 of 3 would be counted here, a Dia2 of 0
        // would not.
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Material3Plus WHERE (Dia2 > 0 AND Dia2 < 4) OR (Dia3 > 0 AND Dia3 < 4)")).toInt(), 0);
        QCOMPARE(db.scalar(QStringLiteral("SELECT Use3PlusLens FROM InventoryArea")).toInt(), 1);
        QCOMPARE(db.scalar(QStringLiteral("SELECT SpeciesPercent1 + SpeciesPercent2 + SpeciesPercent3 FROM InventoryArea")).toDouble(), 100.0);

        // Every species text is the lookup's text for the stored code, as the windows store them.
        QSqlQuery pieces = db.exec(QStringLiteral("SELECT species, SpeciesCode FROM Material3Plus"));
        while (pieces.next()) {
            // The lookup's code is compared as a number, so a text with leading zeros still
            // matches the integer taken from the piece.
            const QString text = lookup.scalar(QStringLiteral("SELECT SpeciesText FROM Species WHERE CAST(SpeciesCode AS INTEGER) = ?"),
                                               {pieces.value(1).toInt()}).toString();
            QVERIFY(!text.isEmpty());
            // A piece's stored text is the lookup's text plus two blanks; the inventory area's
            // texts below have none.
            QCOMPARE(pieces.value(0).toString(), text + QStringLiteral("  "));
        }
        for (int slot = 1; slot <= 3; ++slot) {
            const QString code = db.scalar(QStringLiteral("SELECT Species%1 FROM InventoryArea").arg(slot)).toString();
            // The slot number goes into the column name, so slot 2 compares Species2Text with the
            // lookup's text for the code in Species2.
            QCOMPARE(db.scalar(QStringLiteral("SELECT Species%1Text FROM InventoryArea").arg(slot)).toString(),
                     lookup.scalar(QStringLiteral("SELECT SpeciesText FROM Species WHERE SpeciesCode = ?"), {code}).toString());
        }
        QCOMPARE(db.scalar(QStringLiteral("SELECT AgeClassText FROM InventoryArea")).toString(), QStringLiteral("Natural"));
    }

    void exampleWithAnUnknownSpeciesFailsTheBuild()
    {
        QTemporaryDir dir;
        const QString script = dir.filePath(QStringLiteral("bad.sql"));
        // A short script whose only piece has species 555, a code the lookup does not hold.
        writeFile(script, "UPDATE InventoryArea SET AgeClass = 1;\n"
                          "INSERT INTO Plot (ID, PlotNumber) VALUES (1, 1);\n"
                          "INSERT INTO Material3Plus (PlotID, SpeciesCode, Dia1) VALUES (1, '555', 6);\n");
        const QString target = dir.filePath(QStringLiteral("bad.ki3"));
        // Stands for the result of an earlier build, which a failed one must leave as it is.
        writeFile(target, "previous build");
        try {
            buildExampleInventory(target, TestProgramFolder::builtFile(QString::fromLatin1(ProgramFolder::TemplateName)),
                                  TestProgramFolder::builtFile(QString::fromLatin1(ProgramFolder::LookupName)), script);
            QFAIL("built an example with an unknown species");
        } catch (const Error &e) {
            // The message has to name the code, so that whoever edits the script can find the
            // piece.
            QVERIFY2(e.description().contains(QStringLiteral("555")), qPrintable(e.description()));
        }
        // The target may be replaced only after the whole build has succeeded.
        QCOMPARE(contents(target), QByteArray("previous build"));
        // The two are the script and the old target.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 2);   // no half-built file left
    }
};

// Helper modes: the test program plays the other instance.
int main(int argc, char **argv)
{
    // The exit code carries the Result back to the test. The guard ends with the process, so this
    // mode only asks for the lock and does not keep it.
    if (argc == 3 && qstrcmp(argv[1], "--try-lock") == 0) {
        QCoreApplication app(argc, argv);
        SingleInstanceGuard guard(QString::fromLocal8Bit(argv[2]));
        return int(guard.tryAcquire());
    }
    if (argc >= 3 && qstrcmp(argv[1], "--try-lock-in") == 0) {
        QCoreApplication app(argc, argv);
        const bool asNobody = argc == 4 && qstrcmp(argv[3], "--as-nobody") == 0;
        // The order matters: after setuid the process no longer has the right to change its
        // groups. Each call is checked, because going on with the old rights would test the wrong
        // user.
        if (asNobody && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0))
            return CannotSwitchUser;
        SingleInstanceGuard guard(SingleInstanceGuard::lockPathIn(QString::fromLocal8Bit(argv[2])));
        const SingleInstanceGuard::Result result = guard.tryAcquire();
        // Prints both lines even when they are empty: first why the lock was not taken, then why
        // the folder could not be locked.
        std::printf("%s\n%s\n", qPrintable(guard.failure()), qPrintable(guard.folderLockFailure()));
        return int(result);
    }
    if (argc == 3 && qstrcmp(argv[1], "--take-lock-and-die") == 0) {
        QCoreApplication app(argc, argv);
        // Made with new and not deleted, so no destructor releases the lock before the process
        // ends.
        auto *guard = new SingleInstanceGuard(QString::fromLocal8Bit(argv[2]));
        if (guard->tryAcquire() != SingleInstanceGuard::Result::Acquired)
            return 9;
        std::_Exit(0);   // ends without releasing, as a crash would
    }
    if (argc == 3 && qstrcmp(argv[1], "--private-folder-in") == 0) {
        // A run with a private folder holding a copy, until told to end.
        QCoreApplication app(argc, argv);
        PrivateTempFolder folder(QString::fromLocal8Bit(argv[2]));
        QFile copy(folder.filePath(QStringLiteral("W_O_R_K.MDB")));
        if (!folder.isValid() || !copy.open(QIODevice::WriteOnly) || copy.write("a full copy") < 0)
            return 1;
        // Closed before the path is printed, so the test finds the whole copy as soon as it can
        // read the path.
        copy.close();
        std::printf("%s\n", qPrintable(folder.path()));
        // Output to a pipe is buffered; without the flush the test would wait in vain for the path
        // while this process waits for its input.
        std::fflush(stdout);
        char go[8];
        // Waits here with the folder still held. A line on the input ends the run with 0, a closed
        // input with 2.
        return std::fgets(go, sizeof go, stdin) ? 0 : 2;
    }
    if (argc == 3 && qstrcmp(argv[1], "--write-own-file-waiting") == 0) {
        // A run writing one of its own files, which waits to be told half-way.
        QCoreApplication app(argc, argv);
        QString error;
        // writeOwnFile calls this function to get the content, and each call of sink adds a piece.
        // Waiting inside it keeps the temporary file open and half written for as long as the test
        // wants.
        const bool written = writeOwnFile(QString::fromLocal8Bit(argv[2]), [](const ContentSink &sink) {
            sink("first part, ");
            std::printf("writing\n");
            // The test starts its clean-up on this line, so it has to go out before the wait.
            std::fflush(stdout);
            char go[8];
            // If the input closes without a line, "rest" is missing and the content check in the
            // test fails.
            if (std::fgets(go, sizeof go, stdin))
                sink("rest");
        }, &error);
        std::printf("%s\n", qPrintable(error));
        return written ? 0 : 1;
    }
    // Reached when no helper mode fits, so Qt Test's own arguments, such as the name of a single
    // test, work as usual.
    QCoreApplication app(argc, argv);
    TestStartupFiles test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_startup_files.moc"
