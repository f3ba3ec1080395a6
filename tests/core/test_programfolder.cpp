/*
 * Tests how the program's folder is chosen and filled: the executable's own folder when it holds
 * the data files, a user folder seeded from an install, or an error when there are no data files.
 * Each test builds a tree in a temporary folder, resolves the program folder and looks at the
 * returned path and, where one is expected, at the user folder's files. The user folder is shared
 * through m_userFolder and removed before each test, so repeated starts within one test see each
 * other's files.
 */
#include "support/ProgramFolder.h"
#include "inventory/Connection.h"
#include "startup/StartupFolders.h"
#include "support/TestProgramFolder.h"

#include <QDir>
#include <QSqlQuery>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace brn;

namespace {

// Makes the parent folders first, as the nested photo path needs. QVERIFY in a helper returns from
// the helper alone: the test is marked as failed but goes on running.
void writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The contents are short texts and no databases, so a test that opens the lookup has to put a real
// one in its place.
void writeDataFiles(const QString &folder, const QByteArray &templateContent = "template")
{
    writeFile(QDir(folder).filePath(ProgramFolder::TemplateName), templateContent);
    writeFile(QDir(folder).filePath(ProgramFolder::LookupName), "lookup");
    writeFile(QDir(folder).filePath(ProgramFolder::PhotoDbName), "photo");
    writeFile(QDir(folder).filePath(QStringLiteral("PhotoImages/Demo/D01.png")), "png");
}

// The Species rows of a lookup in stored order, a list of values each.
QList<QVariantList> speciesRows(const QString &lookupPath)
{
    Connection lookup;
    lookup.open(lookupPath, Connection::Access::ReadOnly);
    QList<QVariantList> rows;
    const int columns = int(lookup.columns(QStringLiteral("Species")).size());
    // The rowid gives the order of storage, which the order tests compare. Index 0 of a row is its
    // code, on which codesOf and reorderSpecies rely.
    QSqlQuery query = lookup.exec(QStringLiteral("SELECT * FROM Species ORDER BY rowid"));
    while (query.next()) {
        QVariantList row;
        for (int c = 0; c < columns; ++c)
            row << query.value(c);
        rows << row;
    }
    return rows;
}

QStringList codesOf(const QList<QVariantList> &rows)
{
    QStringList codes;
    for (const QVariantList &row : rows)
        codes << row.value(0).toString();
    return codes;
}

// Stores the lookup's Species rows again in the order of the codes given.
void reorderSpecies(const QString &lookupPath, const QStringList &codes)
{
    // The rows are read before the table is emptied, then written back code by code: for the codes
    // 017, 015 the row of 017 is stored first. A row whose code is not listed is dropped, and a
    // code without a row adds nothing.
    const QList<QVariantList> rows = speciesRows(lookupPath);
    Connection lookup;
    lookup.open(lookupPath);
    const QStringList columns = lookup.columns(QStringLiteral("Species"));
    lookup.exec(QStringLiteral("DELETE FROM Species"));
    for (const QString &code : codes)
        for (const QVariantList &row : rows)
            if (row.value(0).toString() == code)
                lookup.exec(QStringLiteral("INSERT INTO Species VALUES (%1)")
                                .arg(QStringList(columns.size(), QStringLiteral("?")).join(u',')), row);
}

}

class TestProgramFolderService : public QObject {
    Q_OBJECT
    QString m_userFolder;

private slots:
    void initTestCase()
    {
        // Test mode has to be on before the location is asked for; otherwise m_userFolder would be
        // the real data folder, which init() and cleanupTestCase() delete with its content.
        QStandardPaths::setTestModeEnabled(true);
        m_userFolder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        QVERIFY(!m_userFolder.isEmpty());
    }
    // QtTest runs this before each test function and each data row, so each begins without a user
    // folder.
    void init() { QDir(m_userFolder).removeRecursively(); }
    void cleanupTestCase() { QDir(m_userFolder).removeRecursively(); }

    void writableExecutableFolderWithDataIsUsed()
    {
        QTemporaryDir bin;
        writeDataFiles(bin.path());
        QString error;
        QCOMPARE(ProgramFolder::resolve(bin.path(), &error), QDir(bin.path()).absolutePath());
        QVERIFY(!QDir(m_userFolder).exists());
    }

    void installedProgramSeedsTheUserFolderOnceAndKeepsUserFiles()
    {
        QTemporaryDir prefix;
        const QString bin = QDir(prefix.path()).filePath(QStringLiteral("bin"));
        const QString share = QDir(prefix.path()).filePath(QStringLiteral("share/brandolin3"));
        QDir().mkpath(bin);
        writeDataFiles(share);

        QString error;
        QCOMPARE(ProgramFolder::resolve(bin, &error), m_userFolder);
        QVERIFY(ProgramFolder::holdsDataFiles(m_userFolder));
        // A file two folders down shows that seeding takes in the photo tree too.
        QCOMPARE(readFile(QDir(m_userFolder).filePath(QStringLiteral("PhotoImages/Demo/D01.png"))), QByteArray("png"));

        // The user's species choices live in the lookup: a new start keeps them, while the
        // template always follows the install.
        writeFile(QDir(m_userFolder).filePath(ProgramFolder::LookupName), "user lookup");
        // Rewrites the install's files. The template grows from 8 bytes to 28, so it differs in
        // size as well as content; the install's lookup must still not replace the user's.
        writeDataFiles(share, "new template of another size");
        QCOMPARE(ProgramFolder::resolve(bin, &error), m_userFolder);
        QCOMPARE(readFile(QDir(m_userFolder).filePath(ProgramFolder::LookupName)), QByteArray("user lookup"));
        QCOMPARE(readFile(QDir(m_userFolder).filePath(ProgramFolder::TemplateName)),
                 QByteArray("new template of another size"));
    }

    // The calculation takes a species' coefficients by its row: at start, a lookup an earlier
    // install left in the user's folder with the species in another order follows the
    // install's order, keeping the user's Use flags; one the user changed otherwise stays as
    // it is.
    void userLookupFollowsTheInstalledSpeciesOrder_data()
    {
        QTest::addColumn<QStringList>("userOrder");   // empty: the installed order
        QTest::addColumn<QString>("userChange");
        QTest::addColumn<bool>("putInOrder");
        // The order of the species in the lookup of earlier installs.
        const QStringList earlier = {"015", "017", "019", "020", "064", "073", "081", "093", "101",
                                     "108", "113", "116", "117", "119", "122", "202", "212", "242",
                                     "263", "431", "264", "103", "133", "999", "888", "127"};
        QTest::newRow("an earlier install's order") << earlier << QString() << true;
        QTest::newRow("the installed order") << QStringList() << QString() << false;
        // The order alone would call for a reordering here; the changed coefficient, like the
        // added species in the next row, has to prevent it.
        QTest::newRow("a coefficient of the user's own")
                << earlier << "UPDATE Species SET SlashDSqrSizeCls_1 = 0.5 WHERE SpeciesCode = '264'" << false;
        QTest::newRow("a species of the user's own")
                << earlier << "INSERT INTO Species (SpeciesCode, SpeciesText, Use) VALUES ('005', 'Test pine', -1)" << false;
    }
    void userLookupFollowsTheInstalledSpeciesOrder()
    {
        QFETCH(QStringList, userOrder);
        QFETCH(QString, userChange);
        QFETCH(bool, putInOrder);
        QTemporaryDir prefix;
        const QString bin = QDir(prefix.path()).filePath(QStringLiteral("bin"));
        const QString share = QDir(prefix.path()).filePath(QStringLiteral("share/brandolin3"));
        QDir().mkpath(bin);
        writeDataFiles(share);
        const QString installed = QDir(share).filePath(ProgramFolder::LookupName);
        // QFile::copy does not overwrite, so the placeholder has to go first.
        QFile::remove(installed);
        QVERIFY(QFile::copy(TestProgramFolder::builtFile(QString::fromLatin1(ProgramFolder::LookupName)), installed));
        QString error;
        // The first start seeds the user folder and so provides the lookup that the steps below
        // turn into an older one.
        QCOMPARE(ResolveProgramFolder(bin, &error), m_userFolder);

        // The user's lookup: as the earlier install left it, with species taken out of use.
        const QString user = QDir(m_userFolder).filePath(ProgramFolder::LookupName);
        if (!userOrder.isEmpty())
            reorderSpecies(user, userOrder);
        {
            Connection lookup;
            lookup.open(user);
            // Done in each case: a changed Use flag must not count as a change that prevents the
            // reordering, and it has to survive it.
            lookup.exec(QStringLiteral("UPDATE Species SET Use = 0 WHERE SpeciesCode IN ('264', '122')"));
            if (!userChange.isEmpty())
                lookup.exec(userChange);
        }
        const QList<QVariantList> before = speciesRows(user);
        // Keeps the case from passing idly: were the installed order the same as the earlier one,
        // there would be nothing to reorder.
        if (putInOrder)
            QVERIFY(codesOf(before) != codesOf(speciesRows(installed)));

        QCOMPARE(ResolveProgramFolder(bin, &error), m_userFolder);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        const QList<QVariantList> after = speciesRows(user);
        if (!putInOrder) {
            QCOMPARE(after, before);
            return;
        }
        QCOMPARE(codesOf(after), codesOf(speciesRows(installed)));
        // Every row is the user's own, Use flag and all.
        QCOMPARE(after.size(), before.size());
        // Whole rows are compared, so one taken from the install would show wherever it differs,
        // as in a Use flag set to 0 above.
        for (const QVariantList &row : after)
            QVERIFY2(before.contains(row), qPrintable(row.value(1).toString()));
        // The pattern also matches names that go on after ".mdb", such as a SQLite journal or a
        // temporary copy; none may be left.
        QCOMPARE(QDir(m_userFolder).entryList({QStringLiteral("LU_BRN3.mdb*")}, QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("LU_BRN3.mdb")});
    }

    void missingDataFilesAreReported()
    {
        QTemporaryDir bin;
        QString error;
        // The folder is empty, and an empty path is how resolve tells of failure.
        QVERIFY(ProgramFolder::resolve(bin.path(), &error).isEmpty());
        QVERIFY2(error.contains(QLatin1String(ProgramFolder::TemplateName)), qPrintable(error));
    }
};

QTEST_GUILESS_MAIN(TestProgramFolderService)
#include "test_programfolder.moc"
