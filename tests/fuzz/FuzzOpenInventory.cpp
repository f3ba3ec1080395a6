// Fuzzes opening an inventory file: structure check, conversion (and the repairs of a
// version-2 file) and load. The first byte chooses the inventory type (bit 0) and a
// version-2 extension (bit 1); the rest is the file.
#include "FuzzSupport.h"
#include "inventory/OpenInventory.h"
#include "inventory/WorkingCopy.h"
#include "support/TestProgramFolder.h"

#include <QDir>
#include <QFile>
#include <cstddef>
#include <cstdint>

namespace {

struct OpenTarget {
    TestProgramFolder folder;

    OpenTarget() { folder.openLookup(); }

    QDir data() const { return QDir(folder.file(QStringLiteral("Data"))); }

    // Converted copies and backups of earlier inputs go, so every input is opened afresh.
    void clearData()
    {
        QDir dir = data();
        for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden))
            dir.remove(name);
        folder.dialogs.clearShown();
    }
};

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    EnsureFuzzApplication();
    static OpenTarget target;
    const bool photo = data[0] & 1;
    const bool version2 = data[0] & 2;
    const QString extension = photo ? (version2 ? "kps" : "ks3") : (version2 ? "kpi" : "ki3");
    const QString path = target.data().filePath(QStringLiteral("Fuzz.") + extension);
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            qFatal("The fuzz input could not be written");
        file.write(reinterpret_cast<const char *>(data + 1), qint64(size - 1));
    }
    brn::AppState &state = target.folder.state;
    state.gInventoryType = photo ? brn::InventoryKind::PhotoSeries : brn::InventoryKind::PlanarIntercept;
    state.gInventoryFile = path;
    if (brn::OpenInventory(state))
        brn::CloseInventory(state);
    target.clearData();
    return 0;
}
