#pragma once
// Utils::SafeFile: writes a file by way of a temporary in the target's own folder. The temporary
// gets a fresh random name and is created with O_CREAT|O_EXCL|O_NOFOLLOW, so nothing planted in
// the folder (a symbolic link included) is opened or written through; commit() syncs it and
// renames it over the target, which replaces a link planted at the target instead of following
// it, and a reader sees the old file or the whole new one. One thread at a time; failures are
// reported by the result with error() set (an errno value), never thrown.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace Utils {

class SafeFile {
public:
    explicit SafeFile(std::string target = {});
    SafeFile(const SafeFile&) = delete;
    SafeFile& operator=(const SafeFile&) = delete;
    // The temporary is removed unless committed.
    ~SafeFile();

    // A new target; an open or kept temporary is removed first.
    void setTarget(std::string target);
    const std::string& target() const noexcept { return m_target; }
    // The temporary's path; empty when there is none.
    const std::string& temporary() const noexcept { return m_temporary; }
    bool isOpen() const noexcept { return m_fd >= 0; }
    int fd() const noexcept { return m_fd; }
    int error() const noexcept { return m_error; }

    // A new, empty temporary beside the target (one from before is removed).
    bool create();
    // The temporary kept by close() opened again for appending; size is what it holds.
    bool reopen(uint64_t& size);
    bool write(const void* bytes, size_t count);
    // Empties the open temporary.
    bool truncate();
    // Closes the temporary and keeps it for reopen().
    void close() noexcept;
    // Syncs and closes the temporary, then renames it over the target.
    bool commit();
    // Closes and removes the temporary.
    void discard() noexcept;

    // bytes written to target this way with the given mode bits; false with error set.
    static bool writeAll(const std::string& target, std::string_view bytes, unsigned mode, int& error);
    // bytes appended to the regular file target (made with the mode bits when missing, never
    // through a symbolic link) and synced. fd keeps the file open between calls: -1 opens it, and
    // the caller closes it. A write or sync that fails is cut off again, so the file ends where
    // it did; false with error set.
    static bool appendSynced(const std::string& target, int& fd, std::string_view bytes, unsigned mode, int& error);
    // The bytes of the regular file source written to target this way; false with error set.
    static bool copy(const std::string& source, const std::string& target, int& error);
    // A file name of at most maxBytes bytes (255: the longest a Linux folder holds): a longer one
    // loses the end of its stem, cut between UTF-8 characters, and keeps its extension (a last
    // ".xyz" of at most 16 bytes; a longer one counts as stem).
    static std::string shortName(std::string_view name, size_t maxBytes = 255);

    // Tests: every write of a target under folder fails with error, as a full disk's does (error 0
    // or an empty folder ends it). Process-wide.
    static void failWritesUnder(std::string folder, int error);
    // Tests and benchmarks: fn is called with the target before each sync of its file, on the
    // syncing thread (null removes it). Process-wide.
    static void setSyncHook(std::function<void(const std::string& target)> fn);

private:
    bool fail(int error) noexcept;

    std::string m_target;
    std::string m_temporary;
    int m_fd = -1;
    int m_error = 0;
};

} // namespace Utils
