/*
 * Runs CheckStandardFile over small import files written on the spot and compares its result with
 * a table of expectations. Qt Test calls check_data to build the rows, then check for each row,
 * which writes the row's lines to a file and tests the outcome, the text that goes with it, the
 * line number and the log-lengths flag. What the text column means depends on the outcome column.
 * Each row builds its own ImportFixture, so its changes to the window and the species lookup do
 * not reach the next row. A path with no file behind it has a test of its own.
 */
#include "ImportFixture.h"
#include "import/StandardFileCheck.h"

#include <QtTest>

using namespace brn;
using namespace importfile;
using Outcome = StandardFileCheck::Outcome;

// addColumn and QFETCH keep their values in a QVariant, so the enum has to be known to Qt's
// meta-type system. The macro must stand at global scope, before the type is first used that way.
Q_DECLARE_METATYPE(StandardFileCheck::Outcome)

class TestImportCheck : public QObject {
    Q_OBJECT
private slots:
    // Qt Test pairs these two by name: a slot ending in _data is not run as a test but supplies
    // the rows for the slot without the suffix. Renaming one means renaming the other.
    void check_data();
    void check();
    void missingFile();
};

// Message lines as the check pass collects them: each after a carriage return.
static QString errors(const QStringList &lines)
{
    // For the lines a and b this gives "\ra\rb", with a return in front of the first line too. An
    // empty list gives an empty string, so rows without messages can simply expect QString().
    QString text;
    for (const QString &l : lines)
        text += u'\r' + l;
    return text;
}

// Values are streamed into a row in the order of the columns and must have the column's type,
// hence the explicit QByteArray and the int constants. Qt Test turns a bare literal such as "380"
// into a QString by itself. Error texts are compared whole, so the order of the messages, their
// double blanks and their spelling all count.
void TestImportCheck::check_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QByteArray>("lineBreak");
    QTest::addColumn<Outcome>("outcome");
    QTest::addColumn<QString>("text");       // error text, header message or failure number
    // How far the check got, counted from 1: the last record after a full pass, such as 3 for
    // header, area and one plot, or the earlier line at which it ended.
    QTest::addColumn<int>("lineNumber");
    // Compared for rejected and failed files as well. Those rows expect 0 even where the header
    // asks for 1, so the flag must not be recorded before the header has passed.
    QTest::addColumn<int>("flag");           // the header's log-lengths flag as recorded

    const QByteArray crlf("\r\n");
    const int noLens = 0;
    const int lens = 1;

    // Header
    QTest::newRow("clean, lower-case kind, CR only") << QStringList{"kvl,std,03.01,0", area(), plot("1")}
        << QByteArray("\r") << Outcome::Checked << QString() << 3 << noLens;
    // The kind is matched without regard to case, as the row above shows, but not trimmed: one
    // leading blank rejects the file.
    QTest::newRow("blank before kind") << QStringList{" KVL,STD,03.01,1", area()} << crlf << Outcome::HeaderRejected
        << "The file is not a valid KVLPC Version 3 import file" << 1 << noLens;
    QTest::newRow("not standard") << QStringList{"KVL,FVS,03.01,1", area()} << crlf << Outcome::HeaderRejected
        << "The import file is not a Standard Import type" << 1 << noLens;
    // The version is matched as text. 3.01 and 03.01 are the same number, yet the form without the
    // zero is refused.
    QTest::newRow("version without zero") << QStringList{"KVL,STD,3.01,1", area()} << crlf << Outcome::HeaderRejected
        << "The file is not of the correct KVLPC Version 3 format version of 03.01" << 1 << noLens;
    // The keys given to area() count fields from 1, with the record type as field 1, so key 6
    // replaces the age class. An error found later in the file must not undo the flag taken from
    // the header.
    QTest::newRow("flag 1 recorded with errors") << QStringList{header("1"), area({{6, "9"}})} << crlf
        << Outcome::Checked << errors({"Line 2: Record Type 1 - Age Class must be 1,2, or 3"}) << 2 << lens;
    // The flag need not be written as a whole number. A half goes down to 0 here, not up to 1, and
    // the check carries on to the area record.
    QTest::newRow("flag 0.5 rounds to 0") << QStringList{header("0.5"), area()} << crlf << Outcome::Checked << QString()
        << 2 << noLens;
    // A flag that cannot be used ends the check as a read failure with a number, not as a rejected
    // header with a message, and the area line is not reached.
    QTest::newRow("flag 3 fails") << QStringList{header("3"), area()} << crlf << Outcome::ReadFailed << "380" << 1 << noLens;
    QTest::newRow("header without flag") << QStringList{"KVL,STD,03.01", area()} << crlf << Outcome::ReadFailed << "9" << 1
        << noLens;
    // This file and the next run out of lines, one before the header and one before the area
    // record. Both expect the same failure number and line number 1.
    QTest::newRow("empty file") << QStringList{} << crlf << Outcome::ReadFailed << "62" << 1 << noLens;
    QTest::newRow("no area record") << QStringList{header()} << crlf << Outcome::ReadFailed << "62" << 1 << noLens;
    QTest::newRow("line feeds alone") << QStringList{header("1"), area(), plot("1")} << QByteArray("\n") << Outcome::Checked
        << QString() << 3 << lens;

    // Analysis-area record
    QTest::newRow("area with 22 fields") << QStringList{header(), area() + ",x"} << crlf << Outcome::Checked
        << errors({"Line #2: Incorrect number of data fields for record type 1"}) << 2 << noLens;
    QTest::newRow("area type 01 ends the check") << QStringList{header(), area({{1, "01"}}), "9,junk"} << crlf
        << Outcome::Checked << errors({"Line 2: Analysis Area information not found (Record type 1)"}) << 2 << noLens;
    // A wrong field count does not end the checks of an area record. The missing fields act like
    // empty ones: the age class is reported, while the missing numbers pass.
    QTest::newRow("short area record is listed") << QStringList{header(), "1,Site,Org"} << crlf << Outcome::Checked
        << errors({"Line #2: Incorrect number of data fields for record type 1",
                   "Line 2: Record Type 1 - Age Class must be 1,2, or 3"})
        << 2 << noLens;
    // One bad value per field, to show that the checks go on after a message and report in field
    // order. The age class 2.5 draws no message. A blank inside a number, as in "1 0", makes it
    // not numeric, and so does a sign without digits.
    QTest::newRow("area field rules")
        << QStringList{header(), area({{6, "2.5"}, {7, "101"}, {8, "12a"}, {9, "x"}, {10, "1 0"}, {11, "-"}, {12, "?"}})}
        << crlf << Outcome::Checked
        << errors({"Line 2: Record Type 1 - Percent Foliage must be from 0 to 100",
                   "Line 2: Record Type 1 - Acres must be numeric",
                   "Line 2: Record Type 1 - Transect Length for 1 hour fuels not numeric",
                   "Line 2: Record Type 1 - Transect Length for 10 hour fuels not numeric",
                   "Line 2: Record Type 1 - Transect Length for 100 hour fuels not numeric",
                   "Line 2: Record Type 1 - Transect Length for 1000 hour fuels not numeric"})
        << 2 << noLens;
    // Empty means different things by field: a number left empty passes, but the age class has to
    // be filled in.
    QTest::newRow("empty age class, empty numbers")
        << QStringList{header(), area({{6, ""}, {7, ""}, {8, ""}, {9, ""}})} << crlf << Outcome::Checked
        << errors({"Line 2: Record Type 1 - Age Class must be 1,2, or 3"}) << 2 << noLens;
    // An unknown code counts as no species. NOPE is therefore reported twice: as not found, and
    // because its percent is 20 where no species allows just 0; its DBH of 0 is fine. Species 2 is
    // empty, so both its 20 and its 5 are reported. PIPO is found, so its 120 meets the range rule
    // instead.
    QTest::newRow("species rules")
        << QStringList{header(), area({{13, "NOPE"}, {14, "20"}, {15, "0"}, {16, ""}, {17, "20"}, {18, "5"}, {19, "PIPO"}, {20, "120"}})}
        << crlf << Outcome::Checked
        << errors({"Line 2: Record Type 1 - Species 1 Code: NOPE not found",
                   "Line 2: Record Type 1 - No Species specified Species 1 Percent must 0",
                   "Line 2: Record Type 1 - No Species specified Species 2 Percent must 0",
                   "Line 2: Record Type 1 - No Species specified Species 2 DBH must 0",
                   "Line 2: Record Type 1 - Species 3 Percent must be from 0 to 100"})
        << 2 << noLens;

    // Plot records
    QTest::newRow("plot rules") << QStringList{header(), area(), plot("10"), plot("1"), plot("1.0"), plot("x"),
                                               "2, 7,a,,1,1,1,1,1,1,1,1,b", "2,8,1"}
        << crlf << Outcome::Checked
        << errors({"Line 5: Record Type 2 - Duplicate Plot ID: 1.0", "Line 6: Record Type 2 - Plot ID not numeric",
                   "Line 7, Plot  7: Record Type 2 - Slope  not numeric",
                   "Line 7, Plot  7: Record Type 2 - Woody Loading is not numeric",
                   "Line  8: Incorrect number of data fields for record type 2"})
        << 8 << noLens;
    // The letters a to k fill the eleven fields after the plot ID, one message each, in field
    // order. The ID is quoted as the file has it, which is why " 7" in the row above gives two
    // blanks after Plot and 4 gives one here.
    QTest::newRow("every plot field message")
        << QStringList{header(), area(), "2,4,a,b,c,d,e,f,g,h,i,j,k"} << crlf << Outcome::Checked
        << errors({"Line 3, Plot 4: Record Type 2 - Slope  not numeric",
                   "Line 3, Plot 4: Record Type 2 - Fuelbed depth 1 is not numeric",
                   "Line 3, Plot 4: Record Type 2 - Fuelbed depth 2 is not numeric",
                   "Line 3, Plot 4: Record Type 2 - Fuelbed depth 3 is not numeric",
                   "Line 3, Plot 4: Record Type 2 - Duff depth 1 is not numeric",
                   "Line 3, Plot 4: Record Type 2 - Duff depth 2 is not numeric",
                   "Line 3, Plot 4: Record Type 2 - Particle count 1 is not numeric",
                   "Line 3, Plot 4: Record Type 2 - Particle count 2 is not numeric",
                   "Line 3, Plot 4: Record Type 2 - Particle count 3 is not numeric",
                   "Line 3, Plot 4: Record Type 2 - Herb Loading is not numeric",
                   "Line 3, Plot 4: Record Type 2 - Woody Loading is not numeric"})
        << 3 << noLens;
    // After the area record the type is read as a number, so 2.0 and " 2" are both plot records,
    // unlike the 01 of the area line. A second area record is refused as an invalid type. A line
    // of blanks gets the same message and does not stop the check, while an empty line does.
    QTest::newRow("record types") << QStringList{header(), area(), "1,again", "   ", "2.0,5,,,,,,,,,,,", " 2,6,,,,,,,,,,,"}
        << crlf << Outcome::Checked
        << errors({"Line 3: An invalid record type was detected, only rec types 1,2, or 3 allowed.",
                   "Line 4: An invalid record type was detected, only rec types 1,2, or 3 allowed."})
        << 6 << noLens;
    QTest::newRow("empty line stops") << QStringList{header(), area(), plot("1"), "", plot("2")} << crlf
        << Outcome::ReadFailed << "9" << 4 << noLens;
    // An empty entry at the very end is no record: the check passes, and the line number stays at
    // 3.
    QTest::newRow("break after last record") << QStringList{header(), area(), plot("1"), ""} << crlf << Outcome::Checked
        << QString() << 3 << noLens;
    // The same file with single line feeds, to show that the empty line is noticed here too and
    // not swallowed as part of a line break.
    QTest::newRow("empty line stops, line feeds alone") << QStringList{header(), area(), plot("1"), "", plot("2")}
        << QByteArray("\n") << Outcome::ReadFailed << "9" << 4 << noLens;

    // Piece records
    QTest::newRow("piece matching") << QStringList{header(), area(), diameters("1", "PSME", {"8"}), plot("10"),
                                                   diameters("1", "PSME", {"8"}), diameters("", "PSME", {}),
                                                   diameters("x", "", {}), diameters("10", "NOPE", {}), "3,10,PSME"}
        << crlf << Outcome::Checked
        << errors({"Line 3, Plot 1: Record Type 3 - A matching plot number was not found",
                   "Line 5, Plot 1: Record Type 3 - A matching plot number was not found",
                   "Line 6, Plot : Record Type 3 - A matching plot number was not found",
                   "Line 7, Plot x: : Record Type 3 - Plot ID is not numeric",
                   "Line 7, Plot x: Record Type 3 - A matching plot number was not found",
                   "Line 7, Plot x: Record Type 3 - Species Code must not be blank",
                   "Line 8, Species NOPE: Record Type 3 - Species not found",
                   "Line 9, Plot 10: Incorrect number of data fields for record type 3 (diameters only)"})
        << 9 << noLens;
    // A plot record with the wrong number of fields does not make its ID known, so a piece that
    // names plot 3 is reported as well. One short plot line can thus bring a message for each of
    // its pieces.
    QTest::newRow("pieces of a short plot record") << QStringList{header(), area(), "2,3,1", diameters("3", "PSME", {})}
        << crlf << Outcome::Checked
        << errors({"Line  3: Incorrect number of data fields for record type 2",
                   "Line 4, Plot 3: Record Type 3 - A matching plot number was not found"})
        << 4 << noLens;
    // The limit itself is refused: 3 fails and 3.01 passes. Zero and empty both mean no piece and
    // pass, while -4 is held to the limit like any other number. The species is found in lower
    // case and quoted as written.
    QTest::newRow("diameters only") << QStringList{header(), area(), plot("1"),
                                                   diameters("1", "psme", {"3", "3.01", "0", "", "a", "-4"})}
        << crlf << Outcome::Checked
        << errors({"Line 4, Plot 1, Species psme: Record Type 3 - DBH1 must be greater than 3 inches",
                   "Line 4, Plot 1, Species psme: Record Type 3 - DBH5 is not numeric",
                   "Line 4, Plot 1, Species psme: Record Type 3 - DBH6 must be greater than 3 inches"})
        << 4 << noLens;
    // With the flag at 1 the values come in pairs of diameter and length. The pair 8,10 passes,
    // a,b gives two messages, and 8,0 lacks a length. The pair 8 with an empty length draws no
    // message, nor does 0,0. A record without lengths then fails the field count.
    QTest::newRow("with lengths") << QStringList{header("1"), area(), plot("1"),
                                                 withLengths("1", "PSME", {"8", "10", "a", "b", "8", "0", "8", "", "0", "0"}),
                                                 diameters("1", "PSME", {})}
        << crlf << Outcome::Checked
        << errors({"Line 4, Plot 1, Species PSME: Record Type 3 - DBH2 is not numeric",
                   "Line 4, Plot 1, Species PSME: Record Type 3 - Lenght2 is not numeric",
                   "Line 4, Plot 1, Species PSME: Record Type 3 - Lenght3Lenght is missing",
                   "Line 5, Plot 1: Incorrect number of data fields for record type 3 (piece count)"})
        << 5 << lens;
    // Numbers the grids would refuse, or that no number can hold
    QTest::newRow("numbers beyond range")
        << QStringList{header("1"), area({{8, "1e400"}, {12, "-1e999"}, {15, "1e400"}}),
                       "2,40000,1e400,1e20,99,,,,999,1000,,,-5",
                       withLengths("40000", "PSME", {"100", "10", "99", "1000", "1e400", ""})}
        << crlf << Outcome::Checked
        << errors({"Line 2: Record Type 1 - Acres is out of range",
                   "Line 2: Record Type 1 - Transect Length for 1000 hour fuels is out of range",
                   "Line 2: Record Type 1 - Species 1 DBH is out of range",
                   "Line 3: Record Type 2 - Plot ID is out of range (largest 32767)",
                   "Line 3, Plot 40000: Record Type 2 - Slope is out of range (largest 999)",
                   "Line 3, Plot 40000: Record Type 2 - Fuelbed depth 1 is out of range (largest 99)",
                   "Line 3, Plot 40000: Record Type 2 - Particle count 2 is out of range (largest 999)",
                   "Line 4, Plot 40000, Species PSME: Record Type 3 - DBH1 is out of range (largest 99)",
                   "Line 4, Plot 40000, Species PSME: Record Type 3 - Length2 is out of range (largest 999)",
                   "Line 4, Plot 40000, Species PSME: Record Type 3 - DBH3 is out of range (largest 99)"})
        << 4 << lens;
    // 1e-400 is not zero but lies below the smallest number a double can hold, about 4.94e-324.
    // Read as 0 it would pass unseen, since 0 is allowed in fields such as DBH and slope, so it
    // has to be reported. The sign makes no difference: -1e-400 gets the same text.
    QTest::newRow("numbers nearer 0 than any")
        << QStringList{header("1"), area({{7, "1e-400"}, {8, "1e-400"}, {15, "-1e-400"}, {17, "1e-400"}}),
                       "2,1,1e-400,-1e-400,,,,,,,,,", "2,1e-400,,,,,,,,,,,",
                       withLengths("1", "PSME", {"1e-400", "8", "8", "1e-400"})}
        << crlf << Outcome::Checked
        << errors({"Line 2: Record Type 1 - Percent Foliage is out of range (closest to 0: 4.94065645841247e-324)",
                   "Line 2: Record Type 1 - Acres is out of range (closest to 0: 4.94065645841247e-324)",
                   "Line 2: Record Type 1 - Species 1 DBH is out of range (closest to 0: 4.94065645841247e-324)",
                   "Line 2: Record Type 1 - Species 2 Percent is out of range (closest to 0: 4.94065645841247e-324)",
                   "Line 3, Plot 1: Record Type 2 - Slope is out of range (closest to 0: 4.94065645841247e-324)",
                   "Line 3, Plot 1: Record Type 2 - Fuelbed depth 1 is out of range (closest to 0: 4.94065645841247e-324)",
                   "Line 4: Record Type 2 - Plot ID is out of range (closest to 0: 4.94065645841247e-324)",
                   "Line 5, Plot 1, Species PSME: Record Type 3 - DBH1 is out of range (closest to 0: 4.94065645841247e-324)",
                   "Line 5, Plot 1, Species PSME: Record Type 3 - Length2 is out of range (closest to 0: 4.94065645841247e-324)"})
        << 5 << lens;
    // A minus sign on zero, a plus sign and blanks around a number are all accepted. So are a
    // negative slope and a negative herb loading, which have an upper limit but are not held to 0
    // from below.
    QTest::newRow("signs and blanks that pass")
        << QStringList{header("1"), area({{8, "-0"}, {14, " 60 "}, {17, "+40"}}), "2,1,-10,-0,0,,,,,,,-0.3,",
                       withLengths("1", "PSME", {"8", "12", "0", "-0"})}
        << crlf << Outcome::Checked << QString() << 4 << lens;
    // The other side of the range row: 32767, 999 and 99 pass here where 40000, 1000 and 100 fail
    // there. Acres has no limit of its own up to 1e300, and a diameter of 99.0 counts as 99.
    QTest::newRow("largest numbers the grids take")
        << QStringList{header("1"), area({{8, "1e300"}}), "2,32767,999,99,99,99,9999,9999,999,999,999,9999999,-9999999",
                       withLengths("32767", "PSME", {"99", "999", "99.0", "1"})}
        << crlf << Outcome::Checked << QString() << 4 << lens;
    // Numbers the calculation reads as whole numbers, which the window's boxes and cells take
    // only whole: another number would be computed as one nobody sees.
    QTest::newRow("numbers read as whole numbers")
        << QStringList{header(), area({{9, "6.6"}, {10, "0.4"}, {11, "32768"}, {12, "50.0"}, {14, "33.3"}, {15, "12.5"},
                                       {17, "66.7"}, {18, "12"}}),
                       "2,1,10,1,2,3,0.5,0.7,5.5,3,2,0.3,0.4", "2,2,10,1,2,3,0.5,0.7,5,3,2.0,0.3,0.4"}
        << crlf << Outcome::Checked
        << errors({"Line 2: Record Type 1 - Transect Length for 1 hour fuels must be a whole number",
                   "Line 2: Record Type 1 - Transect Length for 10 hour fuels must be a whole number",
                   "Line 2: Record Type 1 - Transect Length for 100 hour fuels is out of range (largest 32767)",
                   "Line 2: Record Type 1 - Species 1 Percent must be a whole number",
                   "Line 2: Record Type 1 - Species 1 DBH must be a whole number",
                   "Line 2: Record Type 1 - Species 2 Percent must be a whole number",
                   "Line 3, Plot 1: Record Type 2 - Particle count 1 must be a whole number"})
        << 4 << noLens;
    // This row depends on the ABAM record that check() inserts into the lookup. Percent and DBH
    // are 0 so that the rules for a missing species add no messages of their own.
    QTest::newRow("species not in use") << QStringList{header(), area({{16, "ABAM"}, {17, "0"}, {18, "0"}}), plot("1")}
        << crlf << Outcome::Checked << errors({"Line 2: Record Type 1 - Species 2 Code: ABAM not found"}) << 3 << noLens;
}

// Uses the expected outcome to choose which part of the result the text column is compared with,
// then tests the line number, the flag and the window for all outcomes alike.
void TestImportCheck::check()
{
    QFETCH(QStringList, lines);
    QFETCH(QByteArray, lineBreak);
    QFETCH(Outcome, outcome);
    QFETCH(QString, text);
    QFETCH(int, lineNumber);
    QFETCH(int, flag);

    ImportFixture f;
    QVERIFY(f.ready);
    // An inventory whose pieces carry lengths: the check leaves its window as it is.
    f.window->texts[AreaControl::ThreePlusLens] = QStringLiteral("1");
    // This copy keeps its contents when the window's texts change later. It has to be taken after
    // the line above and before the check runs, or the comparison at the end would prove nothing.
    const QHash<AreaControl, QString> window = f.window->texts;
    // A species of the lookup that is not in use must count as not found.
    f.state.gConnLookup.exec(QStringLiteral("INSERT INTO Species (SpeciesCode, SpeciesText, BRNSpecies, Use) VALUES ('011', 'Pacific silver fir', 'ABAM', 0)"));
    const QString path = f.writeFile(lines, lineBreak);
    const StandardFileCheck result = CheckStandardFile(f.state, path);
    // Must come before the switch. A failed QCOMPARE leaves the function, so past this point the
    // expected outcome is also the actual one and the matching part of the result can be read.
    QCOMPARE(result.outcome, outcome);
    switch (outcome) {
    case Outcome::Checked: QCOMPARE(result.errorText, text); break;
    case Outcome::HeaderRejected: QCOMPARE(result.headerMessage, text); break;
    case Outcome::ReadFailed:
        // The failure is tested before it is dereferenced, since QVERIFY returns from the function
        // when there is none.
        QVERIFY(result.failure);
        // The column holds text for all three outcomes, so the number is turned into text, for
        // example 62 into "62".
        QCOMPARE(QString::number(result.failure->number()), text);
        break;
    }
    QCOMPARE(result.lineNumber, lineNumber);
    QCOMPARE(result.logLengthsFlag, flag);
    // Comparing the whole hashes also catches a text that was added or removed, not just a changed
    // one. Rows whose header says 0 would show here if the check wrote its flag to the window.
    QVERIFY(f.window->texts == window);
}

void TestImportCheck::missingFile()
{
    ImportFixture f;
    QVERIFY(f.ready);
    const StandardFileCheck result = CheckStandardFile(f.state, f.file(QStringLiteral("gone.txt")));
    QCOMPARE(result.outcome, Outcome::ReadFailed);
    // Nothing was opened, so no line was counted. This tells a missing file from an empty one,
    // which also fails but with line number 1.
    QCOMPARE(result.lineNumber, 0);
}

// Creates no GUI application, so nothing in this test may construct a widget.
QTEST_GUILESS_MAIN(TestImportCheck)
#include "test_import_check.moc"
