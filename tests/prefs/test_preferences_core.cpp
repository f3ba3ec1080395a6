/*
 * Checks, without opening a window, the logic behind the preferences and the about text: the
 * species Use flags, the stored organization, the version line and the template's structure
 * version. The species tests open the lookup database of a temporary program folder, lay the use
 * list over it as a Recordset and change flags through that list or through the model bound to it.
 * They then read the table back with a separate query, so a list that merely looks right does not
 * pass. openLookup has to come before anything that uses the lookup connection. A flag of -1 means
 * in use and 0 not in use.
 */
#include "inventory/Connection.h"
#include "inventory/CreateInventory.h"
#include "inventory/Recordset.h"
#include "mainwin/AboutText.h"
#include "mainwin/Preferences.h"
#include "mainwin/PreferencesSpeciesModel.h"
#include "support/Error.h"
#include "support/FakeMainWindow.h"
#include "support/TestProgramFolder.h"

#include <QSignalSpy>
#include <QtTest>

using namespace brn;

static const QString NoSpeciesCode = QStringLiteral("000");

// Use flags of the lookup database, by species code.
static QHash<QString, int> storedUse(const Connection &lookup)
{
    QHash<QString, int> use;
    QSqlQuery q = lookup.exec(QStringLiteral("SELECT SpeciesCode, Use FROM Species"));
    while (q.next())
        use[q.value(0).toString()] = q.value(1).toInt();
    return use;
}

class TestPreferencesCore : public QObject {
    Q_OBJECT
private slots:
    void listLeavesOutNoSpeciesRowAndSelectNoneLeavesItAlone()
    {
        TestProgramFolder f;
        f.openLookup();
        // The row is marked as in use, so that clearing all flags would show if it touched this
        // row.
        f.state.gConnLookup.exec(QStringLiteral("INSERT INTO Species (SpeciesCode, SpeciesText, Use) VALUES (?, ?, ?)"),
                                 {NoSpeciesCode, QStringLiteral("<No Species>"), -1});
        Recordset species;
        OpenSpeciesUseList(f.state.gConnLookup, species);
        QStringList texts;
        for (species.moveFirst(); !species.eof(); species.moveNext()) {
            QVERIFY(species.value(QStringLiteral("SpeciesCode")).toString() != NoSpeciesCode);
            texts << species.value(QStringLiteral("SpeciesText")).toString();
        }
        // One less than the table holds, for the row that is left out.
        QCOMPARE(texts.size(), storedUse(f.state.gConnLookup).size() - 1);
        QStringList sorted = texts;
        // std::sort compares QStrings by character code, so the list has to come in that order
        // too.
        std::sort(sorted.begin(), sorted.end());
        QCOMPARE(texts, sorted);

        SetUseOnAllSpecies(f.state.gConnLookup, species, false);
        const QHash<QString, int> use = storedUse(f.state.gConnLookup);
        QCOMPARE(use.value(NoSpeciesCode), -1);
        QCOMPARE(use.values().count(0), texts.size());
    }

    void selectAllAndNoneWriteEveryRow_data()
    {
        QTest::addColumn<bool>("use");
        QTest::addColumn<int>("stored");
        QTest::newRow("select all") << true << -1;
        QTest::newRow("select none") << false << 0;
    }
    void selectAllAndNoneWriteEveryRow()
    {
        QFETCH(bool, use);
        QFETCH(int, stored);
        TestProgramFolder f;
        f.openLookup();
        // Start from the opposite mix so that every row must change.
        f.state.gConnLookup.exec(QStringLiteral("UPDATE Species SET Use = ? WHERE rowid % 2 = 0"), {use ? 0 : -1});
        Recordset species;
        OpenSpeciesUseList(f.state.gConnLookup, species);
        SetUseOnAllSpecies(f.state.gConnLookup, species, use);
        const QList<int> values = storedUse(f.state.gConnLookup).values();
        QCOMPARE(values.count(stored), values.size());
        QCOMPARE(AnySpeciesInUse(species), use);   // the list stands past its last row now
        // This recordset holds only the species in use, so after a fresh query it has all rows or
        // none.
        f.state.gRsSpecies.requery();
        QCOMPARE(f.state.gRsSpecies.recordCount(), use ? values.size() : 0);
    }

    void failedWriteChangesNoRow()
    {
        TestProgramFolder f;
        f.openLookup();
        // A write that fails part-way through the list, after the rows sorted before it.
        f.state.gConnLookup.exec(QStringLiteral(
            "CREATE TRIGGER refuse BEFORE UPDATE ON Species WHEN old.SpeciesText = 'Rotten' "
            "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        const QHash<QString, int> before = storedUse(f.state.gConnLookup);
        Recordset species;
        OpenSpeciesUseList(f.state.gConnLookup, species);
        try {
            // RAISE(ABORT) undoes only the refused update. The rows written before 'Rotten' stay
            // changed unless SetUseOnAllSpecies rolls them back itself, which the comparison with
            // the earlier flags checks.
            SetUseOnAllSpecies(f.state.gConnLookup, species, false);
            QFAIL("the refused write was reported as done");
        } catch (const Error &e) {
            QVERIFY2(e.description().contains(QStringLiteral("refused")), qPrintable(e.description()));
        }
        QCOMPARE(storedUse(f.state.gConnLookup), before);
        QVERIFY(AnySpeciesInUse(species));   // the list shows what is stored
        // The refused change must not stay pending in the recordset, where a later move or update
        // could meet it.
        QVERIFY(!species.editPending());
    }

    void anySpeciesInUse_data()
    {
        QTest::addColumn<QVariantList>("flags");   // Use of the first rows; the others cleared
        QTest::addColumn<bool>("inUse");
        QTest::newRow("all cleared") << QVariantList{} << false;
        QTest::newRow("first row set") << QVariantList{-1} << true;
        QTest::newRow("only a later row set") << QVariantList{0, 0, 0, -1} << true;
        // A null flag has to count as cleared, like 0.
        QTest::newRow("null is not set") << QVariantList{QVariant()} << false;
    }
    void anySpeciesInUse()
    {
        QFETCH(QVariantList, flags);
        QFETCH(bool, inUse);
        TestProgramFolder f;
        f.openLookup();
        Recordset species;
        OpenSpeciesUseList(f.state.gConnLookup, species);
        // Clears the whole list first, so that only the flags written below can make the answer
        // true.
        SetUseOnAllSpecies(f.state.gConnLookup, species, false);
        species.moveFirst();
        for (const QVariant &flag : flags) {
            species.setValue(QStringLiteral("Use"), flag);
            species.update();
            species.moveNext();
        }
        // The recordset now stands behind the rows just written. With the single flag -1 it is on
        // the second row, so the answer is right only if the search starts from the first row.
        QCOMPARE(AnySpeciesInUse(species), inUse);
    }

    void organizationSetting_data()
    {
        QTest::addColumn<bool>("stored");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("proposed");
        // A setting that was never stored gives one blank, while one stored as empty stays empty;
        // the two must remain distinct.
        QTest::newRow("missing") << false << QString() << QStringLiteral(" ");
        QTest::newRow("empty") << true << QString() << QString();
        QTest::newRow("blanks at the ends dropped") << true << QStringLiteral("  Ranger District ")
                                                   << QStringLiteral("Ranger District");
    }
    void organizationSetting()
    {
        QFETCH(bool, stored);
        QFETCH(QString, text);
        QFETCH(QString, proposed);
        TestProgramFolder f;
        if (stored)
            StoreOrganization(*f.state.settings, text);
        // A fresh store reads the file again, as the next program run would.
        SettingsStore again(f.file(QStringLiteral("settings.ini")));
        QCOMPARE(OrganizationSetting(again), proposed);
        // QCOMPARE treats a null and an empty QString as equal, so the check above cannot tell
        // them apart and this one is needed.
        QCOMPARE(OrganizationSetting(again).isNull(), false);

        // A new inventory proposes it in the organization box.
        f.openLookup();
        // The kind and the file name are set first, because CreateNewInventory gets nothing but
        // the state.
        f.state.gInventoryType = InventoryKind::PlanarIntercept;
        f.state.gInventoryFile = f.file(QStringLiteral("Data/Intercept1.ki3"));
        QVERIFY(CreateNewInventory(f.state));
        QCOMPARE(f.window->controlText(AreaControl::Org), proposed);
    }

    void modelWritesUseAndKeepsSpeciesTextReadOnly()
    {
        TestProgramFolder f;
        f.openLookup();
        Recordset species;
        OpenSpeciesUseList(f.state.gConnLookup, species);
        // Starts with all flags cleared, so that ticking one box is a visible change.
        SetUseOnAllSpecies(f.state.gConnLookup, species, false);
        PreferencesSpeciesModel model;
        model.bind(&species);
        QCOMPARE(model.columnCount(), 2);
        QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Use"));
        QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Species"));

        const QModelIndex use = model.index(2, PreferencesSpeciesModel::UseColumn);
        const QModelIndex text = model.index(2, PreferencesSpeciesModel::SpeciesColumn);
        // The species code finds the same row in the table, whatever its position in the sorted
        // list.
        const QString code = species.rowAt(2).at(species.fieldIndex(QStringLiteral("SpeciesCode"))).toString();
        QCOMPARE(model.data(use, Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        QVERIFY(model.flags(use) & Qt::ItemIsUserCheckable);
        QVERIFY(model.setData(use, Qt::Checked, Qt::CheckStateRole));
        // Ticking the box writes to the database at once; there is no separate save step.
        QCOMPARE(storedUse(f.state.gConnLookup).value(code), -1);
        QCOMPARE(model.data(use, Qt::CheckStateRole).toInt(), int(Qt::Checked));

        const QString name = model.data(text).toString();
        QVERIFY(!(model.flags(text) & Qt::ItemIsEditable));
        // The model must refuse the edit itself, since flags only advise a view. The table is read
        // afterwards to show that the name is unchanged.
        QVERIFY(!model.setData(text, QStringLiteral("Renamed"), Qt::EditRole));
        QCOMPARE(f.state.gConnLookup.scalar(QStringLiteral("SELECT SpeciesText FROM Species WHERE SpeciesCode = ?"), {code})
                     .toString(),
                 name);
    }

    void modelReportsRefusedWrite()
    {
        TestProgramFolder f;
        f.openLookup();
        f.state.gConnLookup.exec(QStringLiteral(
            "CREATE TRIGGER refuse BEFORE UPDATE ON Species BEGIN SELECT RAISE(ABORT, 'locked'); END"));
        Recordset species;
        OpenSpeciesUseList(f.state.gConnLookup, species);
        PreferencesSpeciesModel model;
        model.bind(&species);
        // The spy has to be in place before setData, because the signal is sent during that call.
        QSignalSpy failed(&model, &PreferencesSpeciesModel::writeFailed);
        const QModelIndex use = model.index(0, PreferencesSpeciesModel::UseColumn);
        QVERIFY(!model.setData(use, Qt::Unchecked, Qt::CheckStateRole));
        QCOMPARE(failed.size(), 1);
        QVERIFY(failed.first().first().toString().contains(QStringLiteral("locked")));
        // After the refused write the box must show the stored flag, still in use, and not the
        // value that was tried.
        QCOMPARE(model.data(use, Qt::CheckStateRole).toInt(), int(Qt::Checked));
    }

    void versionLine_data()
    {
        QTest::addColumn<int>("major");
        QTest::addColumn<int>("minor");
        QTest::addColumn<int>("revision");
        QTest::addColumn<double>("structure");
        QTest::addColumn<QString>("line");
        QTest::newRow("release") << 3 << 1 << 7 << 3.4 << QStringLiteral("Version: 3.1.7, Table Struct: 3.4");
        // A whole number is shown without decimals: 4.0 becomes 4, while 3.4 keeps its digit.
        QTest::newRow("whole structure") << 3 << 0 << 12 << 4.0 << QStringLiteral("Version: 3.0.12, Table Struct: 4");
    }
    void versionLine()
    {
        QFETCH(int, major);
        QFETCH(int, minor);
        QFETCH(int, revision);
        QFETCH(double, structure);
        QFETCH(QString, line);
        QCOMPARE(AboutVersionLine({major, minor, revision}, structure), line);
    }

    void structureVersionComesFromTheTemplate()
    {
        TestProgramFolder f;
        QCOMPARE(TemplateStructureVersion(f.state.folder.templatePath()), 3.4);
        {
            // The block limits the life of this connection, so that it is gone before the template
            // is read again.
            Connection db;
            db.open(f.state.folder.templatePath());
            db.exec(QStringLiteral("UPDATE DBinformation SET TableStructureVersion = ?"), {3.5});
        }
        // The new value must show at once, so the version has to be read from the file on each
        // call and not remembered from the first.
        QCOMPARE(TemplateStructureVersion(f.state.folder.templatePath()), 3.5);
        try {
            // A missing template has to raise FileNotFound. SQLite can open a missing file as a
            // new, empty database, so the absence must not pass unnoticed.
            TemplateStructureVersion(f.file(QStringLiteral("missing.Mdb")));
            QFAIL("a missing template gave a version");
        } catch (const Error &e) {
            QCOMPARE(e.number(), ErrorNumber::FileNotFound);
        }
    }
};

// Starts only a QCoreApplication, so the tests run without a display and must not create widgets.
QTEST_GUILESS_MAIN(TestPreferencesCore)
#include "test_preferences_core.moc"
