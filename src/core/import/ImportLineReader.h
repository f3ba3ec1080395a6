#pragma once
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

namespace brn {

// Reads the lines of an import file one at a time, whatever their length. A line ends at
// a line feed, a carriage return, or a carriage return and line feed, as editors on any
// system write them. A break at the very end adds no line. Text is UTF-8, or Windows-1252 when
// a line is not valid UTF-8 (Latin-1 but for the punctuation in 0x80-0x9F); a leading
// byte-order mark is dropped.
class ImportLineReader {
public:
    // Throws brn::Error when the file cannot be opened for reading.
    explicit ImportLineReader(const QString &path);

    // False at the end of the file; throws brn::Error on a read failure.
    bool readLine(QString &line);

private:
    bool fill();

    QFile m_file;
    QByteArray m_buffer;
    qsizetype m_at = 0;
    bool m_atEnd = false;
    bool m_first = true;
};

// Every line of an import file, read once, as ImportLineReader splits them. Throws
// brn::Error when the file cannot be opened or read; linesRead then counts the lines that
// were read whole before the failure.
QStringList ReadImportLines(const QString &path, int &linesRead);

}
