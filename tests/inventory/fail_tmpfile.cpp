// Preloaded into a run to stand for a file system that makes no unnamed files: open with
// O_TMPFILE fails with EOPNOTSUPP; every other open is the system's. With
// BRN_KILL_AFTER_CREATING set, the run is killed as soon as it has made a new file whose
// name starts with that text: at that very moment, however busy the machine. With
// BRN_KILL_WRITING_INTO set, the run is killed at its first write into a file of that
// name, before the bytes reach it.
#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

const char *baseName(const char *path)
{
    const char *slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}

// Descriptors opened on the file BRN_KILL_WRITING_INTO names: noted at the open, as
// /proc may not be there to ask.
bool watched[65536];

bool watchedIndex(int fd) { return fd >= 0 && fd < int(sizeof watched); }

// Kills the run when fd is open on that file.
void killBeforeWritingInto(int fd)
{
    if (watchedIndex(fd) && watched[fd])
        raise(SIGKILL);
}

template <class F>
F systemFunction(const char *name)
{
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

}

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
    static const auto system = systemFunction<int (*)(const char *, int, ...)>("open");
    const int fd = system(path, flags, mode);
    const char *writingInto = std::getenv("BRN_KILL_WRITING_INTO");
    if (watchedIndex(fd))
        watched[fd] = writingInto && *writingInto && std::strcmp(baseName(path), writingInto) == 0;
    const char *killAfter = std::getenv("BRN_KILL_AFTER_CREATING");
    if (fd >= 0 && killAfter && (flags & (O_CREAT | O_EXCL)) == (O_CREAT | O_EXCL)) {
        if (std::strncmp(baseName(path), killAfter, std::strlen(killAfter)) == 0)
            raise(SIGKILL);
    }
    return fd;
}

// The same function under the name that programs built for large files call.
extern "C" int open64(const char *path, int flags, ...) __attribute__((alias("open")));

extern "C" ssize_t write(int fd, const void *bytes, size_t count)
{
    static const auto system = systemFunction<ssize_t (*)(int, const void *, size_t)>("write");
    killBeforeWritingInto(fd);
    return system(fd, bytes, count);
}

extern "C" ssize_t pwrite(int fd, const void *bytes, size_t count, off_t offset)
{
    static const auto system = systemFunction<ssize_t (*)(int, const void *, size_t, off_t)>("pwrite");
    killBeforeWritingInto(fd);
    return system(fd, bytes, count, offset);
}

extern "C" ssize_t pwrite64(int fd, const void *bytes, size_t count, off64_t offset)
{
    static const auto system = systemFunction<ssize_t (*)(int, const void *, size_t, off64_t)>("pwrite64");
    killBeforeWritingInto(fd);
    return system(fd, bytes, count, offset);
}

extern "C" int close(int fd)
{
    static const auto system = systemFunction<int (*)(int)>("close");
    if (watchedIndex(fd))
        watched[fd] = false;
    return system(fd);
}
