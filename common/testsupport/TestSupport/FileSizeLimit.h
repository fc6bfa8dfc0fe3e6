#pragma once
// TestSupport::FileSizeLimit: the process may write files only up to `bytes` for the life of the
// object (RLIMIT_FSIZE, with SIGXFSZ ignored so a write past it fails with EFBIG), then the limit
// and the signal's handler are as they were. A full disk under one store, without a small
// filesystem.
#include <sys/resource.h>

#include <csignal>

namespace TestSupport {

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        m_ok = ::getrlimit(RLIMIT_FSIZE, &m_before) == 0;
        m_previous = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = m_before;
        limited.rlim_cur = bytes;
        m_ok = m_ok && ::setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_before);
        std::signal(SIGXFSZ, m_previous);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    // False when the limit could not be set (the test cannot show a full disk).
    bool ok() const { return m_ok; }

private:
    rlimit m_before{};
    void (*m_previous)(int) = SIG_DFL;
    bool m_ok = false;
};

} // namespace TestSupport
