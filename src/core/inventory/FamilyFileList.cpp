/*
 * Keeps a CSV list of inventory files, each record holding an extension, a path and a time. An
 * update reads the whole list, decodes and parses it, stamps the record of the given path or
 * appends a new one, and writes everything back in one go. UpdateFileListAt does this work and
 * throws on failure; UpdateFileList runs it on the program's own list with the current time and
 * turns an Error into a message and a false result.
 */
#include "inventory/FamilyFileList.h"
#include "inventory/AppState.h"
#include "support/Error.h"
#include "support/FileOps.h"
#include "support/SettingsStore.h"
#include "support/UserDialogs.h"

#include <QFile>
#include <QLocale>
#include <QStringDecoder>

namespace brn {

namespace {

// One record of the list as read: its fields, and the text it came from so a record that
// is not three fields goes back unchanged.
struct ListRecord {
    QStringList fields;
    QString raw;
};

QString decodeList(const QByteArray &bytes)
{
    // A byte such as E9 standing alone is invalid UTF-8 and sends the whole list to the Latin-1
    // reading, which accepts any byte. The list is written back as UTF-8.
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    // Lists written by older programs are in a single-byte code page.
    return QString::fromLatin1(bytes);
}

// Comma-separated records; a field in double quotes may hold commas, line breaks and
// doubled quotes. Blank lines are skipped.
QList<ListRecord> parseList(const QString &text)
{
    QList<ListRecord> records;
    ListRecord record;
    QString field;
    bool quoted = false;
    // Set by the first character or opening quote of a field. A quote opens quoting only before
    // that, so in ab"c it is kept as plain text.
    bool fieldStarted = false;
    int start = 0;
    auto endField = [&] {
        record.fields << field;
        field.clear();
        fieldStarted = false;
    };
    // Here end is the index of the line break, or the text's length, so raw never includes the
    // break that ended the record.
    auto endRecord = [&](int end) {
        endField();
        record.raw = text.mid(start, end - start);
        // A line of only spaces is dropped, while a line holding just "" also has one empty field
        // but is kept because of its quotes.
        if (!(record.fields.size() == 1 && record.fields.first().trimmed().isEmpty() && !record.raw.contains(u'"')))
            records << record;
        record = ListRecord();
    };
    const int n = text.size();
    for (int i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == u'"') {
                // Inside quotes, "a""b" yields a"b: the pair adds one quote and the second
                // character is skipped.
                if (i + 1 < n && text.at(i + 1) == u'"') {
                    field += u'"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
        } else if (c == u'"' && !fieldStarted) {
            quoted = true;
            fieldStarted = true;
        } else if (c == u',') {
            endField();
        } else if (c == u'\r' || c == u'\n') {
            endRecord(i);
            // CRLF counts as one break; otherwise start would point at the line feed.
            if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n')
                ++i;
            start = i + 1;
        } else {
            field += c;
            fieldStarted = true;
        }
    }
    // Takes in a last record without a line break. A quote that is never closed also ends here,
    // with the rest of the text in its field.
    if (start < n)
        endRecord(n);
    return records;
}

// Doubles inner quotes so that parseList reads back the same value: a"b becomes "a""b".
QString quoteField(const QString &value)
{
    QString escaped = value;
    escaped.replace(u'"', QStringLiteral("\"\""));
    return u'"' + escaped + u'"';
}

QString recordLine(const QString &extension, const QString &path, const QString &when)
{
    return quoteField(extension) + u',' + quoteField(path) + u',' + quoteField(when) + QStringLiteral("\r\n");
}

}

QString FileListExtension(InventoryKind kind)
{
    return kind == InventoryKind::PhotoSeries ? QStringLiteral("ks3") : QStringLiteral("ki3");
}

// The C locale keeps the text the same whatever the user's regional settings: 14:07:09 gives
// "2:07:09 PM", with month and day unpadded.
QString FileListTimestamp(const QDateTime &when)
{
    return QLocale::c().toString(when, QStringLiteral("M/d/yyyy h:mm:ss AP"));
}

void UpdateFileListAt(const QString &listPath, const QString &path, const QString &extension, const QDateTime &when)
{
    const QString stamp = FileListTimestamp(when);
    QString out;
    // The list is the program's own file, which no link may stand in for.
    if (const QString refusal = ownFileRefusal(listPath); !refusal.isEmpty())
        throw Error(ErrorNumber::PermissionDenied, refusal);
    if (QFile::exists(listPath)) {
        QFile in(listPath);
        if (!in.open(QIODevice::ReadOnly))
            throw Error(ErrorNumber::PermissionDenied, QStringLiteral("Cannot read %1: %2").arg(listPath, in.errorString()));
        const QByteArray bytes = in.readAll();
        // readAll returns what it got before an error, so without this check a partly read list
        // would be written back and the remaining records lost.
        if (in.error() != QFile::NoError)
            throw Error(ErrorNumber::PathFileAccess, QStringLiteral("Cannot read %1: %2").arg(listPath, in.errorString()));
        bool found = false;
        for (const ListRecord &record : parseList(decodeList(bytes))) {
            if (record.fields.size() != 3) {
                out += record.raw + QStringLiteral("\r\n");
            } else if (record.fields.at(1).compare(path, Qt::CaseInsensitive) == 0) {
                // The record keeps its place and its extension but takes the caller's spelling of
                // the path. If several records match regardless of case, each is stamped.
                out += recordLine(record.fields.at(0), path, stamp);
                found = true;
            } else {
                // Fields are quoted anew, so a record that was read without quotes goes back with
                // them.
                out += recordLine(record.fields.at(0), record.fields.at(1), record.fields.at(2));
            }
        }
        if (!found)
            out += recordLine(extension, path, stamp);
    } else {
        out = recordLine(extension, path, stamp);
    }
    // A list of recent files, not the user's work: it is replaced whole, but not forced to
    // the disk on every save.
    QString error;
    if (!writeOwnFile(listPath, out.toUtf8(), &error, FlushToDisk::No))
        throw Error(ErrorNumber::PathFileAccess, error);
}

bool UpdateFileList(AppState &state, const QString &path, const QString &extension)
{
    // Only Error is caught; other exceptions reach the caller. Without a dialogs object the
    // failure shows in the return value alone.
    try {
        UpdateFileListAt(state.folder.fileListPath(), path, extension, QDateTime::currentDateTime());
        return true;
    } catch (const Error &e) {
        if (state.dialogs)
            state.dialogs->message(QStringLiteral("Problem saving to BRN list\r%1-%2").arg(e.number()).arg(e.description()),
                                   MsgButtons::Ok, MsgIcon::None, QString::fromLatin1(SettingsStore::ApplicationName));
        return false;
    }
}

}
