/*
 * Creates or tightens the data folder and the store file, and throws std::runtime_error as soon as
 * a system call fails.
 */
#include "DevService/PrivateFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace DevService {

std::string privateFolder(const std::string& dir)
{
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST)
        throw std::runtime_error("cannot create folder " + dir + ": " + std::strerror(errno));
    struct stat st {};
    // When stat succeeds on something that is no folder, errno stays 0 and the message falls back
    // to ENOTDIR.
    errno = 0;
    if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        throw std::runtime_error("cannot use folder " + dir + ": " + std::strerror(errno ? errno : ENOTDIR));
    if (::chmod(dir.c_str(), 0700) != 0)
        throw std::runtime_error("cannot restrict folder " + dir + ": " + std::strerror(errno));
    return dir;
}

std::string privateStore(const std::string& path)
{
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) throw std::runtime_error("cannot open store " + path + ": " + std::strerror(errno));
    // The mode given to open counts only for a new file, so an existing one is tightened here,
    // through the descriptor.
    const int rc = ::fchmod(fd, 0600);
    // Saved because close may overwrite errno.
    const int err = errno;
    ::close(fd);
    if (rc != 0) throw std::runtime_error("cannot restrict store " + path + ": " + std::strerror(err));
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        const std::string side = path + suffix;
        // A side file that does not exist is no failure.
        if (::chmod(side.c_str(), 0600) != 0 && errno != ENOENT)
            throw std::runtime_error("cannot restrict store file " + side + ": " + std::strerror(errno));
    }
    return path;
}

} // namespace DevService
