#include "import/ImportLineReader.h"
#include "support/Error.h"

#include <QFileInfo>
#include <QStringDecoder>

namespace brn {

namespace {

constexpr qint64 ChunkSize = 64 * 1024;

// Bytes 0x80 to 0x9F as Windows-1252 reads them; 0 where it leaves a byte undefined.
constexpr char16_t Windows1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// A line that is not UTF-8 comes from a Windows program: its punctuation in 0x80-0x9F is
// Windows-1252's, which Latin-1 would read as invisible control characters. The other
// bytes read the same in both; an undefined byte stays as Latin-1 reads it.
QString windows1252(const QByteArray &bytes)
{
    QString text = QString::fromLatin1(bytes);
    for (QChar &c : text)
        if (c.unicode() >= 0x80 && c.unicode() <= 0x9F)
            if (const char16_t mapped = Windows1252High[c.unicode() - 0x80])
                c = QChar(mapped);
    return text;
}

QString decoded(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(bytes);
    return utf8.hasError() ? windows1252(bytes) : text;
}

qsizetype lineBreakAt(const QByteArray &buffer, qsizetype from)
{
    const char *const bytes = buffer.constData();
    for (qsizetype i = from; i < buffer.size(); ++i)
        if (bytes[i] == '\r' || bytes[i] == '\n')
            return i;
    return -1;
}

}

ImportLineReader::ImportLineReader(const QString &path)
    : m_file(path)
{
    if (!QFileInfo(path).isFile())
        throw Error(ErrorNumber::FileNotFound, QStringLiteral("File not found: %1").arg(path));
    if (!m_file.open(QIODevice::ReadOnly))
        throw Error(ErrorNumber::PathFileAccess, QStringLiteral("Path/File access error: %1").arg(m_file.errorString()));
}

bool ImportLineReader::fill()
{
    if (m_atEnd)
        return false;
    const QByteArray chunk = m_file.read(ChunkSize);
    if (chunk.isEmpty()) {
        if (m_file.error() != QFileDevice::NoError)
            throw Error(ErrorNumber::PathFileAccess, QStringLiteral("Path/File access error: %1").arg(m_file.errorString()));
        m_atEnd = true;
        return false;
    }
    m_buffer += chunk;
    return true;
}

bool ImportLineReader::readLine(QString &line)
{
    if (m_first) {
        m_first = false;
        while (m_buffer.size() < 3 && fill()) {
        }
        if (m_buffer.startsWith("\xEF\xBB\xBF"))
            m_at = 3;
    }
    // Drop what earlier lines used; positions stay fixed for the rest of this call.
    m_buffer.remove(0, m_at);
    m_at = 0;
    qsizetype searchFrom = 0;
    for (;;) {
        const qsizetype end = lineBreakAt(m_buffer, searchFrom);
        if (end >= 0) {
            // A line feed right after a return belongs to the same break; it may be in the next chunk.
            if (m_buffer.at(end) == '\r' && end + 1 >= m_buffer.size())
                fill();
            const QByteArray bytes = m_buffer.mid(m_at, end - m_at);
            m_at = end + 1;
            if (m_buffer.at(end) == '\r' && m_at < m_buffer.size() && m_buffer.at(m_at) == '\n')
                ++m_at;
            line = decoded(bytes);
            return true;
        }
        searchFrom = m_buffer.size();
        if (!fill()) {
            if (m_buffer.size() - m_at == 0)
                return false;
            line = decoded(m_buffer.mid(m_at));
            m_at = m_buffer.size();
            return true;
        }
    }
}

QStringList ReadImportLines(const QString &path, int &linesRead)
{
    linesRead = 0;
    ImportLineReader reader(path);
    QStringList lines;
    QString line;
    while (reader.readLine(line)) {
        lines << line;
        ++linesRead;
    }
    return lines;
}

}
