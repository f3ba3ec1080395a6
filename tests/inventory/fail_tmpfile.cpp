// Preloaded into a run to stand for a file system that makes no unnamed files: open with
// O_TMPFILE fails with EOPNOTSUPP; every other open is the system's.
#include <cerrno>
#include <cstdarg>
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
    return system(path, flags, mode);
}

// The same function under the name that programs built for large files call.
extern "C" int open64(const char *path, int flags, ...) __attribute__((alias("open")));
