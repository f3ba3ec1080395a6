/*
 * Keeps text settings through QSettings, either in the user's native store or in one ini file.
 * Each accessor takes its object from store() and its key from keyPath(); both depend on whether
 * m_iniFile is set and must agree. The objects are made at first use, even by the const readers.
 */
#include "support/SettingsStore.h"

#include <QSettings>

namespace brn {

SettingsStore::SettingsStore() = default;

SettingsStore::SettingsStore(const QString &iniFile) : m_iniFile(iniFile) {}

// Defined here because the header only declares QSettings, and unique_ptr needs the full type to
// delete it.
SettingsStore::~SettingsStore() = default;

QSettings &SettingsStore::store(const QString &application) const
{
    auto make = [&](const QString &app) {
        if (!m_iniFile.isEmpty()) {
            // One file, one group per application, as the registry keeps them apart.
            return std::make_unique<QSettings>(m_iniFile, QSettings::IniFormat);
        }
        return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, app, app);
    };
    if (application == QLatin1String(ApplicationName)) {
        if (!m_main)
            m_main = make(application);
        return *m_main;
    }
    // One slot serves every other application: asking for a different one destroys the object
    // before it, so a returned reference must not be kept.
    if (!m_other || m_otherName != application) {
        m_other = make(application);
        m_otherName = application;
    }
    return *m_other;
}

static QString keyPath(const QString &application, const QString &key, bool privateFile)
{
    // A key "Folder" becomes "General/Folder", or "Brandolin 3/General/Folder" in a private file.
    const QString section = QString::fromLatin1(SettingsStore::Section);
    return privateFile ? application + u'/' + section + u'/' + key : section + u'/' + key;
}

QString SettingsStore::get(const QString &key, const QString &defaultValue, const QString &application) const
{
    return store(application).value(keyPath(application, key, !m_iniFile.isEmpty()), defaultValue).toString();
}

void SettingsStore::set(const QString &key, const QString &value, const QString &application)
{
    QSettings &s = store(application);
    s.setValue(keyPath(application, key, !m_iniFile.isEmpty()), value);
    s.sync();
}

void SettingsStore::remove(const QString &key, const QString &application)
{
    QSettings &s = store(application);
    s.remove(keyPath(application, key, !m_iniFile.isEmpty()));
    s.sync();
}

bool SettingsStore::contains(const QString &key, const QString &application) const
{
    return store(application).contains(keyPath(application, key, !m_iniFile.isEmpty()));
}

}
