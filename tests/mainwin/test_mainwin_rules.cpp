#include "mainwin/InputRules.h"

#include <QtTest>

using namespace brn;

class TestMainWinRules : public QObject {
    Q_OBJECT
private slots:
    void numericKeys_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<int>("selStart");
        QTest::addColumn<int>("selLength");
        QTest::addColumn<int>("key");
        QTest::addColumn<double>("limit");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("result");

        QTest::newRow("transect 9 takes 9") << "9" << 1 << 0 << 0 << int('9') << 99.0 << true << "99";
        QTest::newRow("transect 99 refuses a third digit") << "99" << 2 << 0 << 0 << int('1') << 99.0 << false << "99";
        QTest::newRow("foliage takes 100") << "10" << 2 << 0 << 0 << int('0') << 100.0 << true << "100";
        QTest::newRow("foliage 100 refuses 0") << "100" << 3 << 0 << 0 << int('0') << 100.0 << false << "100";
        QTest::newRow("acres takes 99999") << "9999" << 4 << 0 << 0 << int('9') << 99999.0 << true << "99999";
        QTest::newRow("acres refuses a sixth digit") << "99999" << 5 << 0 << 0 << int('1') << 99999.0 << false << "99999";
        QTest::newRow("leading zeros pass") << "00" << 2 << 0 << 0 << int('9') << 99.0 << true << "009";
        // The limit is judged where the digit lands, not at the end of the text.
        QTest::newRow("digit at the caret over the limit") << "00000" << 0 << 0 << 0 << int('9') << 99999.0 << false << "00000";
        QTest::newRow("digit at the caret within the limit") << "5" << 0 << 0 << 0 << int('1') << 99.0 << true << "15";
        QTest::newRow("digit inserted mid-text") << "15" << 1 << 0 << 0 << int('0') << 999.0 << true << "105";
        QTest::newRow("selection replaced by the digit") << "12.5" << 2 << 0 << 2 << int('7') << 99.0 << true << "7";
        QTest::newRow("selection kept on a letter") << "12" << 2 << 0 << 2 << int('a') << 99.0 << false << "12";
        QTest::newRow("letter refused") << "1" << 1 << 0 << 0 << int('x') << 99.0 << false << "1";
        QTest::newRow("point refused") << "1" << 1 << 0 << 0 << int('.') << 99.0 << false << "1";
        QTest::newRow("enter refused") << "1" << 1 << 0 << 0 << 13 << 99.0 << false << "1";
        QTest::newRow("paste shortcut character refused") << "1" << 1 << 0 << 0 << 22 << 99.0 << false << "1";
        QTest::newRow("backspace in an empty box") << "" << 0 << 0 << 0 << BackspaceCode << 99.0 << true << "";
        QTest::newRow("backspace deletes before the caret") << "123" << 2 << 0 << 0 << BackspaceCode << 99.0 << true << "13";
        QTest::newRow("backspace deletes the selection") << "123" << 3 << 1 << 2 << BackspaceCode << 99.0 << true << "1";
    }

    void numericKeys()
    {
        QFETCH(QString, text);
        QFETCH(int, cursor);
        QFETCH(int, selStart);
        QFETCH(int, selLength);
        QFETCH(int, key);
        QFETCH(double, limit);
        QFETCH(bool, accepted);
        QFETCH(QString, result);
        const KeyOutcome out = NumericKeyRule({text, cursor, selStart, selLength}, key, limit);
        QCOMPARE(out.accepted, accepted);
        QCOMPARE(out.text, result);
    }

    void numericPaste_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("result");
        QTest::newRow("digits within the limit") << "" << 0 << "42" << true << "42";
        QTest::newRow("digits over the limit") << "1" << 1 << "00" << false << "1";
        QTest::newRow("digits before the text over the limit") << "5" << 0 << "99" << false << "5";
        QTest::newRow("text with a letter") << "" << 0 << "4a" << false << "";
        QTest::newRow("negative number") << "" << 0 << "-4" << false << "";
        QTest::newRow("nothing") << "7" << 1 << "" << false << "7";
    }

    void numericPaste()
    {
        QFETCH(QString, text);
        QFETCH(int, cursor);
        QFETCH(QString, pasted);
        QFETCH(bool, accepted);
        QFETCH(QString, result);
        const KeyOutcome out = NumericPasteRule({text, cursor, 0, 0}, pasted, 99);
        QCOMPARE(out.accepted, accepted);
        QCOMPARE(out.text, result);
    }

    void percentLeft_data()
    {
        QTest::addColumn<double>("p1");
        QTest::addColumn<double>("p2");
        QTest::addColumn<double>("p3");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("red");
        QTest::addColumn<bool>("over");
        QTest::newRow("60+40") << 60.0 << 40.0 << 0.0 << "0" << false << false;
        QTest::newRow("60+50") << 60.0 << 50.0 << 0.0 << "-10" << true << true;
        QTest::newRow("lone 30") << 30.0 << 0.0 << 0.0 << "70" << true << false;
        QTest::newRow("nothing allocated") << 0.0 << 0.0 << 0.0 << "100" << true << false;
        QTest::newRow("decimal share") << 62.5 << 0.0 << 0.0 << "37.5" << true << false;
        QTest::newRow("decimals adding to 100") << 33.3 << 33.3 << 33.4 << "0" << false << false;
    }

    void percentLeft()
    {
        QFETCH(double, p1);
        QFETCH(double, p2);
        QFETCH(double, p3);
        QFETCH(QString, caption);
        QFETCH(bool, red);
        QFETCH(bool, over);
        const QString text = PercentLeftText(p1, p2, p3);
        QCOMPARE(text, caption);
        QCOMPARE(PercentLeftIsRed(text), red);
        QCOMPARE(PercentOverAllocated(text), over);
    }

    // Texts read under a desktop locale: the fixed forms under every locale, the desktop's
    // own short form with a two- or four-digit year, and two-digit years always 1930-2029.
    void dates_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("date");
        QTest::newRow("shown form") << "C" << "03/05/2004" << QDate(2004, 3, 5);
        QTest::newRow("one-digit month and day") << "C" << "3/5/2004" << QDate(2004, 3, 5);
        QTest::newRow("stored form") << "C" << "2004-03-05" << QDate(2004, 3, 5);
        QTest::newRow("blanks around") << "C" << " 3/5/2004 " << QDate(2004, 3, 5);
        QTest::newRow("empty") << "C" << "" << QDate();
        QTest::newRow("letters") << "C" << "abc" << QDate();
        QTest::newRow("no such day") << "C" << "02/30/2004" << QDate();
        QTest::newRow("month out of range") << "C" << "13/01/2004" << QDate();
        QTest::newRow("C: two-digit year of the fixed form") << "C" << "6/22/23" << QDate(2023, 6, 22);
        QTest::newRow("C: 29 February 00 is in 2000") << "C" << "2/29/00" << QDate(2000, 2, 29);
        QTest::newRow("C: no 29 February in 2001") << "C" << "2/29/01" << QDate();
        QTest::newRow("C: a German date is none") << "C" << "22.06.23" << QDate();
        QTest::newRow("C: short form, four digits") << "C" << "22 Jun 2023" << QDate(2023, 6, 22);
        QTest::newRow("C: short form, two digits") << "C" << "22 Jun 23" << QDate(2023, 6, 22);
        QTest::newRow("en_US: short form") << "en_US" << "6/22/23" << QDate(2023, 6, 22);
        QTest::newRow("en_US: 30 is 1930") << "en_US" << "1/1/30" << QDate(1930, 1, 1);
        QTest::newRow("en_US: 29 is 2029") << "en_US" << "12/31/29" << QDate(2029, 12, 31);
        QTest::newRow("en_US: a German date is none") << "en_US" << "22.06.2023" << QDate();
        QTest::newRow("de_DE: short form") << "de_DE" << "22.06.23" << QDate(2023, 6, 22);
        QTest::newRow("de_DE: four-digit year") << "de_DE" << "22.06.2023" << QDate(2023, 6, 22);
        QTest::newRow("de_DE: 29 is 2029") << "de_DE" << "31.12.29" << QDate(2029, 12, 31);
        QTest::newRow("de_DE: 30 is 1930") << "de_DE" << "01.01.30" << QDate(1930, 1, 1);
        QTest::newRow("de_DE: 99 is 1999") << "de_DE" << "01.01.99" << QDate(1999, 1, 1);
        QTest::newRow("de_DE: 00 is 2000") << "de_DE" << "29.02.00" << QDate(2000, 2, 29);
        QTest::newRow("de_DE: the shown form still") << "de_DE" << "06/22/2023" << QDate(2023, 6, 22);
        QTest::newRow("de_DE: no such day") << "de_DE" << "30.02.23" << QDate();
        QTest::newRow("de_DE: three-digit year") << "de_DE" << "22.06.223" << QDate();
        QTest::newRow("de_DE: letters") << "de_DE" << "22.Juni" << QDate();
        QTest::newRow("fr_FR: short form") << "fr_FR" << "22/06/2023" << QDate(2023, 6, 22);
        QTest::newRow("fr_FR: two-digit year") << "fr_FR" << "22/06/23" << QDate(2023, 6, 22);
        QTest::newRow("fr_FR: 45 is 1945") << "fr_FR" << "08/05/45" << QDate(1945, 8, 5);
        QTest::newRow("fr_FR: month first when both read") << "fr_FR" << "05/06/2023" << QDate(2023, 5, 6);
        QTest::newRow("fr_FR: a German date is none") << "fr_FR" << "22.06.23" << QDate();
    }

    void dates()
    {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QFETCH(QDate, date);
        const std::optional<QDate> parsed = ParseDateText(text, QLocale(locale));
        QCOMPARE(parsed.has_value(), date.isValid());
        if (date.isValid()) {
            QCOMPARE(*parsed, date);
            QCOMPARE(ShownDateText(*parsed), QStringLiteral("%1/%2/%3")
                                                 .arg(date.month(), 2, 10, QLatin1Char('0'))
                                                 .arg(date.day(), 2, 10, QLatin1Char('0'))
                                                 .arg(date.year()));
            QCOMPARE(ParseDateText(StoredDateText(*parsed), QLocale(locale)), parsed);
        }
    }

    // What the date box reads, under the locale the process was started with (LC_ALL), as
    // the main window calls it. Run under LC_ALL=de_DE.UTF-8 by its own test entry.
    void datesOfTheDesktop_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("date");
        QTest::newRow("two-digit year") << "22.06.23" << QDate(2023, 6, 22);
        QTest::newRow("four-digit year") << "22.06.2023" << QDate(2023, 6, 22);
        QTest::newRow("30 is 1930") << "01.01.30" << QDate(1930, 1, 1);
        QTest::newRow("no such day") << "30.02.23" << QDate();
    }

    void datesOfTheDesktop()
    {
        if (QLocale::system().name() != QLatin1String("de_DE"))
            QSKIP("runs under LC_ALL=de_DE.UTF-8 (test_mainwin_rules_de_DE)");
        QFETCH(QString, text);
        QFETCH(QDate, date);
        const std::optional<QDate> parsed = ParseDateText(text);
        QCOMPARE(parsed.value_or(QDate()), date);
    }

    void speciesChoice_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("storedCode");
        QTest::newRow("code 5") << "Douglas-fir" << 5 << "Douglas-fir" << "005";
        QTest::newRow("three digits") << "White fir" << 15 << "White fir" << "015";
        QTest::newRow("no species") << "<No Species>" << 0 << "     " << " ";
    }

    void speciesChoice()
    {
        QFETCH(QString, entry);
        QFETCH(int, code);
        QFETCH(QString, text);
        QFETCH(QString, storedCode);
        const SpeciesSlotValues values = SpeciesChoiceValues(entry, code);
        QCOMPARE(values.text, text);
        QCOMPARE(values.code, storedCode);
    }

    void speciesToolTip()
    {
        QCOMPARE(SpeciesToolTip(QStringLiteral("PSME"), 5), QStringLiteral("Species Code: PSME(005)"));
        QCOMPARE(SpeciesToolTip(QString(), 0), QStringLiteral("Species Code: (000)"));
    }

    void speciesGate()
    {
        QVERIFY(!SpeciesGateOpen(QString()));
        QVERIFY(!SpeciesGateOpen(QStringLiteral("     ")));
        QVERIFY(SpeciesGateOpen(QStringLiteral("White fir")));
    }
};

QTEST_GUILESS_MAIN(TestMainWinRules)
#include "test_mainwin_rules.moc"
