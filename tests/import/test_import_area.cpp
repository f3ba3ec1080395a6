// Into an inventory that already holds plots, the file's analysis area replaces the
// inventory's only after the user has seen which values differ and said Yes; No keeps the
// inventory's own (and its log-lengths choice) and adds the plots and pieces, Cancel adds
// nothing.
#include "ImportFixture.h"
#include "import/ImportedAreaChanges.h"
#include "import/StandardFileCheck.h"
#include "inventory/CreateInventory.h"
#include "inventory/InventoryAreaMapping.h"
#include "support/DateText.h"
#include "support/ScriptedDialogs.h"

#include <QSqlRecord>
#include <QtTest>

using namespace brn;
using namespace importfile;

using Changes = QList<AreaValueChange>;
using WindowEdits = QMap<AreaControl, QString>;
using AreaFields = QMap<int, QString>;   // fields of area() replaced
// QFETCH needs a registered type for this column. The macro takes one argument, so it is given the
// alias: the comma in QMap<AreaControl, QString> would split it in two.
Q_DECLARE_METATYPE(WindowEdits)

namespace {

// The fixture's inventory after the import of area() with plot 1 and its pieces: the
// window shows that area record, and the log-lengths box follows lensFlag.
bool holdsPlot1(ImportFixture &f, const QString &lensFlag)
{
    // The piece record must match the flag in the header: "1" gives the 43-field form with
    // diameter 8 and length 12, any other flag the 23-field form with diameter 8 alone.
    const QString pieces = lensFlag == QLatin1String("1") ? withLengths("1", "PSME", {"8", "12"})
                                                          : diameters("1", "PSME", {"8"});
    const QString path = f.writeFile({header(lensFlag), area(), plot("1"), pieces}, "\r\n", QStringLiteral("first.txt"));
    // Queued beforehand because the import asks while it runs. One answer is enough: the inventory
    // has no plots and nothing typed, so its starting area values are replaced without a second
    // question.
    f.dialogs.queueAnswer(MsgAnswer::Yes);
    RecordingReport report;
    const bool imported = ImportStandardFile(f.state, path, QStringLiteral("Standard"), report) == ImportOutcome::Imported;
    // Boxes and the recalculation flag left by this first import would spoil the later checks:
    // answers() counts the boxes from zero and expects gNeedsCalc to stay false after Cancel.
    f.dialogs.clearShown();
    f.state.gNeedsCalc = false;
    return imported && f.state.gRsPlot.recordCount() == 1;
}

// The stored area record but its notes, which name the file.
QStringList storedArea(ImportFixture &f)
{
    // Each value is kept as name=value, so two lists are equal only when all columns but Notes
    // read the same. A null and an empty text both read as empty and are not told apart.
    QSqlQuery q = f.state.gConnInventory.exec(QStringLiteral("SELECT * FROM InventoryArea"));
    QStringList values;
    while (q.next())
        for (int i = 0; i < q.record().count(); ++i)
            if (q.record().fieldName(i) != QLatin1String("Notes"))
                values << q.record().fieldName(i) + u'=' + q.value(i).toString();
    return values;
}

// Expected dates go through ShownDateText, so the rows of changes_data() hold no date format of
// their own.
QString shown(const QDate &date)
{
    return ShownDateText(date);
}

}

// Qt Test runs a slot once for each row of the slot with the same name plus _data. Each run, and
// each pass of the loop in withoutPlotsOrWindow(), builds its own ImportFixture, so no inventory,
// window or queued answer carries over.
class TestImportArea : public QObject {
    Q_OBJECT
private slots:
    void changes_data();
    void changes();
    void withoutAWindowTheRecordCounts();
    void answers_data();
    void answers();
    void withoutPlots_data();
    void withoutPlots();
    void withoutPlotsOrWindow();
};

// The inventory side of each row is area() unchanged with log lengths on, plus the row's window
// edits. The file side is area() with the given fields replaced. Expected changes hold name,
// inventory value and file value, and their order counts.
void TestImportArea::changes_data()
{
    QTest::addColumn<WindowEdits>("edits");          // typed in the window, not yet saved
    QTest::addColumn<AreaFields>("file");
    QTest::addColumn<QString>("fileFlag");
    QTest::addColumn<Changes>("changes");

    const QString lengths = LogLengthsName;
    QTest::newRow("the same values") << WindowEdits{} << AreaFields{} << "1" << Changes{};
    // Numbers are compared by value, not by text: 1.25e1 equals 12.5, and blanks around 6 or 60 do
    // not matter. Age class 2.4 falls on the same entry as 2.
    QTest::newRow("numbers written otherwise, the same age-class entry")
        << WindowEdits{} << AreaFields{{6, "2.4"}, {7, "50.0"}, {8, "1.25e1"}, {9, " 6"}, {14, "60 "}} << "1"
        << Changes{};
    // Field 16 empty means no species, and the change shows the names of the species rather than
    // the code PSME. The percent and diameter count as changes of their own.
    QTest::newRow("site, acres, species 2 emptied")
        << WindowEdits{} << AreaFields{{2, "South Fork"}, {8, "20"}, {16, ""}, {17, "0"}, {18, "0"}} << "1"
        << Changes{{"Site Name", "Deer Creek", "South Fork"}, {"Acres", "12.5", "20"},
                   {"Species 2", "Douglas-fir", "<No Species>"}, {"Species 2 Percent", "40", "0"},
                   {"Species 2 Avg. DBH", "12", "0"}};
    // A crew of two blanks counts as empty and is shown as (none), so the user does not see an
    // empty side in the list.
    QTest::newRow("organization, date, crew blanked, age class, foliage")
        << WindowEdits{} << AreaFields{{3, "South District"}, {4, "06/16/2026"}, {5, "  "}, {6, "3"}, {7, "40"}}
        << "1"
        << Changes{{"Organization", "North District", "South District"},
                   {"Date Taken", shown(QDate(2026, 6, 15)), shown(QDate(2026, 6, 16))},
                   {"Taken By", "JB and KL", "(none)"}, {"Age Class", "Fresh slash", "Aged slash"},
                   {"% Foliage Retained", "50", "40"}};
    // Fields 19 to 21 of area() are empty, 0 and 0, which is why the inventory side reads <No
    // Species> and 0.
    QTest::newRow("transects and species 3 added")
        << WindowEdits{} << AreaFields{{9, "5"}, {12, "40"}, {19, "PIPO"}, {20, "10"}, {21, "14"}} << "1"
        << Changes{{"Transect Length 0\" - .25\"", "6", "5"}, {"Transect Length 3.1\" +", "50", "40"},
                   {"Species 3", "<No Species>", "Ponderosa pine"}, {"Species 3 Percent", "0", "10"},
                   {"Species 3 Avg. DBH", "0", "14"}};
    QTest::newRow("the file without lengths") << WindowEdits{} << AreaFields{} << "0"
                                              << Changes{{lengths, "Yes", "No"}};
    // The flag 2 gives the same change as 0: lengths count as present only with 1.
    QTest::newRow("a grayed flag reads as no lengths") << WindowEdits{} << AreaFields{} << "2"
                                                       << Changes{{lengths, "Yes", "No"}};
    // The window holds the inventory's values until they are saved.
    QTest::newRow("an edit not yet saved, the file's value")
        << WindowEdits{{AreaControl::AreaLocation, "South Fork"}, {AreaControl::Acres, "20"}}
        << AreaFields{{2, "South Fork"}, {8, "20"}} << "1" << Changes{};
    // The window's 14 and its cleared box are compared, not the stored 12.5 and 1. Read from the
    // record, this file would show no change at all. The log-lengths change comes after those of
    // the area fields.
    QTest::newRow("an edit not yet saved, another value")
        << WindowEdits{{AreaControl::Acres, "14"}, {AreaControl::ThreePlusLens, "0"}} << AreaFields{} << "1"
        << Changes{{"Acres", "14", "12.5"}, {lengths, "No", "Yes"}};
}

// Stops short of importing: CheckStandardFile reads the file into lines and a flag, and
// ImportedAreaChanges compares these with the inventory, so the list is tested apart from the
// question that shows it.
void TestImportArea::changes()
{
    QFETCH(WindowEdits, edits);
    QFETCH(AreaFields, file);
    QFETCH(QString, fileFlag);
    QFETCH(Changes, changes);
    ImportFixture f;
    QVERIFY(f.ready);
    QVERIFY(holdsPlot1(f, QStringLiteral("1")));
    // Typed after holdsPlot1, whose import puts its own area values in the window and would
    // replace earlier edits.
    for (auto it = edits.begin(); it != edits.end(); ++it)
        f.window->texts[it.key()] = it.value();
    const StandardFileCheck check = CheckStandardFile(f.state, f.writeFile({header(fileFlag), area(file), plot("2")}));
    QVERIFY(check.errorText.isEmpty());
    const Changes found = ImportedAreaChanges(f.state, check.lines, check.logLengthsFlag);
    // Compared before the loop, since a mismatch ends the test here and changes[i] then stays
    // within the list.
    QCOMPARE(found.size(), changes.size());
    for (qsizetype i = 0; i < found.size(); ++i) {
        QCOMPARE(found[i].name, changes[i].name);
        QCOMPARE(found[i].inventoryValue, changes[i].inventoryValue);
        QCOMPARE(found[i].fileValue, changes[i].fileValue);
    }
}

// The window is given the file's own site before it is detached. If its text still counted, South
// Fork would equal South Fork and no change would be found; the saved Deer Creek must give exactly
// one.
void TestImportArea::withoutAWindowTheRecordCounts()
{
    ImportFixture f;
    QVERIFY(f.ready);
    QVERIFY(holdsPlot1(f, QStringLiteral("1")));
    SaveInventoryArea(f.state);   // the record as a save leaves it
    f.window->texts[AreaControl::AreaLocation] = QStringLiteral("South Fork");   // typed later, never stored
    f.state.mainWindow = nullptr;
    const StandardFileCheck check = CheckStandardFile(f.state, f.writeFile({header("1"), area({{2, "South Fork"}})}));
    // The parentheses keep the commas inside the braces from being read as further macro
    // arguments.
    QCOMPARE(ImportedAreaChanges(f.state, check.lines, check.logLengthsFlag),
             (Changes{{"Site Name", "Deer Creek", "South Fork"}}));
}

// Rows pair the inventory's flag with the file's and give the state expected after the answer. For
// a declined import newLength is not looked at, as answers() reads it only after an import.
void TestImportArea::answers_data()
{
    QTest::addColumn<QString>("inventoryFlag");
    QTest::addColumn<QString>("fileFlag");
    QTest::addColumn<QString>("fileSite");
    QTest::addColumn<int>("answer");           // at the question about the area's values
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("imported");
    QTest::addColumn<QString>("site");         // stored and shown afterwards
    QTest::addColumn<QString>("lens");         // the log-lengths box afterwards
    QTest::addColumn<double>("newLength");     // Len1 of the imported piece

    // The file has the 23-field pieces, so Len1 of the new piece reads as 0 whichever answer lets
    // it in.
    QTest::newRow("Yes: the file's values, its pieces without lengths")
        << "1" << "0" << "South Fork" << int(MsgAnswer::Yes) << true << true << "South Fork" << "0" << 0.0;
    QTest::newRow("No: the inventory keeps its values and lengths")
        << "1" << "0" << "South Fork" << int(MsgAnswer::No) << true << true << "Deer Creek" << "1" << 0.0;
    // The answer decides the box, not what is stored with the piece: the box stays 0 while Len1
    // still receives the file's 12.
    QTest::newRow("No: the file's lengths kept, not used")
        << "0" << "1" << "South Fork" << int(MsgAnswer::No) << true << true << "Deer Creek" << "0" << 12.0;
    QTest::newRow("Yes: the file's lengths used")
        << "0" << "1" << "South Fork" << int(MsgAnswer::Yes) << true << true << "South Fork" << "1" << 12.0;
    QTest::newRow("Cancel: nothing") << "1" << "0" << "South Fork" << int(MsgAnswer::Cancel) << true << false
                                     << "Deer Creek" << "1" << 0.0;
    // Cancel is queued but must stay unused. Were the question asked after all, the import would
    // be declined and the row would fail.
    QTest::newRow("the same values: no question") << "1" << "1" << "Deer Creek" << int(MsgAnswer::Cancel) << false << true
                                                  << "Deer Creek" << "1" << 12.0;
}

void TestImportArea::answers()
{
    QFETCH(QString, inventoryFlag);
    QFETCH(QString, fileFlag);
    QFETCH(QString, fileSite);
    QFETCH(int, answer);
    QFETCH(bool, asked);
    QFETCH(bool, imported);
    QFETCH(QString, site);
    QFETCH(QString, lens);
    QFETCH(double, newLength);
    ImportFixture f;
    QVERIFY(f.ready);
    QVERIFY(holdsPlot1(f, inventoryFlag));
    // Taken after the first import and before the second, as the state that No and Cancel must
    // leave. The window's texts are copied by value, so later changes to the window do not reach
    // windowBefore.
    const QStringList areaBefore = storedArea(f);
    const QHash<AreaControl, QString> windowBefore = f.window->texts;

    const QString pieces = fileFlag == QLatin1String("1") ? withLengths("2", "ABCO", {"9", "12"})
                                                          : diameters("2", "ABCO", {"9"});
    // A file of another site is of other acres too.
    const QString acres = fileSite == QLatin1String("Deer Creek") ? QStringLiteral("12.5") : QStringLiteral("20");
    const QString path = f.writeFile({header(fileFlag), area({{2, fileSite}, {8, acres}}), plot("2"), pieces});
    // Answers are used up in the order of the questions, so this one must come before the row's
    // own answer.
    f.dialogs.queueAnswer(MsgAnswer::Yes);   // records checked and ready
    f.dialogs.queueAnswer(MsgAnswer(answer));
    RecordingReport report;
    const ImportOutcome outcome = ImportStandardFile(f.state, path, QStringLiteral("Standard"), report);

    const QList<ScriptedDialogs::Shown> &shownBoxes = f.dialogs.shown();
    // The first box is the one about the checked records, so the question about the area is
    // shownBoxes[1] and exists only when asked is true.
    QCOMPARE(shownBoxes.size(), asked ? 2 : 1);
    if (asked) {
        const QString question = shownBoxes[1].text;
        QCOMPARE(shownBoxes[1].buttons, MsgButtons::YesNoCancel);
        // Each change stands on its own line between carriage returns. Matching both lines as one
        // text also proves their order and that nothing stands between them.
        QVERIFY2(question.contains(QStringLiteral("\rSite Name: Deer Creek \u2192 South Fork\rAcres: 12.5 \u2192 20\r")),
                 qPrintable(question));
        QVERIFY(question.contains(LogLengthsName + QStringLiteral(": ")) == (inventoryFlag != fileFlag));
    }
    QCOMPARE(outcome, imported ? ImportOutcome::Imported : ImportOutcome::Declined);
    QCOMPARE(f.state.gRsPlot.recordCount(), imported ? 2 : 1);
    // holdsPlot1 cleared the flag, so true here can only come from the second import.
    QCOMPARE(f.state.gNeedsCalc, imported);
    QCOMPARE(f.state.gConnInventory.scalar("SELECT LocationName FROM InventoryArea").toString(), site);
    QCOMPARE(f.window->texts.value(AreaControl::AreaLocation), site);
    QCOMPARE(f.lensState(), lens);
    // Holds for No, for Cancel and for the file with the same values. The two rows answered Yes
    // end with South Fork and take the other branch.
    if (!imported || site == QLatin1String("Deer Creek")) {
        // Kept: every stored value and every box as before.
        QCOMPARE(storedArea(f), areaBefore);
        QVERIFY(f.window->texts == windowBefore);
    } else {
        QCOMPARE(f.state.gConnInventory.scalar("SELECT Acres FROM InventoryArea").toDouble(), 20.0);
        QCOMPARE(f.window->texts.value(AreaControl::Acres), QStringLiteral("20"));
    }
    if (imported) {
        // Notes name the new file after No as well, although the other area values are kept. That
        // is why storedArea leaves them out.
        QVERIFY(f.state.gConnInventory.scalar("SELECT Notes FROM InventoryArea").toString().endsWith(path));
        // The join picks the piece by its plot number. Plot 1 can hold a Len1 of 12 from the first
        // import, which would hide a wrong length in plot 2.
        const QVariant length = f.state.gConnInventory.scalar(
            "SELECT m.Len1 FROM Material3Plus m JOIN Plot p ON p.ID = m.PlotID WHERE p.PlotNumber = 2");
        QCOMPARE(length.toDouble(), newLength);
    }
}

// Into an inventory without plots the file's values replace the inventory's own starting
// values without a word, and a value the user entered only after the same question.
void TestImportArea::withoutPlots_data()
{
    QTest::addColumn<QString>("preset");        // the organization of the preferences at File > New
    QTest::addColumn<WindowEdits>("edits");     // typed after File > New
    QTest::addColumn<QString>("fileFlag");
    QTest::addColumn<int>("answer");            // at the question about the area's values
    QTest::addColumn<QString>("asked");         // a line of the question; empty: none asked
    QTest::addColumn<int>("plots");             // afterwards
    QTest::addColumn<QString>("site");          // the window's afterwards, which the next save stores
    QTest::addColumn<QString>("organization");

    // Queued where no question is expected: an unexpected one would be answered with Cancel,
    // leaving no plots and a second box, and the row would fail.
    const int none = int(MsgAnswer::Cancel);
    QTest::newRow("nothing typed: the file's values") << "" << WindowEdits{} << "0" << none << "" << 1
                                                      << "Deer Creek" << "North District";
    // The preset differs from the file's North District and still raises no question, because the
    // user did not type it into this inventory.
    QTest::newRow("the organization preset is a starting value")
        << "Preset District" << WindowEdits{} << "0" << none << "" << 1 << "Deer Creek" << "North District";
    // No keeps the whole area, not just the typed value: the organization stays at the new
    // inventory's single blank instead of taking the file's, while the plot is added.
    QTest::newRow("a typed site, No: kept")
        << "" << WindowEdits{{AreaControl::AreaLocation, "North Ridge"}} << "0" << int(MsgAnswer::No)
        << "\rSite Name: North Ridge \u2192 Deer Creek\r" << 1 << "North Ridge" << " ";
    QTest::newRow("a typed organization, Yes: replaced")
        << "" << WindowEdits{{AreaControl::Org, "Typed District"}} << "0" << int(MsgAnswer::Yes)
        << "\rOrganization: Typed District \u2192 North District\r" << 1 << "Deer Creek" << "North District";
    // The typed text is measured against the preset the inventory started with, so it counts as
    // the user's. The untouched site stays blank after No.
    QTest::newRow("an organization other than the preset, No: kept")
        << "Preset District" << WindowEdits{{AreaControl::Org, "Typed District"}} << "0" << int(MsgAnswer::No)
        << "\rOrganization: Typed District \u2192 North District\r" << 1 << " " << "Typed District";
    // Cancel is the one answer that leaves zero plots here, since the plots and pieces are dropped
    // along with the area.
    QTest::newRow("a typed length, Cancel: nothing")
        << "" << WindowEdits{{AreaControl::TranLen4, "40"}} << "0" << int(MsgAnswer::Cancel)
        << "\rTransect Length 3.1\" +: 40 \u2192 50\r" << 0 << " " << " ";
    QTest::newRow("log lengths ticked, the file's without")
        << "" << WindowEdits{{AreaControl::ThreePlusLens, "1"}} << "0" << int(MsgAnswer::No)
        << "\r" + LogLengthsName + ": Yes \u2192 No\r" << 1 << " " << " ";
    // The typed site equals the file's, so it is no difference. The file's organization and its
    // log lengths replace starting values, which raises no question either.
    QTest::newRow("a typed site that the file shares: no question")
        << "" << WindowEdits{{AreaControl::AreaLocation, "Deer Creek"}} << "1" << none << "" << 1
        << "Deer Creek" << "North District";
}

void TestImportArea::withoutPlots()
{
    QFETCH(QString, preset);
    QFETCH(WindowEdits, edits);
    QFETCH(QString, fileFlag);
    QFETCH(int, answer);
    QFETCH(QString, asked);
    QFETCH(int, plots);
    QFETCH(QString, site);
    QFETCH(QString, organization);
    ImportFixture f;
    QVERIFY(f.ready);
    // The fixture has already made an inventory without the preset, so a second one is made once
    // the setting is in place. The edits must follow it to count as typed over the starting
    // values.
    if (!preset.isEmpty()) {
        f.settings->set(QStringLiteral("Org"), preset);
        QVERIFY(CreateNewInventory(f.state));   // File > New takes the preset
        QCOMPARE(f.window->texts.value(AreaControl::Org), preset);
    }
    for (auto it = edits.begin(); it != edits.end(); ++it)
        f.window->texts[it.key()] = it.value();
    const QString pieces = fileFlag == QLatin1String("1") ? withLengths("1", "PSME", {"8", "12"})
                                                          : diameters("1", "PSME", {"8"});
    const QString path = f.writeFile({header(fileFlag), area(), plot("1"), pieces});
    f.dialogs.queueAnswer(MsgAnswer::Yes);   // records checked and ready
    f.dialogs.queueAnswer(MsgAnswer(answer));
    RecordingReport report;
    ImportStandardFile(f.state, path, QStringLiteral("Standard"), report);

    const QList<ScriptedDialogs::Shown> &shownBoxes = f.dialogs.shown();
    // One box is the question about the checked records; a second appears only when a typed value
    // differs from the file's.
    QCOMPARE(shownBoxes.size(), asked.isEmpty() ? 1 : 2);
    if (!asked.isEmpty()) {
        QCOMPARE(shownBoxes[1].buttons, MsgButtons::YesNoCancel);
        QVERIFY2(shownBoxes[1].text.contains(asked), qPrintable(shownBoxes[1].text));
    }
    QCOMPARE(f.state.gRsPlot.recordCount(), plots);
    QCOMPARE(f.window->texts.value(AreaControl::AreaLocation), site);
    QCOMPARE(f.window->texts.value(AreaControl::Org), organization);
}

// Without a window a new inventory starts with the template's area record, which the
// import replaces without a word; a value stored in it is the user's.
void TestImportArea::withoutPlotsOrWindow()
{
    // The first pass leaves the template's record untouched and expects one box; the second stores
    // an organization and expects the question about it.
    for (const bool stored : {false, true}) {
        ImportFixture f;
        QVERIFY(f.ready);
        f.state.mainWindow = nullptr;
        if (stored) {
            // The value goes straight into the record, since without a window that is where the
            // import looks for the inventory's values. update() has to follow setValue() to store
            // it.
            f.state.gRsInventoryArea.setValue(QStringLiteral("Organization"), QStringLiteral("Stored District"));
            f.state.gRsInventoryArea.update();
        }
        // Two answers serve both passes; the second stays unused when nothing was stored.
        f.dialogs.queueAnswer(MsgAnswer::Yes);
        f.dialogs.queueAnswer(MsgAnswer::Yes);
        RecordingReport report;
        QCOMPARE(ImportStandardFile(f.state, f.writeFile({header("0"), area(), plot("1")}), QStringLiteral("Standard"), report),
                 ImportOutcome::Imported);
        QCOMPARE(f.dialogs.shown().size(), stored ? 2 : 1);
        if (stored)
            QVERIFY(f.dialogs.shown()[1].text.contains(QStringLiteral("\rOrganization: Stored District \u2192 North District\r")));
        // Both passes end with the file's organization: the first replaces the template's value
        // silently, the second after Yes.
        QCOMPARE(f.state.gConnInventory.scalar("SELECT Organization FROM InventoryArea").toString(), QStringLiteral("North District"));
    }
}

// Runs without a GUI application, since the window and dialogs come from the test support code.
// The moc file is included below because the Q_OBJECT class is defined in this source file rather
// than in a header.
QTEST_GUILESS_MAIN(TestImportArea)
#include "test_import_area.moc"
