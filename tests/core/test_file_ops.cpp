#include "support/FileOps.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <sys/resource.h>

using namespace brn;

namespace {

// Lets this process write files only up to limit bytes while it lives: a write that
// crosses the limit is cut short, as on a nearly full disk, and records no cause.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t limit)
    {
        getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = m_old;
        small.rlim_cur = limit;
        setrlimit(RLIMIT_FSIZE, &small);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        signal(SIGXFSZ, m_oldHandler);
    }

private:
    struct rlimit m_old;
    void (*m_oldHandler)(int);
};

QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}

class TestFileOps : public QObject {
    Q_OBJECT
private slots:
    // A disk that takes part of a write is named as full; the target keeps its content.
    void nearlyFullDiskIsReportedAsFull_data()
    {
        QTest::addColumn<bool>("copy");
        QTest::addColumn<qint64>("size");
        QTest::newRow("copying a file") << true << qint64(3 << 20);
        QTest::newRow("copying a small file") << true << qint64(150000);
        QTest::newRow("writing a text") << false << qint64(150000);
    }
    void nearlyFullDiskIsReportedAsFull()
    {
        QFETCH(bool, copy);
        QFETCH(qint64, size);
        QTemporaryDir dir;
        const QString source = dir.filePath(QStringLiteral("source.bin"));
        const QString target = dir.filePath(QStringLiteral("target.bin"));
        const QByteArray content(size, 'x');
        for (const auto &[path, bytes] : {std::pair{source, content}, std::pair{target, QByteArray("before")}}) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QCOMPARE(f.write(bytes), bytes.size());
        }

        QString error;
        bool written = true;
        {
            FileSizeLimit limit(rlim_t(size / 3 + 1234));   // within a block of the copy
            written = copy ? replaceFileAtomically(source, target, &error) : writeFileAtomically(target, content, &error);
        }
        QVERIFY(!written);
        QCOMPARE(error, QStringLiteral("Cannot write %1: the disk is full").arg(target));
        QCOMPARE(contents(target), QByteArray("before"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);   // no partial copy left
    }
};

QTEST_GUILESS_MAIN(TestFileOps)
#include "test_file_ops.moc"
