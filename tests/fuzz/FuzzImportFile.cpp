// Fuzzes the Standard import: each input is a file that is checked and, when it passes,
// written into an open planar-intercept inventory (every question answered Yes).
#include "FuzzSupport.h"
#include "import/ImportStandardFile.h"
#include "inventory/CreateInventory.h"
#include "support/TestProgramFolder.h"

#include <QDir>
#include <QFile>
#include <cstddef>
#include <cstdint>

namespace {

class NoReport : public brn::ImportErrorReportView {
public:
    void showImportErrorReport(const QString &) override {}
};

struct ImportTarget {
    TestProgramFolder folder;
    NoReport report;
    bool ready = false;

    ImportTarget()
    {
        folder.openLookup();
        folder.state.gInventoryType = brn::InventoryKind::PlanarIntercept;
        folder.state.gInventoryFile = QDir(folder.path()).filePath(QStringLiteral("Data/Fuzz.ki3"));
        ready = brn::CreateNewInventory(folder.state);
        folder.dialogs.setDefaultAnswer(brn::MsgAnswer::Yes);
    }

    // Each input starts from an empty inventory, so runs stay independent and quick.
    void emptyInventory()
    {
        folder.state.gConnInventory.exec(QStringLiteral("DELETE FROM Material3Plus"));
        folder.state.gConnInventory.exec(QStringLiteral("DELETE FROM Plot"));
        folder.state.gRsPlot.requery();
        folder.dialogs.clearShown();
    }
};

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    EnsureFuzzApplication();
    static ImportTarget target;
    if (!target.ready)
        qFatal("The fuzz inventory could not be created");
    const QString path = target.folder.file(QStringLiteral("fuzz.txt"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            qFatal("The fuzz input could not be written");
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    brn::ImportStandardFile(target.folder.state, path, QStringLiteral("Standard"), target.report);
    target.emptyInventory();
    return 0;
}
