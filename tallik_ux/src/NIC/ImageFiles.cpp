#include "NIC/ImageFiles.h"

#include "Log/Log.h"
#include "Utils/functions.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

namespace NIC::ImageFiles {

bool read(const std::string& path, Utils::Buffer& out)
{
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        LOG_FLT("Fail open file [%s]: %i", path.c_str(), errno);
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || st.st_size <= 0 || st.st_size > 0x7FFF0000) {
        LOG_FLT("Fail get file [%s] size: %i", path.c_str(), errno);
        ::close(fd);
        return false;
    }
    const auto size = static_cast<uint32_t>(st.st_size);
    out.resize(size);
    const int64_t got = Utils::readFull(fd, out.data(), size);
    const int err = errno;
    ::close(fd);
    if (got != static_cast<int64_t>(size)) {
        LOG_FLT("Fail read file [%s]: %i", path.c_str(), got < 0 ? static_cast<int>(-got) : err);
        out.resize(0);
        return false;
    }
    return true;
}

bool write(const std::string& path, const uint8_t* bytes, size_t size)
{
    const std::string temp = path + ".tmp";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        LOG_FLT("Fail open file [%s]: %i", temp.c_str(), errno);
        return false;
    }
    const int64_t put = Utils::writeFull(fd, bytes, size);
    const bool ok = put == static_cast<int64_t>(size);
    if (!ok) LOG_FLT("Fail write data to file [%s]: %i", temp.c_str(), put < 0 ? static_cast<int>(-put) : errno);
    if (::close(fd) != 0 && ok) {
        LOG_FLT("Fail write data to file [%s]: %i", temp.c_str(), errno);
        ::unlink(temp.c_str());
        return false;
    }
    if (!ok || ::rename(temp.c_str(), path.c_str()) != 0) {
        if (ok) LOG_FLT("Fail write data to file [%s]: %i", path.c_str(), errno);
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

void refreshTimes(const std::string& meta, const std::string& data)
{
    struct stat st {};
    if (::stat(meta.c_str(), &st) != 0) return;
    if (st.st_mtime + 86400 >= std::time(nullptr)) return;
    ::utimensat(AT_FDCWD, data.c_str(), nullptr, 0);
    ::utimensat(AT_FDCWD, meta.c_str(), nullptr, 0);
}

} // namespace NIC::ImageFiles
