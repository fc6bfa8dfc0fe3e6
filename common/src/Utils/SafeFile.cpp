#include "Utils/SafeFile.h"

#include "Utils/Random.h"
#include "Utils/functions.h"

#include <cerrno>
#include <mutex>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Utils {

namespace {

// The folder part of a path, with its closing '/' ("" for a bare name).
std::string folderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Best effort: the rename reaches the disk with the folder.
void syncFolder(const std::string& folder)
{
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

SafeFile::SafeFile(std::string target) : m_target(std::move(target)) {}

SafeFile::~SafeFile()
{
    discard();
}

void SafeFile::setTarget(std::string target)
{
    discard();
    m_target = std::move(target);
    m_error = 0;
}

bool SafeFile::fail(int error) noexcept
{
    m_error = error;
    return false;
}

bool SafeFile::create()
{
    discard();
    if (m_target.empty() || m_target.back() == '/') return fail(EINVAL);
    const std::string folder = folderOf(m_target);
    Random random;
    // The name is short, so a target's name of the longest length still has a temporary.
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string path = folder + ".tk-";
        random.appendString(path, 12);
        path += ".part";
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0) {
            m_fd = fd;
            m_temporary = std::move(path);
            m_error = 0;
            return true;
        }
        if (errno != EEXIST) return fail(errno);
    }
    return fail(EEXIST);
}

bool SafeFile::reopen(uint64_t& size)
{
    if (m_fd < 0) {
        if (m_temporary.empty()) return fail(ENOENT);
        m_fd = ::open(m_temporary.c_str(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC);
        if (m_fd < 0) return fail(errno);
    }
    struct stat st {};
    if (::fstat(m_fd, &st) != 0) return fail(errno);
    if (!S_ISREG(st.st_mode)) {
        close();
        return fail(EINVAL);
    }
    size = static_cast<uint64_t>(st.st_size);
    return true;
}

namespace {

struct InjectedFault {
    std::mutex mutex;
    std::string folder;
    int error = 0;
};

InjectedFault& injectedFault()
{
    static InjectedFault fault;
    return fault;
}

int injectedErrorFor(const std::string& target)
{
    InjectedFault& f = injectedFault();
    std::lock_guard<std::mutex> lock(f.mutex);
    if (f.error == 0 || f.folder.empty() || target.compare(0, f.folder.size(), f.folder) != 0) return 0;
    const bool inside = f.folder.back() == '/' || (target.size() > f.folder.size() && target[f.folder.size()] == '/');
    return inside ? f.error : 0;
}

std::mutex& syncHookMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::function<void(const std::string&)>& syncHook()
{
    static std::function<void(const std::string&)> fn;
    return fn;
}

void beforeSync(const std::string& target)
{
    std::function<void(const std::string&)> fn;
    {
        std::lock_guard<std::mutex> lock(syncHookMutex());
        fn = syncHook();
    }
    if (fn) fn(target);
}

} // namespace

void SafeFile::setSyncHook(std::function<void(const std::string& target)> fn)
{
    std::lock_guard<std::mutex> lock(syncHookMutex());
    syncHook() = std::move(fn);
}

void SafeFile::failWritesUnder(std::string folder, int error)
{
    InjectedFault& f = injectedFault();
    std::lock_guard<std::mutex> lock(f.mutex);
    f.folder = std::move(folder);
    f.error = f.folder.empty() ? 0 : error;
}

bool SafeFile::write(const void* bytes, size_t count)
{
    if (m_fd < 0) return fail(EBADF);
    if (const int injected = injectedErrorFor(m_target)) return fail(injected);
    const int64_t n = writeFull(m_fd, bytes, count);
    if (n < 0) return fail(static_cast<int>(-n));
    return true;
}

bool SafeFile::truncate()
{
    if (m_fd < 0) return fail(EBADF);
    if (::ftruncate(m_fd, 0) != 0 || ::lseek(m_fd, 0, SEEK_SET) < 0) return fail(errno);
    return true;
}

void SafeFile::close() noexcept
{
    if (m_fd < 0) return;
    ::close(m_fd);
    m_fd = -1;
}

bool SafeFile::commit()
{
    if (m_fd < 0) {
        uint64_t ignored = 0;
        if (!reopen(ignored)) return false;
    }
    beforeSync(m_target);
    if (::fsync(m_fd) != 0) return fail(errno);
    const int closed = ::close(m_fd);
    m_fd = -1;
    if (closed != 0 && errno != EINTR) return fail(errno);
    if (::rename(m_temporary.c_str(), m_target.c_str()) != 0) return fail(errno);
    m_temporary.clear();
    syncFolder(folderOf(m_target));
    m_error = 0;
    return true;
}

void SafeFile::discard() noexcept
{
    close();
    if (!m_temporary.empty()) ::unlink(m_temporary.c_str());
    m_temporary.clear();
}

std::string SafeFile::shortName(std::string_view name, size_t maxBytes)
{
    if (name.size() <= maxBytes) return std::string(name);
    constexpr size_t kMaxExtension = 16;
    size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0 || name.size() - dot > kMaxExtension || name.size() - dot >= maxBytes)
        dot = name.size();
    const std::string_view extension = name.substr(dot);
    size_t cut = maxBytes - extension.size();
    // Not inside a character: back to the byte that starts one.
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
    std::string out(name.substr(0, cut));
    out.append(extension);
    return out;
}

bool SafeFile::writeAll(const std::string& target, std::string_view bytes, unsigned mode, int& error)
{
    SafeFile out(target);
    bool ok = out.create();
    if (ok && ::fchmod(out.fd(), static_cast<mode_t>(mode)) != 0) ok = out.fail(errno);
    ok = ok && out.write(bytes.data(), bytes.size()) && out.commit();
    error = ok ? 0 : out.error();
    return ok;
}

bool SafeFile::appendSynced(const std::string& target, int& fd, std::string_view bytes, unsigned mode, int& error)
{
    struct stat st {};
    const bool opened = fd < 0;
    if (opened) {
        fd = ::open(target.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, static_cast<mode_t>(mode));
        if (fd < 0) {
            error = errno;
            return false;
        }
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            error = EINVAL;
            ::close(fd);
            fd = -1;
            return false;
        }
    } else if (::fstat(fd, &st) != 0) {
        error = errno;
        return false;
    }
    int64_t n = 0;
    if (const int injected = injectedErrorFor(target))
        n = -injected;
    else
        n = writeFull(fd, bytes.data(), bytes.size());
    if (n >= 0) {
        beforeSync(target);
        if (::fdatasync(fd) == 0) {
            // A file this call may have made is in its folder only once the folder is synced.
            if (opened && st.st_size == 0) syncFolder(folderOf(target));
            error = 0;
            return true;
        }
        n = -errno;
    }
    error = static_cast<int>(-n);
    if (::ftruncate(fd, st.st_size) == 0) ::fdatasync(fd);
    return false;
}

bool SafeFile::copy(const std::string& source, const std::string& target, int& error)
{
    // Non-blocking only so that a FIFO in the source's place cannot hold the open.
    int in = ::open(source.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (in < 0) {
        error = errno;
        return false;
    }
    struct stat st {};
    if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = EINVAL;
        ::close(in);
        return false;
    }
    SafeFile out(target);
    bool ok = out.create();
    char buffer[65536];
    while (ok) {
        const int64_t n = readFull(in, buffer, sizeof(buffer));
        if (n < 0) {
            out.fail(static_cast<int>(-n));
            ok = false;
        } else if (n == 0) {
            break;
        } else {
            ok = out.write(buffer, static_cast<size_t>(n));
        }
    }
    ::close(in);
    if (ok) ok = out.commit();
    error = ok ? 0 : out.error();
    return ok;
}

} // namespace Utils
