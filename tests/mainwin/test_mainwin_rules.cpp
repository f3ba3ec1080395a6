/*
 * Drives the input rules of the main window's boxes with tables of texts, keys and dates, and
 * compares each outcome with the expected text, verdict or message. Rules for a single key, paste,
 * edit, date or species take plain values and return a result, so most tests are one call followed
 * by comparisons. The typing test is different: it keeps a simulated box and a NumberEntry in step
 * over a whole run of keys, then asks for the verdict on leaving the box. Locale tests build their
 * QLocale from a name in the row, except the last date test, which depends on the locale of the
 * process.
 */
#include "mainwin/InputRules.h"
#include "mainwin/NumberEntry.h"

#include <QtTest>

using namespace brn;

// QtTest runs the private slots as tests and takes a slot with the suffix _data as the table of
// the slot it is named after, so both names must change together. The class has no fields, so no
// row or test relies on an earlier one. A failed QCOMPARE leaves the current row only; the next
// row still runs.
class TestMainWinRules : public QObject {
    Q_OBJECT
private slots:
    // A row gives the box before the key (text, caret, selection start and length), the key code
    // and the limit, then the outcome. Refused rows repeat the starting text as the result,
    // because a refusal must leave the box as it was.
    void numericKeys_data()
    {
        // Columns must be declared before the first row, and a row must stream its values in the
        // same order and with the same types. That is why the keys are written int('9'): a bare
        // char would not match the int column.
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<int>("selStart");
        QTest::addColumn<int>("selLength");
        QTest::addColumn<int>("key");
        QTest::addColumn<double>("limit");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("result");

        // The limit itself is allowed: 9 followed by 9 gives 99, which is not over 99. The next
        // row would give 991 and is refused.
        QTest::newRow("transect 9 takes 9") << "9" << 1 << 0 << 0 << int('9') << 99.0 << true << "99";
        QTest::newRow("transect 99 refuses a third digit") << "99" << 2 << 0 << 0 << int('1') << 99.0 << false << "99";
        QTest::newRow("foliage takes 100") << "10" << 2 << 0 << 0 << int('0') << 100.0 << true << "100";
        QTest::newRow("foliage 100 refuses 0") << "100" << 3 << 0 << 0 << int('0') << 100.0 << false << "100";
        QTest::newRow("acres takes 99999") << "9999" << 4 << 0 << 0 << int('9') << 99999.0 << true << "99999";
        QTest::newRow("acres refuses a sixth digit") << "99999" << 5 << 0 << 0 << int('1') << 99999.0 << false << "99999";
        // The value counts, not the number of digits: 009 is 9, within 99, and the zeros stay in
        // the text.
        QTest::newRow("leading zeros pass") << "00" << 2 << 0 << 0 << int('9') << 99.0 << true << "009";
        // The limit is judged where the digit lands, not at the end of the text.
        QTest::newRow("digit at the caret over the limit") << "00000" << 0 << 0 << 0 << int('9') << 99999.0 << false << "00000";
        QTest::newRow("digit at the caret within the limit") << "5" << 0 << 0 << 0 << int('1') << 99.0 << true << "15";
        // Caret 1 lies between the two digits, so 0 gives 105; put at the end it would have given
        // 150.
        QTest::newRow("digit inserted mid-text") << "15" << 1 << 0 << 0 << int('0') << 999.0 << true << "105";
        QTest::newRow("selection replaced by the digit") << "12.5" << 2 << 0 << 2 << int('7') << 99.0 << true << "7";
        // A refused key must not delete the selection it would have replaced.
        QTest::newRow("selection kept on a letter") << "12" << 2 << 0 << 2 << int('a') << 99.0 << false << "12";
        QTest::newRow("letter refused") << "1" << 1 << 0 << 0 << int('x') << 99.0 << false << "1";
        QTest::newRow("point refused") << "1" << 1 << 0 << 0 << int('.') << 99.0 << false << "1";
        QTest::newRow("enter refused") << "1" << 1 << 0 << 0 << 13 << 99.0 << false << "1";
        QTest::newRow("paste shortcut character refused") << "1" << 1 << 0 << 0 << 22 << 99.0 << false << "1";
        // Backspace with nothing to delete counts as accepted, so it changes nothing and gives no
        // cause for a refusal message.
        QTest::newRow("backspace in an empty box") << "" << 0 << 0 << 0 << BackspaceCode << 99.0 << true << "";
        // Caret 2 stands after the 2, so that digit goes and 13 is left.
        QTest::newRow("backspace deletes before the caret") << "123" << 2 << 0 << 0 << BackspaceCode << 99.0 << true << "13";
        // With a selection, Backspace removes just the selected part: two characters from position
        // 1 leave the 1.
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
        // The braces fill the box state in the order text, caret, selection start, selection
        // length. Three of these are ints, so a swapped pair would still compile.
        const KeyOutcome out = NumericKeyRule({text, cursor, selStart, selLength}, key, limit);
        QCOMPARE(out.accepted, accepted);
        QCOMPARE(out.text, result);
    }

    // The pasted text is judged as a whole: it goes in complete or not at all. The limit is 99 in
    // all rows and nothing is selected.
    void numericPaste_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("result");
        QTest::newRow("digits within the limit") << "" << 0 << "42" << true << "42";
        QTest::newRow("digits over the limit") << "1" << 1 << "00" << false << "1";
        // At caret 0 the paste would give 995, so it is refused although 99 alone would fit.
        QTest::newRow("digits before the text over the limit") << "5" << 0 << "99" << false << "5";
        QTest::newRow("text with a letter") << "" << 0 << "4a" << false << "";
        QTest::newRow("negative number") << "" << 0 << "-4" << false << "";
        // An empty paste is reported as not accepted, unlike Backspace in an empty box, and the
        // text stays.
        QTest::newRow("nothing") << "7" << 1 << "" << false << "7";
    }

    void numericPaste()
    {
        QFETCH(QString, text);
        QFETCH(int, cursor);
        QFETCH(QString, pasted);
        QFETCH(bool, accepted);
        QFETCH(QString, result);
        // The two zeros mean no selection, so the paste lands at the caret.
        const KeyOutcome out = NumericPasteRule({text, cursor, 0, 0}, pasted, 99);
        QCOMPARE(out.accepted, accepted);
        QCOMPARE(out.text, result);
    }

    // A change of a numeric box by any road but a typed key (a paste by menu or middle
    // button, a drop), judged from the text before it: only digits come in, the text stays
    // within the limit, and a refusal is said on one line as a refused key is.
    void numericBoxEdits_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<double>("limit");
        QTest::addColumn<QString>("refusal");   // empty: taken
        // The two texts share no first or last character, so the whole new text counts as what
        // came in and is quoted in the message.
        QTest::newRow("acres -3.5e2 over the selection") << "0" << "-3.5e2" << 99999.0
                                                         << "Whole numbers only: \"-3.5e2\" was not entered";
        QTest::newRow("acres 421e3") << "" << "421e3" << 99999.0 << "Whole numbers only: \"421e3\" was not entered";
        QTest::newRow("transect abc") << "0" << "abc" << 99.0 << "Whole numbers only: \"abc\" was not entered";
        // The leading 0 is common to both texts and counts as kept, so the message quotes 6x9 and
        // not 06x9.
        QTest::newRow("transect 6x9 after its 0") << "0" << "06x9" << 99.0 << "Whole numbers only: \"6x9\" was not entered";
        QTest::newRow("percent -10") << "" << "-10" << 100.0 << "Whole numbers only: \"-10\" was not entered";
        // The line break is quoted as a blank to keep the message on one line; it is still
        // refused, not taken as a blank.
        QTest::newRow("a line break, said on one line") << "" << "4\n2" << 99.0
                                                        << "Whole numbers only: \"4 2\" was not entered";
        QTest::newRow("a lone tab") << "1" << "1\t" << 99.0 << "Whole numbers only: \" \" was not entered";
        // The message quotes the 12 that came in, while the limit is held against the resulting
        // 512.
        QTest::newRow("digits past the limit") << "5" << "512" << 99.0 << "At most 99 here: \"12\" was not entered";
        // Here the 5 is the common tail, so the 12 is found in front of it and the result judged
        // is 125.
        QTest::newRow("digits before the text past the limit") << "5" << "125" << 99.0
                                                               << "At most 99 here: \"12\" was not entered";
        QTest::newRow("digits within the limit") << "12" << "1234" << 99999.0 << "";
        // Only incoming characters must be digits: the point in the old 12.5 is no reason to
        // refuse the 7 that replaces it.
        QTest::newRow("digits over a selection") << "12.5" << "7" << 99.0 << "";
        QTest::newRow("a deletion") << "123" << "13" << 99.0 << "";
    }

    void numericBoxEdits()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(double, limit);
        QFETCH(QString, refusal);
        // EditBetween gets no selection here, so the change is worked out from the two texts
        // alone.
        const EditVerdict verdict = NumericBoxEdit(before, EditBetween(before, after), limit);
        // The refusal column serves both checks: an accepted edit must carry no message, and a
        // refused one must carry exactly this text.
        QCOMPARE(verdict.accepted, refusal.isEmpty());
        QCOMPARE(verdict.message, refusal);
    }

    // Keys typed into a numeric box from its taking the focus (its text selected) to its
    // leaving it: the box's rule drops a refused key and keeps the digits around it, so a
    // separator refused inside the number, or a digit refused past the limit, leaves a
    // number nobody typed, and the box goes back to its old text and says why. In the keys,
    // \b is Backspace and ~ selects the whole text.
    void numberTypedIntoABox_data()
    {
        QTest::addColumn<QString>("old");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<double>("limit");
        QTest::addColumn<QString>("kept");      // what the box holds once left
        QTest::addColumn<QString>("message");   // empty: taken
        // The %1 is filled in by each row with the digits left in the box, which are the number
        // that must not be stored.
        const QString point = QStringLiteral("Whole numbers only: \".\" was not entered, so \"%1\" was not stored");
        const QString comma = QStringLiteral("Whole numbers only: \",\" was not entered, so \"%1\" was not stored");
        QTest::newRow("12.5 in acres") << "42" << "12.5" << 99999.0 << "42" << point.arg("125");
        QTest::newRow("12,5 in acres") << "42" << "12,5" << 99999.0 << "42" << comma.arg("125");
        QTest::newRow("7.5 in a transect") << "6" << "7.5" << 99.0 << "6" << point.arg("75");
        QTest::newRow("7,5 in a transect") << "6" << "7,5" << 99.0 << "6" << comma.arg("75");
        // A separator ahead of the first digit counts as well, as long as a digit follows it: .5
        // must not be stored as 5.
        QTest::newRow(".5 in a transect") << "6" << ".5" << 99.0 << "6" << point.arg("5");
        QTest::newRow("a blank inside") << "42" << "1 250" << 99999.0 << "42"
                                        << "Whole numbers only: \" \" was not entered, so \"1250\" was not stored";
        // The keys 1 and 0 are taken; the second 0 would make 100, over 99, and is refused. The 10
        // left in the box is not what was typed, so the box returns to 6.
        QTest::newRow("100 in a transect") << "6" << "100" << 99.0 << "6"
                                           << "At most 99 here: \"0\" was not entered, so \"10\" was not stored";
        QTest::newRow("999999 in acres") << "42" << "999999" << 99999.0 << "42"
                                         << "At most 99999 here: \"9\" was not entered, so \"99999\" was not stored";
        // Backspace removes the 2, not the point, which never reached the box. The point still
        // falls between 1 and 5, so the 15 is refused.
        QTest::newRow("Backspace keeps the separator inside") << "42" << "12.\b5" << 99999.0 << "42" << point.arg("15");
        // No digit follows the point, so 12 is the number that was meant and is stored.
        QTest::newRow("a point at the end is 12") << "42" << "12." << 99999.0 << "12" << "";
        // A letter does not part a number as a separator does, so the digits around it stand.
        QTest::newRow("a letter stays a refused key") << "42" << "1x2" << 99999.0 << "12" << "";
        // Backspace empties the box, and with it the refused point is forgotten; the 5 starts a
        // new number.
        QTest::newRow("emptied after the point") << "42" << "1.\b5" << 99999.0 << "5" << "";
        // The 3 replaces the whole selected text, so the point refused in the earlier number no
        // longer matters.
        QTest::newRow("a new number over all of it") << "42" << "12.~34" << 99999.0 << "34" << "";
        QTest::newRow("digits alone") << "42" << "125" << 99999.0 << "125" << "";
    }

    // Plays the box without a widget: each key goes to NumericKeyRule, and the NumberEntry is told
    // of each change or refusal, so that commitRefusal can judge the number at the end.
    void numberTypedIntoABox()
    {
        QFETCH(QString, old);
        QFETCH(QString, keys);
        QFETCH(double, limit);
        QFETCH(QString, kept);
        QFETCH(QString, message);
        NumberEntry entry;
        entry.begin(old);
        // The box starts with its whole text selected and the caret at the end, so the first digit
        // replaces the old value: 1 typed over 42 gives 1, not 421.
        BoxState box{old, int(old.size()), 0, int(old.size())};
        for (const QChar key : keys) {
            // Selecting the text changes nothing in it, so the entry is not told; it learns of the
            // selection from the edit made by the next accepted key.
            if (key == u'~') {
                box = {box.text, int(box.text.size()), 0, int(box.text.size())};
                continue;
            }
            const int code = key == u'\b' ? BackspaceCode : key.unicode();
            const KeyOutcome out = NumericKeyRule(box, code, limit);
            if (out.accepted) {
                // The place of the change is passed along because the texts alone can leave it
                // open, as with a 5 typed beside another 5. A Backspace without a selection is not
                // explained by the caret and falls back to comparing the texts.
                const int at = box.selectionLength > 0 ? box.selectionStart : box.cursor;
                // This must come before the box is overwritten below, since the edit is worked out
                // from the text before the key.
                entry.changeTaken(EditBetween(box.text, out.text, at, box.selectionLength), out.text);
                box = {out.text, out.cursor, 0, 0};
            } else {
                // The box keeps its text, caret and selection; only the entry records the refused
                // key, with the message that a later commit refusal builds on.
                entry.keyRefused(key, out.refusal, KeyRefusalText(out.refusal, QString(key), limit));
            }
        }
        const QString why = entry.commitRefusal(box.text);
        QCOMPARE(why, message);
        // The rule only gives the reason; putting the old text back is up to the caller, which
        // this line stands in for.
        QCOMPARE(why.isEmpty() ? box.text : entry.oldText(), kept);
        // Text the program put in since is not judged.
        QCOMPARE(entry.commitRefusal(box.text + QStringLiteral("0")), QString());
    }

    // Where the decimal point is taken, a desktop's own decimal separator stands for it; the
    // separators that may part a typed number, the desktop's own among them.
    void desktopSeparators_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("withPoint");
        QTest::addColumn<QString>("separators");
        QTest::newRow("de_DE") << "de_DE" << "2,5" << "2.5" << ".,' ";
        // The second separator is the narrow no-break space that groups digits in French numbers.
        QTest::newRow("fr_FR") << "fr_FR" << "1,25" << "1.25" << ",\u202f";
        QTest::newRow("de_CH") << "de_CH" << "2.5" << "2.5" << "\u2019.";
        // The comma is not the decimal separator here, so the text comes back unchanged instead of
        // turning into 2.5.
        QTest::newRow("en_US") << "en_US" << "2,5" << "2,5" << ".,";
        QTest::newRow("en_GB") << "en_GB" << "2,5" << "2,5" << ".,";
        QTest::newRow("C") << "C" << "2.5" << "2.5" << ".,";
    }

    void desktopSeparators()
    {
        QFETCH(QString, locale);
        QFETCH(QString, typed);
        QFETCH(QString, withPoint);
        QFETCH(QString, separators);
        const QLocale desktop(locale);
        QCOMPARE(WithDecimalPoint(typed, desktop), withPoint);
        for (const QChar c : separators)
            QVERIFY2(IsNumberSeparator(c, desktop), qPrintable(QString(c)));
        // Signs and the exponent letter are in this list so that they stay ordinary refused keys
        // and do not count as parting a number.
        for (const QChar c : QStringLiteral("0129-+aE"))
            QVERIFY2(!IsNumberSeparator(c, desktop), qPrintable(QString(c)));
    }

    // The change between two texts, as a box's rule judges it: over the box's selection (or
    // at its caret) when that explains it, else keeping the common head and tail.
    void editBetween_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("start");      // the selection or caret; -1: unknown
        QTest::addColumn<int>("selected");
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("removed");
        QTest::addColumn<QString>("inserted");
        QTest::newRow("insertion") << "12" << "1x2" << -1 << 0 << 1 << 0 << "x";
        QTest::newRow("replacement") << "abc" << "aXc" << -1 << 0 << 1 << 1 << "X";
        QTest::newRow("into nothing") << "" << "42" << -1 << 0 << 0 << 0 << "42";
        // With the place unknown, the common head is taken first and uses up both letters, so the
        // new one is found at the end.
        QTest::newRow("a repeated character") << "aa" << "aaa" << -1 << 0 << 2 << 0 << "a";
        QTest::newRow("deletion") << "123" << "13" << -1 << 0 << 1 << 1 << "";
        // The known selection shows that the 0 was replaced, so all of -10 came in. In the next
        // row the selection is unknown, the final 0 passes for the old one, and only -1 counts as
        // inserted.
        QTest::newRow("-10 over a selected 0") << "0" << "-10" << 0 << 1 << 0 << 1 << "-10";
        QTest::newRow("-10 over a 0, selection unknown") << "0" << "-10" << -1 << 0 << 0 << 0 << "-1";
        // The caret settles what the texts cannot: the new 5 is at position 0, not at the end.
        QTest::newRow("at the caret") << "55" << "555" << 0 << 0 << 0 << 0 << "5";
        // An insertion at 0 would make the text longer, but both have three characters, so the
        // hint is dropped. The head 1 and the tail 3 are kept and the 2 becomes x.
        QTest::newRow("a selection that does not explain it") << "123" << "1x3" << 0 << 0 << 1 << 1 << "x";
    }

    void editBetween()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(int, start);
        QFETCH(int, selected);
        QFETCH(int, position);
        QFETCH(int, removed);
        QFETCH(QString, inserted);
        const TextEdit edit = EditBetween(before, after, start, selected);
        QCOMPARE(edit.position, position);
        QCOMPARE(edit.removedLength, removed);
        QCOMPARE(edit.inserted, inserted);
        // The edit found is the one that gives after.
        QCOMPARE(TextAfterEdit(before, edit), after);
    }

    // A one-line text box takes any character, tabs and line breaks as blanks.
    void textBoxEdits()
    {
        // The common head North is not part of the edit. Each control character becomes one blank,
        // so the carriage return and line feed together give two.
        const EditVerdict verdict = TextBoxEdit(EditBetween(QStringLiteral("North"), QStringLiteral("North\tRidge\r\nUnit")));
        QVERIFY(verdict.accepted);
        QCOMPARE(verdict.inserted, QStringLiteral(" Ridge  Unit"));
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
        // Such decimals have no exact binary form, so their sum can miss 100 by a tiny amount. The
        // caption must still be a plain 0, or the label would turn red.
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
        // The colour and the over-allocation are read from the caption itself, so they cannot
        // disagree with the number on show.
        const QString text = PercentLeftText(p1, p2, p3);
        QCOMPARE(text, caption);
        QCOMPARE(PercentLeftIsRed(text), red);
        QCOMPARE(PercentOverAllocated(text), over);
    }

    // Texts read under a desktop locale: its own order first (one- or two-digit day and
    // month, two- or four-digit year, any marks between), then yyyy-mm-dd, then the US form;
    // two-digit years always 1930-2029. A date shows in the desktop's short form with a
    // four-digit year and reads back as the same day.
    void dates_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("shown");
        QTest::newRow("shown form") << "C" << "03/05/2004" << QDate(2004, 3, 5) << "03/05/2004";
        QTest::newRow("one-digit month and day") << "C" << "3/5/2004" << QDate(2004, 3, 5) << "03/05/2004";
        QTest::newRow("stored form") << "C" << "2004-03-05" << QDate(2004, 3, 5) << "03/05/2004";
        QTest::newRow("blanks around") << "C" << " 3/5/2004 " << QDate(2004, 3, 5) << "03/05/2004";
        // An invalid QDate marks a text that must not be read as a date; its last column is then
        // not used.
        QTest::newRow("empty") << "C" << "" << QDate() << "";
        QTest::newRow("letters") << "C" << "abc" << QDate() << "";
        QTest::newRow("no such day") << "C" << "02/30/2004" << QDate() << "";
        // Month 13 is refused and not reread as day 13: under C there is no day-first order to
        // fall back on.
        QTest::newRow("month out of range") << "C" << "13/01/2004" << QDate() << "";
        QTest::newRow("C: two-digit year of the fixed form") << "C" << "6/22/23" << QDate(2023, 6, 22) << "06/22/2023";
        // The century must be settled before the day is checked: 2000 had a 29 February, 1900 had
        // not.
        QTest::newRow("C: 29 February 00 is in 2000") << "C" << "2/29/00" << QDate(2000, 2, 29) << "02/29/2000";
        QTest::newRow("C: no 29 February in 2001") << "C" << "2/29/01" << QDate() << "";
        QTest::newRow("C: a German date is none") << "C" << "22.06.23" << QDate() << "";
        QTest::newRow("C: short form, four digits") << "C" << "22 Jun 2023" << QDate(2023, 6, 22) << "06/22/2023";
        QTest::newRow("C: short form, two digits") << "C" << "22 Jun 23" << QDate(2023, 6, 22) << "06/22/2023";
        QTest::newRow("en_US: short form") << "en_US" << "6/22/23" << QDate(2023, 6, 22) << "06/22/2023";
        QTest::newRow("en_US: month first") << "en_US" << "05/06/2023" << QDate(2023, 5, 6) << "05/06/2023";
        QTest::newRow("en_US: 30 is 1930") << "en_US" << "1/1/30" << QDate(1930, 1, 1) << "01/01/1930";
        QTest::newRow("en_US: 29 is 2029") << "en_US" << "12/31/29" << QDate(2029, 12, 31) << "12/31/2029";
        QTest::newRow("en_US: a German date is none") << "en_US" << "22.06.2023" << QDate() << "";
        QTest::newRow("en_GB: day first") << "en_GB" << "05/06/2023" << QDate(2023, 6, 5) << "05/06/2023";
        QTest::newRow("en_GB: one digit, two-digit year") << "en_GB" << "5/6/23" << QDate(2023, 6, 5) << "05/06/2023";
        QTest::newRow("en_GB: other marks, day first") << "en_GB" << "5-6-2023" << QDate(2023, 6, 5) << "05/06/2023";
        // Day first would make 22 the month, which fails, so the US form is tried and gives 22
        // June. A text that reads both ways, such as 05/06/2023 above, keeps the desktop's order.
        QTest::newRow("en_GB: US where the day is no month") << "en_GB" << "06/22/2023" << QDate(2023, 6, 22)
                                                             << "22/06/2023";
        QTest::newRow("en_GB: the stored form") << "en_GB" << "2023-06-05" << QDate(2023, 6, 5) << "05/06/2023";
        QTest::newRow("de_DE: short form") << "de_DE" << "22.06.23" << QDate(2023, 6, 22) << "22.06.2023";
        QTest::newRow("de_DE: four-digit year") << "de_DE" << "22.06.2023" << QDate(2023, 6, 22) << "22.06.2023";
        QTest::newRow("de_DE: one-digit day and month") << "de_DE" << "1.7.23" << QDate(2023, 7, 1) << "01.07.2023";
        QTest::newRow("de_DE: one digits, four-digit year") << "de_DE" << "5.6.2023" << QDate(2023, 6, 5)
                                                            << "05.06.2023";
        QTest::newRow("de_DE: 29 is 2029") << "de_DE" << "31.12.29" << QDate(2029, 12, 31) << "31.12.2029";
        QTest::newRow("de_DE: 30 is 1930") << "de_DE" << "01.01.30" << QDate(1930, 1, 1) << "01.01.1930";
        QTest::newRow("de_DE: 99 is 1999") << "de_DE" << "01.01.99" << QDate(1999, 1, 1) << "01.01.1999";
        QTest::newRow("de_DE: 00 is 2000") << "de_DE" << "29.02.00" << QDate(2000, 2, 29) << "29.02.2000";
        QTest::newRow("de_DE: the US form where the day is no month") << "de_DE" << "06/22/2023" << QDate(2023, 6, 22)
                                                                      << "22.06.2023";
        QTest::newRow("de_DE: no such day") << "de_DE" << "30.02.23" << QDate() << "";
        QTest::newRow("de_DE: three-digit year") << "de_DE" << "22.06.223" << QDate() << "";
        QTest::newRow("de_DE: letters") << "de_DE" << "22.Juni" << QDate() << "";
        QTest::newRow("fr_FR: short form") << "fr_FR" << "22/06/2023" << QDate(2023, 6, 22) << "22/06/2023";
        QTest::newRow("fr_FR: two-digit year") << "fr_FR" << "22/06/23" << QDate(2023, 6, 22) << "22/06/2023";
        QTest::newRow("fr_FR: 45 is 1945") << "fr_FR" << "08/05/45" << QDate(1945, 5, 8) << "08/05/1945";
        QTest::newRow("fr_FR: day first when both read") << "fr_FR" << "05/06/2023" << QDate(2023, 6, 5) << "05/06/2023";
        QTest::newRow("fr_FR: dots in the desktop's order") << "fr_FR" << "22.06.23" << QDate(2023, 6, 22)
                                                            << "22/06/2023";
        // Both orders fail: June has 30 days, and read as the US form the month would be 31.
        QTest::newRow("fr_FR: no 31 June") << "fr_FR" << "31/06/2023" << QDate() << "";
        QTest::newRow("nl_NL: four-digit year") << "nl_NL" << "05-06-2023" << QDate(2023, 6, 5) << "05-06-2023";
        QTest::newRow("nl_NL: two-digit year") << "nl_NL" << "05-06-23" << QDate(2023, 6, 5) << "05-06-2023";
        QTest::newRow("hu_HU: year first with marks after") << "hu_HU" << "2023. 06. 05." << QDate(2023, 6, 5)
                                                            << "2023. 06. 05.";
        // The locale's own date form has text after the year, which must be accepted on input and
        // put back when the date is shown.
        QTest::newRow("bg_BG: text after the year") << "bg_BG" << "5.06.23 г." << QDate(2023, 6, 5) << "05.06.2023 г.";
    }

    void dates()
    {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QFETCH(QDate, date);
        QFETCH(QString, shown);
        const QLocale desktop(locale);
        const std::optional<QDate> parsed = ParseDateText(text, desktop);
        // A failed parse becomes an invalid QDate, which equals the one in the row, so one
        // comparison covers both outcomes.
        QCOMPARE(parsed.value_or(QDate()), date);
        if (date.isValid()) {
            QCOMPARE(ShownDateText(date, desktop), shown);
            // The shown and the stored form must both read back as the same day, or a date would
            // change when it is shown and entered again.
            QCOMPARE(ParseDateText(shown, desktop), parsed);
            QCOMPARE(ParseDateText(StoredDateText(date), desktop), parsed);
        }
    }

    // What the date box reads and shows under the locale the process was started with
    // (LC_ALL), as the main window calls it. Run under de_DE and en_GB by test entries of
    // their own; each row names the desktop it belongs to.
    void datesOfTheDesktop_data()
    {
        QTest::addColumn<QString>("desktop");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("shown");
        QTest::newRow("de: two-digit year") << "de_DE" << "22.06.23" << QDate(2023, 6, 22) << "22.06.2023";
        QTest::newRow("de: four-digit year") << "de_DE" << "22.06.2023" << QDate(2023, 6, 22) << "22.06.2023";
        QTest::newRow("de: one-digit day and month") << "de_DE" << "1.7.23" << QDate(2023, 7, 1) << "01.07.2023";
        QTest::newRow("de: 30 is 1930") << "de_DE" << "01.01.30" << QDate(1930, 1, 1) << "01.01.1930";
        QTest::newRow("de: no such day") << "de_DE" << "30.02.23" << QDate() << "";
        QTest::newRow("gb: day first") << "en_GB" << "05/06/2023" << QDate(2023, 6, 5) << "05/06/2023";
        QTest::newRow("gb: 15 June") << "en_GB" << "15/06/2026" << QDate(2026, 6, 15) << "15/06/2026";
    }

    void datesOfTheDesktop()
    {
        QFETCH(QString, desktop);
        QFETCH(QString, text);
        QFETCH(QDate, date);
        QFETCH(QString, shown);
        // Rows of another desktop are skipped, not failed, so under any other locale this test
        // checks nothing.
        if (QLocale::system().name() != desktop)
            QSKIP("runs under its own LC_ALL (test_mainwin_rules_de_DE, test_mainwin_rules_en_GB)");
        // No locale is passed here, unlike in dates(), so the default the functions choose for
        // themselves is what gets tested.
        QCOMPARE(ParseDateText(text).value_or(QDate()), date);
        if (date.isValid())
            QCOMPARE(ShownDateText(date), shown);
    }

    void speciesChoice_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("storedCode");
        QTest::newRow("code 5") << "Douglas-fir" << 5 << "Douglas-fir" << "005";
        QTest::newRow("three digits") << "White fir" << 15 << "White fir" << "015";
        // No species is stored as blanks, five for the text and one for the code, and not as 000.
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
        // The tooltip does write code 0 as 000, unlike the stored code, and leaves the missing
        // symbol out.
        QCOMPARE(SpeciesToolTip(QString(), 0), QStringLiteral("Species Code: (000)"));
    }

    void speciesGate()
    {
        QVERIFY(!SpeciesGateOpen(QString()));
        // These five blanks are the text that speciesChoice expects for no species, so blanks must
        // count as empty and keep the gate shut.
        QVERIFY(!SpeciesGateOpen(QStringLiteral("     ")));
        QVERIFY(SpeciesGateOpen(QStringLiteral("White fir")));
    }
};

// The guiless main creates no GUI application, so these tests run without a display; a test that
// needs a widget cannot be added here.
QTEST_GUILESS_MAIN(TestMainWinRules)
#include "test_mainwin_rules.moc"
