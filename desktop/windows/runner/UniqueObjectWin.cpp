#include "UniqueObjectWin.h"

#include "Log/Log.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

std::string UniqueObjectWin::lockDir(const std::string& dataDir)
{
    const char* run = std::getenv("XDG_RUNTIME_DIR");
    if (run && run[0] == '/') return run;
    return dataDir;
}

UniqueObjectWin::UniqueObjectWin(const std::string& name, const std::string& dataDir)
    : UniqueObject(name), m_path(lockDir(dataDir) + "/" + name + ".lock")
{
    int fd = ::open(m_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        LOG_WRN("UniqueObjectWin can't open [%s]: %s", m_path.c_str(), std::strerror(errno));
        return;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return;
    }
    m_fd = fd;
}

UniqueObjectWin::~UniqueObjectWin()
{
    if (m_fd >= 0) ::close(m_fd);
}
