/*
 * Checks how a start-up text is cut into a keyword and a path, how an argument list survives being
 * joined into such a text and cut again, and which keyword names which inventory kind. Each test
 * slot runs once for each row of the slot with the same name plus "_data", and fetches the row's
 * cells by column name. The paths in the rows are only compared as text, so they need not exist.
 */
#include "startup/CommandLine.h"

#include <QtTest>

using namespace brn;

class TestCommandLine : public QObject {
    Q_OBJECT
private slots:
    void parseCommandLine_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<QString>("path");
        QTest::newRow("empty line") << "" << "" << "";
        QTest::newRow("blanks only") << "  \t " << "" << "";
        QTest::newRow("keyword alone") << "KS3" << "KS3" << "";
        QTest::newRow("keyword and path") << "ki3 /data/Site.ki3" << "ki3" << "/data/Site.ki3";
        QTest::newRow("tabs and runs of blanks separate")
            << "\tKI3 \t  /data/Site.ki3\t" << "KI3" << "/data/Site.ki3";
        QTest::newRow("quoted path keeps its blanks")
            << "KS3 \"D:\\My Data\\Site 1.ks3\"" << "KS3" << "D:\\My Data\\Site 1.ks3";
        // Only the real blank splits the text; each ? becomes a blank inside its own token, so
        // D:\My?Data\Site?1.ki3 stays one path.
        QTest::newRow("question marks stand for blanks")
            << "KI3 D:\\My?Data\\Site?1.ki3" << "KI3" << "D:\\My Data\\Site 1.ki3";
        QTest::newRow("question mark never separates") << "KI3?x y" << "KI3 x" << "y";
        QTest::newRow("quoted keyword") << "\"KI3\" /data/a.ki3" << "KI3" << "/data/a.ki3";
        QTest::newRow("closing quote ends the token") << "\"KI3\"/data/a.ki3" << "KI3" << "/data/a.ki3";
        QTest::newRow("blanks after a closing quote are not kept")
            << "KS3 \"/my data/a.ks3\"   " << "KS3" << "/my data/a.ks3";
        // The quote opened after /my keeps the blank, and the closing one ends the token at "/my
        // data"; the rest, /a.ki3, is then a third token and is dropped.
        QTest::newRow("quote inside a token") << "KI3 /my\" data\"/a.ki3" << "KI3" << "/my data";
        QTest::newRow("tab inside quotes is kept") << "KI3 \"a\tb\"" << "KI3" << "a\tb";
        QTest::newRow("unclosed quote keeps the rest") << "KS3 \"/my data/a b.ks3  " << "KS3" << "/my data/a b.ks3  ";
        QTest::newRow("third token ignored") << "KI3 a.ki3 extra words" << "KI3" << "a.ki3";
        QTest::newRow("third quoted token ignored") << "KI3 \"a b\" \"c d\"" << "KI3" << "a b";
        // An empty pair of quotes fills the keyword's place, so a.ki3 comes second and is the
        // path.
        QTest::newRow("empty quoted token counts") << "\"\" a.ki3" << "" << "a.ki3";
        QTest::newRow("bare path first") << "/data/Site.ki3" << "/data/Site.ki3" << "";
    }
    void parseCommandLine()
    {
        QFETCH(QString, text);
        QFETCH(QString, keyword);
        QFETCH(QString, path);
        // Both outputs start with a wrong value, so a row that expects "" fails unless
        // ParseCommandLine overwrites them.
        QString gotKeyword = QStringLiteral("stale");
        QString gotPath = QStringLiteral("stale");
        ParseCommandLine(text, gotKeyword, gotPath);
        QCOMPARE(gotKeyword, keyword);
        QCOMPARE(gotPath, path);
    }

    // Arguments the system split already reach the tokenizer unchanged.
    void argumentsSurviveTheRebuild_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<QString>("path");
        QTest::newRow("none") << QStringList{} << "" << "";
        QTest::newRow("plain") << QStringList{"KI3", "/data/a.ki3"} << "KI3" << "/data/a.ki3";
        QTest::newRow("path with blanks") << QStringList{"KS3", "/home/me/My Data/Site 1.ks3"}
                                          << "KS3" << "/home/me/My Data/Site 1.ks3";
        // A tab outside quotes separates tokens, so ArgumentText has to write this path in a form
        // that keeps it whole.
        QTest::newRow("path with a tab") << QStringList{"KS3", "/x/a\tb.ks3"} << "KS3" << "/x/a\tb.ks3";
        QTest::newRow("empty keyword keeps the path second") << QStringList{"", "/data/a.ki3"} << "" << "/data/a.ki3";
        QTest::newRow("third argument ignored") << QStringList{"ki3", "a.ki3", "b c"} << "ki3" << "a.ki3";
    }
    void argumentsSurviveTheRebuild()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, keyword);
        QFETCH(QString, path);
        QString gotKeyword;
        QString gotPath;
        ParseCommandLine(ArgumentText(arguments), gotKeyword, gotPath);
        QCOMPARE(gotKeyword, keyword);
        QCOMPARE(gotPath, path);
    }

    void keywords_data()
    {
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<int>("kind");
        QTest::newRow("KI3") << "KI3" << int(InventoryKind::PlanarIntercept);
        QTest::newRow("ki3") << "ki3" << int(InventoryKind::PlanarIntercept);
        QTest::newRow("Ks3") << "Ks3" << int(InventoryKind::PhotoSeries);
        QTest::newRow("empty") << "" << int(InventoryKind::None);
        QTest::newRow("unknown") << "KPI" << int(InventoryKind::None);
        // Case does not matter for a keyword, but a trailing blank does: nothing is trimmed here,
        // so "KI3 " names no kind.
        QTest::newRow("keyword with blank") << "KI3 " << int(InventoryKind::None);
    }
    void keywords()
    {
        QFETCH(QString, keyword);
        QFETCH(int, kind);
        QCOMPARE(int(InventoryKindFromKeyword(keyword)), kind);
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "test_commandline.moc"
