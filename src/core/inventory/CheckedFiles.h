#pragma once
#include "support/FileIdentity.h"

#include <QString>
#include <optional>
#include <vector>

namespace brn {

class SettingsStore;

// The inventory files this program found sound or complete, or wrote itself, remembered
// by their identity in the settings store so that a later session opening one unchanged
// need not read it through again. A file whose identity changed is simply unknown, and a
// file is remembered only once its identity is settled (FileIdentity::settled): until then
// a later change need not show in it, and the file is checked again each time.
// What a session learns is written when it ends (save()): writing the store flushes it to
// disk, which costs more than an open; a session that never ends well only costs a check.
class CheckedFiles {
public:
    static constexpr int Kept = 16;
    static constexpr const char *SettingKey = "CheckedInventories";

    // Reads what store remembers when it is another store than the one in use; with no
    // store, what is learned lasts for this session only.
    void useStore(SettingsStore *store);

    // Passed the damage check, or written from a working copy (which always passed it).
    bool isSound(const std::optional<FileIdentity> &file) const;
    void rememberSound(const std::optional<FileIdentity> &file);

    // The template the file's structure was found complete against, if any.
    std::optional<FileIdentity> completeAgainst(const std::optional<FileIdentity> &file) const;
    void rememberComplete(const std::optional<FileIdentity> &file, const FileIdentity &templateFile);

    // Writes what this session learned to the store.
    void save();

private:
    struct Entry {
        FileIdentity file;
        bool sound = false;
        std::optional<FileIdentity> completeAgainst;
    };
    const Entry *find(const FileIdentity &file) const;
    Entry &entry(const FileIdentity &file);
    void forget(const FileIdentity &file);

    SettingsStore *m_store = nullptr;
    bool m_loaded = false;
    bool m_changed = false;
    std::vector<Entry> m_entries;   // most recently learned first
};

}
