// Opens an inventory, edits its site and saves it, killing itself at a chosen moment of
// the save: "before" (the edit is in the working copy, the copy not begun), "during"
// (the first bytes of the copy are written), "named" (a file named after the inventory is
// made beside it: the preloaded library that the test names it to kills the run then), "writing" (the first bytes are written into the inventory file itself)
// or "after" (the copy has replaced the file). "open" only opens it and prints its site;
// "save" saves it and ends (0 when saved): what befalls it comes from a preloaded library.
#include "inventory/AppState.h"
#include "inventory/InventoryAreaMapping.h"
#include "inventory/OpenInventory.h"
#include "inventory/SaveInventory.h"
#include "support/FakeMainWindow.h"
#include "support/PathParts.h"
#include "support/ScriptedDialogs.h"
#include "support/SettingsStore.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <csignal>
#include <cstdio>
#include <sys/inotify.h>
#include <thread>
#include <unistd.h>

using namespace brn;

// Reads inotify events and kills the process at the first event that stop() accepts.
template <typename Stop>
static void killWhen(int fd, Stop stop)
{
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0)
            return;
        for (char *p = buffer; p < buffer + n;) {
            const auto *event = reinterpret_cast<const inotify_event *>(p);
            if (stop(event->mask, event->len ? QByteArray(event->name) : QByteArray()))
                raise(SIGKILL);
            p += sizeof(inotify_event) + event->len;
        }
    }
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: save_crash_child <program folder> <inventory> before|during|named|writing|after|open|save\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QString inventory = QString::fromLocal8Bit(argv[2]);
    const QByteArray mode = argv[3];

    AppState state;
    ScriptedDialogs dialogs;
    SettingsStore settings(folder + QStringLiteral("/settings.ini"));
    FakeMainWindow window(state);
    state.useProgramFolder(folder);
    state.dialogs = &dialogs;
    state.settings = &settings;
    state.mainWindow = &window;
    state.gInventoryType = InventoryKind::PlanarIntercept;
    state.gInventoryFile = inventory;
    if (!OpenInventory(state)) {
        std::fprintf(stderr, "open failed: %s\n", qPrintable(dialogs.lastMessage()));
        return 3;
    }
    if (mode == "open") {
        std::printf("site: %s\n", qPrintable(window.texts[AreaControl::AreaLocation]));
        return 0;
    }
    window.texts[AreaControl::AreaLocation] = QStringLiteral("new content");
    if (mode == "save") {
        if (SaveInventory(state))
            return 0;
        std::fprintf(stderr, "save failed: %s\n", qPrintable(dialogs.lastMessage()));
        return 5;
    }

    if (mode == "before") {
        SaveInventoryArea(state);
        raise(SIGKILL);
    }
    const int fd = inotify_init();
    if (mode == "during") {
        // The copy opens the working copy anew (its connection holds it open already) and
        // reads it in blocks: the first read after that open is inside the copy, while the
        // file itself is not yet touched.
        const QByteArray work = QByteArray(ProgramFolder::WorkDbName);
        inotify_add_watch(fd, folder.toLocal8Bit().constData(), IN_OPEN | IN_ACCESS);
        std::thread([fd, work] {
            bool opened = false;
            killWhen(fd, [&](uint32_t mask, const QByteArray &name) {
                if (name != work)
                    return false;
                if (mask & IN_OPEN)
                    opened = true;
                return opened && (mask & IN_ACCESS);
            });
        }).detach();
    } else if (mode != "named") {
        const QByteArray target = GetFileName(inventory).toLocal8Bit();
        const uint32_t event = mode == "writing" ? IN_MODIFY : IN_MOVED_TO;
        inotify_add_watch(fd, QFileInfo(inventory).absolutePath().toLocal8Bit().constData(), event);
        std::thread([fd, target] {
            killWhen(fd, [&](uint32_t, const QByteArray &name) {
                return name == target;
            });
        }).detach();
    }
    const bool saved = SaveInventory(state);
    // The watcher thread kills from its own events; give it time on a busy machine.
    for (int i = 0; i < 50; ++i)
        usleep(100000);
    std::fprintf(stderr, "the save ran to its end (%d): %s\n", int(saved), qPrintable(dialogs.lastMessage()));
    return 4;
}
