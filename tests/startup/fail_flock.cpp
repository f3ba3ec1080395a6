// Preloaded into a run to stand for a file system that keeps no locks (some network
// mounts): flock on a file named instance.lock fails with ENOLCK; every other flock is
// the system's. Built with BRN_FAIL_ON_FOLDERS it stands for a file system that keeps no
// locks on folders only: flock on any folder fails with ENOLCK instead.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

static bool refused(int fd)
{
#ifdef BRN_FAIL_ON_FOLDERS
    struct stat info;
    return fstat(fd, &info) == 0 && S_ISDIR(info.st_mode);
#else
    char link[64];
    char target[4096];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(link, target, sizeof target - 1);
    const char *const name = "/instance.lock";
    const size_t nameLength = std::strlen(name);
    return n >= ssize_t(nameLength) && std::memcmp(target + n - nameLength, name, nameLength) == 0;
#endif
}

extern "C" int flock(int fd, int operation)
{
    if (refused(fd)) {
        errno = ENOLCK;
        return -1;
    }
    using Flock = int (*)(int, int);
    static const Flock system = reinterpret_cast<Flock>(dlsym(RTLD_NEXT, "flock"));
    return system(fd, operation);
}
