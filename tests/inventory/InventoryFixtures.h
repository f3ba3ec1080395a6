#pragma once
#include "inventory/AppState.h"
#include "support/TestProgramFolder.h"

#include <QString>

// Small helpers the inventory tests share.
namespace fixtures {

QByteArray fileBytes(const QString &path);

// Creates an inventory of kind at path and saves it once; false when either step failed.
bool createSaved(TestProgramFolder &f, brn::InventoryKind kind, const QString &path);

// Adds plots numbered from first to the open working copy in one transaction.
void addPlots(brn::AppState &state, int count, int first = 1);

// One field of the area record of an inventory file, read on a connection of its own.
QVariant storedAreaField(const QString &file, const QString &field);
int storedPlotCount(const QString &file);

// Files of folder other than the given names (leftovers of a failed write).
QStringList otherFiles(const QString &folder, const QStringList &expected);

// Makes a folder refuse new files, also for the superuser; restores it when it goes.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const QString &path);
    ~ReadOnlyFolder();
    bool active() const { return m_active; }

private:
    QString m_path;
    bool m_active = false;
    bool m_immutable = false;
};

}
