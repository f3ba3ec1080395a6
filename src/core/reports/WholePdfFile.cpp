/*
 * A PDF is made by the caller's callback under a scratch name, checked from its end back to its
 * objects, and only then delivered, so a failed or cut-short print is caught before the target is
 * touched. An existing target that is no regular file has the bytes written into it; otherwise the
 * scratch file takes the target's place. A failing step stops the rest and hands its reason to the
 * caller.
 */
#include "reports/WholePdfFile.h"
#include "support/FileOps.h"
#include "support/PrivateTempFolder.h"

#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace brn {

namespace {

const QByteArray StartXref = "startxref\n";
const QByteArray EndMark = "%%EOF\n";
constexpr qsizetype XrefEntryLength = 20;   // "0000000123 00000 n \n"

// The number at pdf[at...] up to the end of its line; -1 when there is none. `at` moves
// past the line.
qint64 numberLine(const QByteArray &pdf, qsizetype &at)
{
    // A missing or empty line gives -1 with at left where it was; text that is no number, or a
    // negative one, gives -1 with at already moved on.
    const qsizetype end = pdf.indexOf('\n', at);
    if (end < 0 || end == at)
        return -1;
    bool ok = false;
    const qint64 number = pdf.mid(at, end - at).toLongLong(&ok);
    at = end + 1;
    return ok && number >= 0 ? number : -1;
}

// Below this much room a file cut short is put down to a full disk.
constexpr qint64 FullDiskRoom = 1 << 20;

QString cutShort(const QString &path)
{
    const QStorageInfo disk(QFileInfo(path).absolutePath());
    // Room is looked up after the failure, so the reason is only a likely one: 300 KB free reads
    // as a full disk, 5 MB as a file cut short.
    const bool full = disk.isValid() && disk.bytesAvailable() < FullDiskRoom;
    return QStringLiteral("Cannot write its temporary copy %1: %2")
        .arg(path, full ? QStringLiteral("the disk is full") : QStringLiteral("the file was cut short"));
}

// Writes the whole scratch file into file, a device or pipe that nothing can take the
// place of; a pipe no one reads is refused rather than waited on.
bool writeInto(const QString &file, const QString &scratch, QString *error)
{
    QFile in(scratch);
    if (!in.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("Cannot read %1: %2").arg(scratch, in.errorString());
        return false;
    }
    const QByteArray content = in.readAll();
    // O_NONBLOCK makes opening a pipe without a reader fail at once; O_NOCTTY keeps a terminal
    // from becoming the process's controlling one.
    const int fd = ::open(QFile::encodeName(file).constData(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    int cause = fd < 0 ? errno : 0;
    for (qsizetype done = 0; fd >= 0 && cause == 0 && done < content.size();) {
        const ssize_t n = ::write(fd, content.constData() + done, size_t(content.size() - done));
        if (n > 0)
            done += n;
        else if (n < 0 && errno != EINTR)
            cause = errno;
    }
    // Closing can report a write error held back until then; an earlier cause is kept.
    if (fd >= 0 && ::close(fd) != 0 && cause == 0)
        cause = errno;
    if (cause != 0 && error)
        *error = systemWriteFailure(file, cause);
    return cause == 0;
}

}

bool PdfFileIsWhole(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray pdf = file.readAll();
    if (!pdf.startsWith("%PDF-") || !pdf.endsWith(EndMark))
        return false;
    qsizetype at = pdf.lastIndexOf(StartXref);
    if (at < 0)
        return false;
    at += StartXref.size();
    const qint64 xref = numberLine(pdf, at);
    // The offset's line must end exactly where the end mark begins.
    if (xref < 0 || at != pdf.size() - EndMark.size() || xref >= pdf.size())
        return false;
    at = qsizetype(xref);
    if (!pdf.mid(at, 7).startsWith("xref\n0 "))
        return false;
    at += 7;
    const qint64 count = numberLine(pdf, at);
    if (count < 1 || at + count * XrefEntryLength > pdf.size())
        return false;
    // Object 0 heads the list of free entries and has no body to look for.
    for (qint64 object = 1; object < count; ++object) {
        const QByteArray entry = pdf.mid(at + object * XrefEntryLength, XrefEntryLength);
        if (entry.at(17) != 'n')
            continue;
        bool ok = false;
        // If the entry of object 12 starts with 0000000345, the bytes at 345 must read "12 0 obj",
        // and 345 must lie before the table.
        const qint64 offset = entry.left(10).toLongLong(&ok);
        const QByteArray starts = QByteArray::number(object) + " 0 obj";
        if (!ok || offset < 0 || offset >= xref || pdf.mid(offset, starts.size()) != starts)
            return false;
    }
    return pdf.mid(at + count * XrefEntryLength).startsWith("trailer\n");
}

bool WriteWholePdfFile(const QString &target, const std::function<bool(const QString &scratch, QString *cause)> &write,
                       QString *error)
{
    const PrivateTempFolder folder;
    if (!folder.isValid()) {
        if (error)
            *error = folder.errorString();
        return false;
    }
    const QString scratch = folder.filePath(QStringLiteral("print.pdf"));
    QString cause;
    if (!write(scratch, &cause)) {
        if (error)
            *error = cause;
        return false;
    }
    if (!PdfFileIsWhole(scratch)) {
        if (error)
            *error = cutShort(scratch);
        return false;
    }
    const QFileInfo file(finalLinkTarget(target));
    // Replacing a pipe or device would leave a plain file under its name. A directory also comes
    // this way and fails to open for writing.
    if (file.exists() && !file.isFile())
        return writeInto(file.filePath(), scratch, error);
    return replaceFileAtomically(scratch, target, error);
}

}
