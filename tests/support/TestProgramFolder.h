#pragma once
#include "inventory/AppState.h"
#include "support/ScriptedDialogs.h"
#include "support/SettingsStore.h"

#include <QTemporaryDir>
#include <memory>

class FakeMainWindow;

// A private program folder with copies of the built databases, and an AppState wired to
// it with scripted dialogs, a private settings file and a fake main window.
class TestProgramFolder {
public:
    TestProgramFolder();
    ~TestProgramFolder();

    QString path() const { return m_dir.path(); }
    QString file(const QString &name) const;
    // Copies a built file (template, lookup, photo database, example) into the folder.
    static QString builtFile(const QString &name);

    brn::AppState state;
    brn::ScriptedDialogs dialogs;
    std::unique_ptr<brn::SettingsStore> settings;
    std::unique_ptr<FakeMainWindow> window;

    // Opens gConnLookup, gRsSpecies and gRsAgeClass as the main window's load does.
    void openLookup();

private:
    QTemporaryDir m_dir;
};
