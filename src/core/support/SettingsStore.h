#pragma once
#include <QString>
#include <memory>

class QSettings;

namespace brn {

// The per-user settings store: application "Brandolin 3", section "General".
// Tests give it an ini file of their own.
class SettingsStore {
public:
    static constexpr const char *ApplicationName = "Brandolin 3";
    static constexpr const char *OlderApplicationName = "Cindervale";
    static constexpr const char *Section = "General";

    SettingsStore();                                  // the user's store
    explicit SettingsStore(const QString &iniFile);   // a private file (tests)
    ~SettingsStore();

    QString get(const QString &key, const QString &defaultValue = QString(),
                const QString &application = QString(ApplicationName)) const;
    void set(const QString &key, const QString &value, const QString &application = QString(ApplicationName));
    void remove(const QString &key, const QString &application = QString(ApplicationName));
    bool contains(const QString &key, const QString &application = QString(ApplicationName)) const;

private:
    QSettings &store(const QString &application) const;
    QString m_iniFile;
    mutable std::unique_ptr<QSettings> m_main;
    mutable std::unique_ptr<QSettings> m_other;
    mutable QString m_otherName;
};

}
