/*
 * Checks number formatting, text-to-number conversion, blank trimming, path splitting, the status
 * line, the replace question and program launching. The table-driven tests come in pairs: Qt Test
 * calls the _data slot first, then runs the slot of the same name once per row. QFETCH reads the
 * columns by name, so a name and its type must match in both slots. The other tests build any
 * program folder or dialogs they need as locals, so no state passes from one test to the next.
 */
#include "inventory/SystemHelpers.h"
#include "support/Error.h"
#include "support/FormatFixed.h"
#include "support/PathParts.h"
#include "support/ScriptedDialogs.h"
#include "support/VbConversions.h"
#include "support/TestProgramFolder.h"
#include "support/FakeMainWindow.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace brn;

class TestSupport : public QObject {
    Q_OBJECT
private slots:
    // The expected width is digits + 1 + decimals, padded with blanks on the left: 9.87 with 4 and
    // 1 becomes "9.9", padded to 6 characters. The 1 is counted even when there are no decimals,
    // so 7 with 3 and 0 fills 4 characters.
    void formatFixed_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("digits");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("expected");
        QTest::newRow("9.87,4,1") << 9.87 << 4 << 1 << "   9.9";
        QTest::newRow("2.5,4,2") << 2.5 << 4 << 2 << "   2.50";
        QTest::newRow("0.04,4,1") << 0.04 << 4 << 1 << "   0.0";
        QTest::newRow("7,3,0") << 7.0 << 3 << 0 << "   7";
        QTest::newRow("-1.5,4,2") << -1.5 << 4 << 2 << "  -1.50";
        // The field here is 1 + 1 + 1 = 3 wide and the text has 4 characters, so it comes out
        // whole and unpadded rather than cut.
        QTest::newRow("12.5,1,1 longer than field") << 12.5 << 1 << 1 << "12.5";
        // With 0 digits the leading zero is dropped to fit the width of 3, while the 1 of 1.50 in
        // the next row stays although it makes the text too long.
        QTest::newRow("0.5,0,2") << 0.5 << 0 << 2 << ".50";
        QTest::newRow("1.5,0,2") << 1.5 << 0 << 2 << "1.50";
        QTest::newRow("integer part never cut") << 123456.0 << 3 << 0 << "123456";
        // The value rounds to zero at two decimals, and the sign has to go with it, or the text
        // would read -0.00.
        QTest::newRow("negative zero drops sign") << -0.001 << 4 << 2 << "   0.00";
    }
    void formatFixed()
    {
        QFETCH(double, value);
        QFETCH(int, digits);
        QFETCH(int, decimals);
        QFETCH(QString, expected);
        QCOMPARE(FormatFixed(value, digits, decimals), expected);
    }

    // Exact halves go to the even neighbour, so 0.5 gives 0 while 1.5 and 2.5 both give 2.
    // Anything past the half rounds as usual, as 2.51 to 3.
    void cintRoundsHalfToEven_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("expected");
        QTest::newRow("0.5") << 0.5 << 0;
        QTest::newRow("1.5") << 1.5 << 2;
        QTest::newRow("2.5") << 2.5 << 2;
        QTest::newRow("-2.5") << -2.5 << -2;
        QTest::newRow("2.51") << 2.51 << 3;
        QTest::newRow("32767") << 32767.0 << 32767;
        // The range is judged after rounding: this value lies below -32768 but rounds into range,
        // so it must not overflow.
        QTest::newRow("-32768.4") << -32768.4 << -32768;
    }
    void cintRoundsHalfToEven()
    {
        QFETCH(double, value);
        QFETCH(int, expected);
        QCOMPARE(int(vb::CInt(value)), expected);
    }

    void cintOverflows()
    {
        // The first and third values overflow only through rounding: 32767.5 goes to the even
        // 32768 and -32768.6 to -32769, each one step outside the 16-bit range.
        for (double v : {32767.5, 40000.0, -32768.6, std::numeric_limits<double>::infinity()}) {
            try {
                vb::CInt(v);
                QFAIL(qPrintable(QStringLiteral("no overflow for %1").arg(v)));
            } catch (const Error &e) {
                QCOMPARE(e.number(), ErrorNumber::Overflow);
            }
        }
    }

    // Val reads the longest number at the start of the text and ignores what follows. Leading
    // blanks are skipped, and text without a number gives 0 instead of an error.
    void val_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("expected");
        QTest::newRow("plain") << "42" << 42.0;
        QTest::newRow("blanks and sign") << "  -3.5ft" << -3.5;
        QTest::newRow("exponent") << "1.5e2x" << 150.0;
        // An exponent letter without digits after it is not part of the number, so the 7 before it
        // still counts.
        QTest::newRow("bare exponent letter") << "7e" << 7.0;
        QTest::newRow("second point stops") << "1.2.3" << 1.2;
        QTest::newRow("no number") << "abc" << 0.0;
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("lone point") << "." << 0.0;
        QTest::newRow("point first") << ".25" << 0.25;
    }
    void val()
    {
        QFETCH(QString, text);
        QFETCH(double, expected);
        QCOMPARE(vb::Val(text), expected);
    }

    // A null and a blank text both have to read as 0, so callers need no separate test for empty
    // fields.
    void storedValuesRead_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<double>("number");
        QTest::newRow("null") << QVariant() << 0.0;
        QTest::newRow("yes as -1") << QVariant(-1) << -1.0;
        QTest::newRow("text number") << QVariant(QStringLiteral("12.5")) << 12.5;
        QTest::newRow("blank text") << QVariant(QStringLiteral(" ")) << 0.0;
    }
    void storedValuesRead()
    {
        QFETCH(QVariant, stored);
        QFETCH(double, number);
        QCOMPARE(vb::toDouble(stored), number);
    }

    // Stored species and organization texts are compared without their blanks, tabs kept.
    void blanksTrimmed_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("trimmed");
        QTest::newRow("blanks around") << "  White fir  " << "White fir";
        // Trimming stops at the first character that is not a blank, so the blank before the
        // closing tab stays too.
        QTest::newRow("tabs stay") << "\tWhite fir \t" << "\tWhite fir \t";
        QTest::newRow("blanks only") << "   " << "";
    }
    void blanksTrimmed()
    {
        QFETCH(QString, text);
        QFETCH(QString, trimmed);
        QCOMPARE(vb::trimBlanks(text), trimmed);
    }

    // The split falls at the last separator of either kind, and the separator itself belongs to
    // neither part. A drive root therefore gives "C:" without its backslash, and a bare name gives
    // an empty folder.
    void pathParts_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("folder");
        QTest::newRow("windows path") << "C:\\Data\\Plot.ki3" << "Plot.ki3" << "C:\\Data";
        QTest::newRow("bare name") << "Plot.ki3" << "Plot.ki3" << "";
        QTest::newRow("ends with separator") << "C:\\Data\\" << "" << "C:\\Data";
        QTest::newRow("drive root") << "C:\\Plot.ki3" << "Plot.ki3" << "C:";
        QTest::newRow("unix path") << "/home/u/Data/Plot.ki3" << "Plot.ki3" << "/home/u/Data";
        QTest::newRow("mixed") << "/home/u\\old/x.kpi" << "x.kpi" << "/home/u\\old";
    }
    void pathParts()
    {
        QFETCH(QString, path);
        QFETCH(QString, fileName);
        QFETCH(QString, folder);
        QCOMPARE(GetFileName(path), fileName);
        QCOMPARE(GetFolder(path), folder);
    }

    // The three calls build on each other. An error message leaves a hidden status line hidden,
    // clearing empties the text but keeps the mode set by the error, and an info message makes the
    // line visible.
    void statusLineKeepsVisibilityAndColour()
    {
        TestProgramFolder f;
        f.window->statusVisible = false;
        ShowStatus(f.state, StatusMode::StatusError, QStringLiteral("bad"));
        QVERIFY(!f.window->statusVisible);
        ShowStatus(f.state, StatusMode::StatusClear, QString());
        QCOMPARE(f.window->statusText, QString());
        QCOMPARE(f.window->statusMode, StatusMode::StatusError);
        ShowStatus(f.state, StatusMode::StatusInfo, QStringLiteral("ok"));
        QVERIFY(f.window->statusVisible);
    }

    void setNeedsCalcEnablesCalculate()
    {
        TestProgramFolder f;
        SetNeedsCalc(f.state);
        QVERIFY(f.state.gNeedsCalc);
        QVERIFY(f.window->calcEnabled());
    }

    void confirmReplaceAsksOnlyForExistingFiles()
    {
        QTemporaryDir dir;
        ScriptedDialogs dialogs;
        const QString path = dir.filePath(QStringLiteral("a.ki3"));
        // No file exists yet, so the answer is Yes without a question, which the empty message
        // list confirms.
        QCOMPARE(ConfirmReplace(dialogs, path), MsgAnswer::Yes);
        QVERIFY(dialogs.messages().isEmpty());
        // Opening for writing creates an empty file, and the temporary QFile closes it again at
        // the end of the statement.
        QFile(path).open(QIODevice::WriteOnly);
        dialogs.queueAnswer(MsgAnswer::No);
        QCOMPARE(ConfirmReplace(dialogs, path), MsgAnswer::No);
        QCOMPARE(dialogs.lastMessage(), path + QStringLiteral(" exists. Do you wish to replace it?"));
        QCOMPARE(dialogs.shown().last().buttons, MsgButtons::YesNo);
    }

    // A program that cannot be launched is told apart from one that ran and failed: the first has
    // started false and an error text, the second has started true and its own exit code, here 3.
    void runAndWaitReportsMissingProgram()
    {
        const RunResult missing = RunAndWait(QStringLiteral("/nonexistent/vistorb3.exe"));
        QVERIFY(!missing.started);
        QVERIFY(!missing.error.isEmpty());
        const RunResult ran = RunAndWait(QStringLiteral("sh -c \"exit 3\""));
        QVERIFY(ran.started);
        QCOMPARE(ran.exitCode, 3);
    }
};

// Supplies main with a QCoreApplication, so no display is needed. The moc include below is
// required because the Q_OBJECT class is declared in this source file, not in a header.
QTEST_GUILESS_MAIN(TestSupport)
#include "test_support.moc"
