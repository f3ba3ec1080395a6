/*
 * Keeps a short list of file identities with what was found out about each, and carries it between
 * sessions as one text setting. useStore fills the list from the store, the remember calls change
 * it in memory through entry and forget, and save writes it back when something changed. Lookups
 * go by the identity as a whole, while replacing and forgetting go by device and inode, so a
 * changed file drops its old entry instead of gaining a second one.
 */
#include "inventory/CheckedFiles.h"
#include "support/SettingsStore.h"

#include <QStringList>
#include <algorithm>
#include <limits>

namespace brn {

namespace {

// An entry is one line of numbers: the file's identity, 1 when sound, then the template's
// identity when the file is complete against it.
QString identityText(const FileIdentity &id)
{
    return QStringLiteral("%1 %2 %3 %4 %5").arg(id.device).arg(id.inode).arg(id.size).arg(id.modifiedNs).arg(id.changedNs);
}

// Needs five readable numbers from position from on; too few, or one that does not parse, gives
// none. A stored line of six numbers thus has no template identity at position 6, while one of
// eleven has it at 6 to 10.
std::optional<FileIdentity> identityFrom(const QStringList &numbers, int from)
{
    if (numbers.size() < from + 5)
        return std::nullopt;
    bool ok[5];
    FileIdentity id{numbers[from].toULongLong(&ok[0]), numbers[from + 1].toULongLong(&ok[1]),
                    numbers[from + 2].toLongLong(&ok[2]), numbers[from + 3].toLongLong(&ok[3]),
                    numbers[from + 4].toLongLong(&ok[4])};
    if (!std::all_of(std::begin(ok), std::end(ok), [](bool b) { return b; }))
        return std::nullopt;
    // Only settled identities are stored: as if seen long after their times.
    id.seenNs = std::numeric_limits<qint64>::max();
    return id;
}

bool sameFile(const FileIdentity &a, const FileIdentity &b)
{
    return a.device == b.device && a.inode == b.inode;
}

}

void CheckedFiles::useStore(SettingsStore *store)
{
    // AppState::checkedFiles() comes here on each access, so an unchanged store must not be read
    // again. m_loaded lets the first call through even with a null store, which m_store already
    // equals then.
    if (m_loaded && store == m_store)
        return;
    m_store = store;
    m_loaded = true;
    m_changed = false;
    // What was learned under the former store is lost here unless save() ran before the switch.
    m_entries.clear();
    if (!store)
        return;
    const QStringList lines = store->get(QString::fromLatin1(SettingKey)).split(u';', Qt::SkipEmptyParts);
    for (const QString &line : lines) {
        const QStringList numbers = line.split(u' ', Qt::SkipEmptyParts);
        const std::optional<FileIdentity> file = identityFrom(numbers, 0);
        // A line that cannot be read is passed over without ending the load. Of two lines for one
        // identity the first wins, which is the more recently learned.
        if (!file || numbers.size() < 6 || find(*file))
            continue;
        m_entries.push_back({*file, numbers[5] == QLatin1String("1"), identityFrom(numbers, 6)});
        if (int(m_entries.size()) == Kept)
            break;
    }
}

const CheckedFiles::Entry *CheckedFiles::find(const FileIdentity &file) const
{
    const auto it = std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry &e) { return e.file == file; });
    return it == m_entries.end() ? nullptr : &*it;
}

CheckedFiles::Entry &CheckedFiles::entry(const FileIdentity &file)
{
    // What was known of an earlier state of the same file no longer holds.
    Entry fresh{file, false, std::nullopt};
    const auto it = std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry &e) { return sameFile(e.file, file); });
    if (it != m_entries.end()) {
        if (it->file == file)
            fresh = *it;
        m_entries.erase(it);
    }
    // The front is the newest place, so a seventeenth entry pushes out the one learned longest
    // ago. The reference returned holds only until the list next changes.
    m_entries.insert(m_entries.begin(), fresh);
    m_changed = true;
    if (int(m_entries.size()) > Kept)
        m_entries.resize(Kept);
    return m_entries.front();
}

void CheckedFiles::forget(const FileIdentity &file)
{
    const auto gone = std::remove_if(m_entries.begin(), m_entries.end(), [&](const Entry &e) { return sameFile(e.file, file); });
    if (gone == m_entries.end())
        return;
    m_entries.erase(gone, m_entries.end());
    m_changed = true;
}

void CheckedFiles::save()
{
    if (!m_store || !m_changed)
        return;
    QStringList lines;
    for (const Entry &e : m_entries) {
        QString line = identityText(e.file) + (e.sound ? QStringLiteral(" 1") : QStringLiteral(" 0"));
        if (e.completeAgainst)
            line += u' ' + identityText(*e.completeAgainst);
        lines << line;
    }
    m_store->set(QString::fromLatin1(SettingKey), lines.join(u';'));
    m_changed = false;
}

bool CheckedFiles::isSound(const std::optional<FileIdentity> &file) const
{
    const Entry *e = file ? find(*file) : nullptr;
    return e && e->sound;
}

void CheckedFiles::rememberSound(const std::optional<FileIdentity> &file)
{
    if (!file)
        return;
    if (!file->settled()) {
        forget(*file);
        return;
    }
    entry(*file).sound = true;
}

std::optional<FileIdentity> CheckedFiles::completeAgainst(const std::optional<FileIdentity> &file) const
{
    const Entry *e = file ? find(*file) : nullptr;
    return e ? e->completeAgainst : std::nullopt;
}

void CheckedFiles::rememberComplete(const std::optional<FileIdentity> &file, const FileIdentity &templateFile)
{
    // An unsettled template leaves the file's entry as it was; an unsettled file, below, loses its
    // entry with the soundness noted in it.
    if (!file || !templateFile.settled())
        return;
    if (!file->settled()) {
        forget(*file);
        return;
    }
    entry(*file).completeAgainst = templateFile;
}

}
