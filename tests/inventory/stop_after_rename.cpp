// Preloaded into a run to stop it (SIGSTOP) just after it renamed a file to the name in
// BRN_STOP_AFTER_RENAME_TO, the first time only, so that a test can act in that instant
// and then let it go on (SIGCONT). Every rename is the system's.
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>

extern "C" int rename(const char *from, const char *to)
{
    using Rename = int (*)(const char *, const char *);
    static const Rename system = reinterpret_cast<Rename>(dlsym(RTLD_NEXT, "rename"));
    static bool stopped = false;
    const int result = system(from, to);
    const int cause = errno;
    const char *const name = std::getenv("BRN_STOP_AFTER_RENAME_TO");
    const char *const slash = std::strrchr(to, '/');
    if (result == 0 && !stopped && name && std::strcmp(slash ? slash + 1 : to, name) == 0) {
        stopped = true;
        raise(SIGSTOP);
    }
    errno = cause;
    return result;
}
