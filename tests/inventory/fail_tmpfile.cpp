// Preloaded into a run to stand for a file system that makes no unnamed files: open with
// O_TMPFILE fails with EOPNOTSUPP; every other open is the system's. With
// BRN_KILL_AFTER_CREATING set, the run is killed as soon as it has made a new file whose
// name starts with that text: at that very moment, however busy the machine.
#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>

extern "C" int open(const char *path, int flags, ...)
{
    mode_t mode = 0;
    if ((flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE) {
        va_list arguments;
        va_start(arguments, flags);
        mode = mode_t(va_arg(arguments, int));
        va_end(arguments);
    }
    if ((flags & O_TMPFILE) == O_TMPFILE) {
        errno = EOPNOTSUPP;
        return -1;
    }
    using Open = int (*)(const char *, int, ...);
    static const Open system = reinterpret_cast<Open>(dlsym(RTLD_NEXT, "open"));
    const int fd = system(path, flags, mode);
    const char *killAfter = std::getenv("BRN_KILL_AFTER_CREATING");
    if (fd >= 0 && killAfter && (flags & (O_CREAT | O_EXCL)) == (O_CREAT | O_EXCL)) {
        const char *slash = std::strrchr(path, '/');
        const char *name = slash ? slash + 1 : path;
        if (std::strncmp(name, killAfter, std::strlen(killAfter)) == 0)
            raise(SIGKILL);
    }
    return fd;
}

// The same function under the name that programs built for large files call.
extern "C" int open64(const char *path, int flags, ...) __attribute__((alias("open")));
