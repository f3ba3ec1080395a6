// Preloaded into a run to kill it (BRN_SIGNAL_BEFORE_RENAME=KILL) or stop it (STOP) just
// before it renames a file to the name in BRN_SIGNAL_BEFORE_RENAME_TO, the first time
// only: a save caught between writing its copy and putting it in the file's place. A
// stopped run goes on (SIGCONT) with the system's rename.
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>

extern "C" int rename(const char *from, const char *to)
{
    using Rename = int (*)(const char *, const char *);
    static const Rename system = reinterpret_cast<Rename>(dlsym(RTLD_NEXT, "rename"));
    static bool signalled = false;
    const char *const name = std::getenv("BRN_SIGNAL_BEFORE_RENAME_TO");
    const char *const how = std::getenv("BRN_SIGNAL_BEFORE_RENAME");
    const char *const slash = std::strrchr(to, '/');
    if (!signalled && name && how && std::strcmp(slash ? slash + 1 : to, name) == 0) {
        signalled = true;
        raise(std::strcmp(how, "STOP") == 0 ? SIGSTOP : SIGKILL);
    }
    return system(from, to);
}
