/*
 * Pins down how import text becomes lines, fields and numbers. Each test but the long-line one
 * runs once per row of its _data slot, and QFETCH picks the row's columns by name. The number and
 * field tests call their functions straight on a string. The line tests write raw bytes to a
 * temporary file and read them back through ImportLineReader until it reports the end.
 */
#include "import/ImportFields.h"
#include "import/ImportLineReader.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace brn;

class TestImportFields : public QObject {
    Q_OBJECT
private slots:
    void numericAndValue_data();
    void numericAndValue();
    void split_data();
    void split();
    void lines_data();
    void lines();
    void longLine();
};

void TestImportFields::numericAndValue_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("numeric");
    QTest::addColumn<double>("value");
    QTest::newRow("integer") << "12" << true << 12.0;
    QTest::newRow("blanks around") << "  2.5 " << true << 2.5;
    QTest::newRow("sign and exponent") << "-1.5e2" << true << -150.0;
    QTest::newRow("leading point") << ".5" << true << 0.5;
    QTest::newRow("empty") << "" << false << 0.0;
    QTest::newRow("blanks only") << "   " << false << 0.0;
    // The two functions part ways here: the field fails the numeric test, yet its value is the
    // number it begins with, 12.
    QTest::newRow("trailing letter") << "12a" << false << 12.0;
    // Blanks inside are skipped when the value is taken, so "1 2" gives 12 and not 1.
    QTest::newRow("inner blank") << "1 2" << false << 12.0;
    QTest::newRow("letter first") << "a12" << false << 0.0;
    QTest::newRow("comma decimal") << "3,5" << false << 3.0;
    QTest::newRow("exponent without digits") << "12e" << false << 12.0;
    // A double ends near 1.8e308. The text still counts as a number, and the infinity lets a range
    // check refuse it.
    QTest::newRow("huge") << "1e999" << true << std::numeric_limits<double>::infinity();
    // A number that is not 0 but would round to 0 comes back as an infinity with its own sign, so
    // it cannot pass for a real 0.
    QTest::newRow("too near 0") << "-1e-400" << true << -std::numeric_limits<double>::infinity();
    QTest::newRow("0 with a large exponent") << "0e-400" << true << 0.0;
    // Written by a spreadsheet: the number is the one shown, never 0.
    QTest::newRow("no-break space first") << QStringLiteral("\u00a060") << true << 60.0;
    QTest::newRow("narrow no-break space around") << QStringLiteral("\u202f2.5\u202f") << true << 2.5;
    QTest::newRow("ideographic space first") << QStringLiteral("\u30006") << true << 6.0;
    QTest::newRow("vertical tab first") << QStringLiteral("\v12") << true << 12.0;
    // Read as a blank is: "6 0" is 60, so is 6, no-break space, 0.
    QTest::newRow("no-break space inside") << QStringLiteral("6\u00a00") << false << 60.0;
    QTest::newRow("narrow no-break space inside") << QStringLiteral("1\u202f000") << false << 1000.0;
}

void TestImportFields::numericAndValue()
{
    QFETCH(QString, field);
    QFETCH(bool, numeric);
    QFETCH(double, value);
    QCOMPARE(IsImportNumeric(field), numeric);
    QCOMPARE(ImportValue(field), value);
}

void TestImportFields::split_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("fields");
    // QString::split would give one empty field here.
    QTest::newRow("empty line has no fields") << "" << QStringList{};
    QTest::newRow("blanks kept") << " a, b " << QStringList{" a", " b "};
    // The empty field after the last comma is kept, so field positions stay countable.
    QTest::newRow("trailing comma") << "1,2," << QStringList{"1", "2", ""};
    QTest::newRow("quotes are text") << "\"a,b\"" << QStringList{"\"a", "b\""};
}

void TestImportFields::split()
{
    QFETCH(QString, line);
    QFETCH(QStringList, fields);
    QCOMPARE(SplitImportLine(line), fields);
}

void TestImportFields::lines_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n") << QStringList{"a", "b"};
    QTest::newRow("CR alone") << QByteArray("a\rb") << QStringList{"a", "b"};
    QTest::newRow("LF alone") << QByteArray("a\nb\n") << QStringList{"a", "b"};
    QTest::newRow("mixed") << QByteArray("a\nb\rc\r\nd") << QStringList{"a", "b", "c", "d"};
    // Only CR followed by LF is one break. Here LF ends "a" and CR ends an empty line.
    QTest::newRow("LF then CR is two breaks") << QByteArray("a\n\rb") << QStringList{"a", "", "b"};
    QTest::newRow("empty line kept") << QByteArray("a\r\n\r\nb") << QStringList{"a", "", "b"};
    QTest::newRow("empty line kept, LF") << QByteArray("a\n\nb") << QStringList{"a", "", "b"};
    QTest::newRow("empty file") << QByteArray() << QStringList{};
    QTest::newRow("byte-order mark dropped") << QByteArray("\xEF\xBB\xBFKVL\r\n") << QStringList{"KVL"};
    // The byte E9 followed by CR is not valid UTF-8, so the line is read byte by byte.
    QTest::newRow("Latin-1 text") << QByteArray("Caf\xE9\r\n") << QStringList{QString::fromLatin1("Caf\xE9")};
    // A line that is not UTF-8 comes from a Windows program: its punctuation is Windows-1252's.
    QTest::newRow("Windows-1252 punctuation")
        << QByteArray("1,O\x92Neil Ridge \x96 Unit 2,\x93North\x94 District\r\n")
        << QStringList{QStringLiteral("1,O\u2019Neil Ridge \u2013 Unit 2,\u201CNorth\u201D District")};
    QTest::newRow("Windows-1252 beside Latin-1 letters")
        << QByteArray("Caf\xE9 \x85 Se\xF1or\x99\r\n") << QStringList{QStringLiteral("Caf\u00E9 \u2026 Se\u00F1or\u2122")};
    QTest::newRow("every Windows-1252 byte from 0x80 to 0x9F")
        << QByteArray("\x80\x81\x82\x83\x84\x85\x86\x87\x88\x89\x8A\x8B\x8C\x8D\x8E\x8F"
                      "\x90\x91\x92\x93\x94\x95\x96\x97\x98\x99\x9A\x9B\x9C\x9D\x9E\x9F")
        // Bytes Windows-1252 leaves undefined stay as Latin-1 reads them.
        << QStringList{QStringLiteral("\u20AC\u0081\u201A\u0192\u201E\u2026\u2020\u2021\u02C6\u2030\u0160\u2039\u0152"
                                      "\u008D\u017D\u008F\u0090\u2018\u2019\u201C\u201D\u2022\u2013\u2014\u02DC"
                                      "\u2122\u0161\u203A\u0153\u009D\u017E\u0178")};
    // C2 92 is the valid UTF-8 form of U+0092, so it stays that character. A lone byte 92 would
    // become U+2019.
    QTest::newRow("UTF-8 line untouched, a control character in it too")
        << QByteArray("O\xE2\x80\x99Neil \xE2\x80\x93 \xC2\x92\r\n") << QStringList{QStringLiteral("O\u2019Neil \u2013 \u0092")};
    QTest::newRow("each line read on its own")
        << QByteArray("Caf\xC3\xA9\r\nO\x92Neil\r\nCaf\xC3\xA9")
        << QStringList{QStringLiteral("Caf\u00E9"), QStringLiteral("O\u2019Neil"), QStringLiteral("Caf\u00E9")};
}

void TestImportFields::lines()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, lines);
    QTemporaryDir dir;
    QFile f(dir.filePath("x.txt"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    ImportLineReader reader(f.fileName());
    QStringList read;
    QString line;
    // An empty line still returns true; false means that no line is left.
    while (reader.readLine(line))
        read << line;
    QCOMPARE(read, lines);
}

void TestImportFields::longLine()
{
    // A break that falls on the edge of a read chunk still joins CR and LF.
    QTemporaryDir dir;
    QFile f(dir.filePath("x.txt"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    // 65535 bytes put the CR at offset 65535, the last of the first 64 KiB, and the LF at 65536.
    // Taken apart, they would give an empty line between the two.
    const QByteArray first(64 * 1024 - 1, 'x');
    // Longer than three chunks of 65536 bytes, so the line has to be pieced together.
    const QByteArray second(200000, 'y');
    f.write(first + "\r\n" + second + "\r\n");
    f.close();
    ImportLineReader reader(f.fileName());
    QString line;
    QVERIFY(reader.readLine(line));
    QCOMPARE(line.size(), first.size());
    QVERIFY(reader.readLine(line));
    // The same string was passed to both reads, so this also shows that the second replaces the
    // first line's text.
    QCOMPARE(line, QString::fromLatin1(second));
    QVERIFY(!reader.readLine(line));
}

QTEST_GUILESS_MAIN(TestImportFields)
#include "test_import_fields.moc"
