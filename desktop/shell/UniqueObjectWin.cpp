/*
 * Makes the process the single owner of a name by locking a file in a folder private to the user.
 * The constructor ends in one of three states: no lock file (not usable), lock refused (usable,
 * not owner), or locked with the descriptor in m_fd. That descriptor stays open for the object's
 * life, because closing it gives up the lock.
 */
#include "UniqueObjectWin.h"

#include "Log/Log.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A real folder (no link) of this user with no access for others.
bool isPrivateFolder(const std::string& path)
{
    // lstat looks at a link itself, so a link to a good folder fails too. Mode 0700 passes; 0750
    // has a bit in 077 and doesn't.
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 077) == 0;
}

} // namespace

std::string UniqueObjectWin::lockDir(const std::string& dataDir)
{
    const char* run = std::getenv("XDG_RUNTIME_DIR");
    if (run && run[0] == '/' && isPrivateFolder(run)) return run;
    if (dataDir.empty()) return {};
    const std::string own = dataDir + "/run";
    // An existing entry is no error here; the checks below decide whether it will do.
    if (::mkdir(own.c_str(), 0700) != 0 && errno != EEXIST) {
        LOG_WRN("UniqueObjectWin can't make [%s]: %s", own.c_str(), std::strerror(errno));
        return {};
    }
    struct stat st {};
    // Ours but too open (an older run, a copied home): closed again.
    if (::lstat(own.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 077) != 0)
        ::chmod(own.c_str(), 0700);
    // Checked afresh, since the chmod may have failed or the entry may be no folder at all.
    if (isPrivateFolder(own)) return own;
    LOG_WRN("UniqueObjectWin [%s] is not a private folder of this user", own.c_str());
    return {};
}

UniqueObjectWin::UniqueObjectWin(const std::string& name, const std::string& dataDir) : UniqueObject(name)
{
    const std::string dir = lockDir(dataDir);
    if (dir.empty()) return;
    m_path = dir + "/" + name + ".lock";
    // O_CLOEXEC keeps the descriptor out of programs this process starts, which would otherwise
    // hold the lock after it ends.
    int fd = ::open(m_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        LOG_WRN("UniqueObjectWin can't open [%s]: %s", m_path.c_str(), std::strerror(errno));
        return;
    }
    m_usable = true;
    // LOCK_NB makes a taken lock fail at once instead of waiting for its holder.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return;
    }
    m_fd = fd;
}

UniqueObjectWin::~UniqueObjectWin()
{
    // The file itself stays behind; only the lock on it counts, not its existence.
    if (m_fd >= 0) ::close(m_fd);
}
