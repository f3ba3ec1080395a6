// A PDF that a writer which cannot report its failed writes (a printer printing to a file)
// made is put in place only when whole: a file cut short anywhere is told apart, and the
// file it was to replace stays as it was.
#include "reports/WholePdfFile.h"

#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QtTest>

using namespace brn;

namespace {

// A two-page PDF with text and a picture, as Qt's PDF writer writes one.
QByteArray samplePdf(const QString &path)
{
    {
        QPdfWriter writer(path);
        QPainter painter(&writer);
        painter.drawText(100, 100, QStringLiteral("Kavelry - Loading Graphs"));
        QImage picture(300, 200, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        painter.drawImage(QPoint(100, 300), picture);
        writer.newPage();
        painter.drawText(100, 100, QStringLiteral("page 2"));
    }
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

}

class TestWholePdfFile : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    void cutShortAnywhereIsNotWhole_data()
    {
        QTest::addColumn<double>("at");        // where the file is cut, as a share of its length
        QTest::addColumn<int>("dropped");      // bytes lost there; -1: all from there on
        QTest::addColumn<bool>("whole");
        QTest::newRow("whole") << 1.0 << 0 << true;
        QTest::newRow("cut in its first block") << 0.05 << -1 << false;
        QTest::newRow("cut at half") << 0.5 << -1 << false;
        QTest::newRow("last byte missing") << 0.9999 << -1 << false;
        QTest::newRow("a block lost at a quarter, the rest written") << 0.25 << 4096 << false;
        QTest::newRow("one byte lost near the end") << 0.97 << 1 << false;
    }
    void cutShortAnywhereIsNotWhole()
    {
        QFETCH(double, at);
        QFETCH(int, dropped);
        QFETCH(bool, whole);
        const QString path = m_dir.filePath(QStringLiteral("sample.pdf"));
        QByteArray pdf = samplePdf(path);
        QVERIFY(pdf.size() > 8192);
        const qsizetype from = qsizetype(double(pdf.size()) * at);
        pdf.remove(from, dropped < 0 ? pdf.size() - from : dropped);
        QVERIFY(writeFile(path, pdf));
        QCOMPARE(PdfFileIsWhole(path), whole);
    }

    // The file at the target is replaced only by a whole new one; otherwise it stays, the
    // cause is told, and no scratch file is left.
    void targetReplacedOnlyWhenWhole_data()
    {
        QTest::addColumn<QString>("writer");   // what the writer does
        QTest::addColumn<bool>("replaced");
        QTest::addColumn<QString>("cause");
        QTest::newRow("writes a whole file") << "whole" << true << "";
        QTest::newRow("says it failed") << "fails" << false << "The output device could not be opened.";
        QTest::newRow("cuts the file short without a word") << "cut" << false << "the file was cut short";
        QTest::newRow("throws") << "throws" << false << "";
    }
    void targetReplacedOnlyWhenWhole()
    {
        QFETCH(QString, writer);
        QFETCH(bool, replaced);
        QFETCH(QString, cause);
        const QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("sheet.pdf"));
        const QByteArray before("the sheet printed before");
        QVERIFY(writeFile(target, before));
        QString scratchUsed;
        QByteArray written;
        QString error;
        bool done = false;
        try {
            done = WriteWholePdfFile(target, [&](const QString &scratch, QString *why) {
                scratchUsed = scratch;
                written = samplePdf(scratch);
                if (writer == QLatin1String("cut"))
                    writeFile(scratch, written.left(written.size() / 2));
                if (writer == QLatin1String("throws"))
                    throw std::runtime_error("cancelled");
                if (writer == QLatin1String("fails"))
                    *why = cause;
                return writer != QLatin1String("fails");
            }, &error);
        } catch (const std::runtime_error &) {
            QCOMPARE(writer, QStringLiteral("throws"));
        }
        QCOMPARE(done, replaced);
        QCOMPARE(contentOf(target), replaced ? written : before);
        QVERIFY2(error.contains(cause), qPrintable(error));
        QVERIFY(!scratchUsed.isEmpty() && !QFileInfo::exists(QFileInfo(scratchUsed).path()));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("sheet.pdf")});
    }
};

QTEST_MAIN(TestWholePdfFile)
#include "test_whole_pdf_file.moc"
