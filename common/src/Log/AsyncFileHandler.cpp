/*
 * Appends blocks of log lines to a file descriptor and counts the lines that could not be stored.
 * writeData() first tries to store a note about earlier losses, then the block; both go through
 * writeAll(), and what is left of the block goes to noteLoss(). writeNow() uses the same write
 * loop but keeps no count.
 */
#include "Log/AsyncFileHandler.h"

#include "Exception.h"
#include "Log/Log.h"
#include "Log/formatLine.h"
#include "Utils/Clock.h"
#include "Utils/Format.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace Log {

AsyncFileHandler::AsyncFileHandler(std::mutex* loggerLock, AsyncThread* thread, const char* path, size_t maxPending)
    : AsyncHandler(std::string("AFILE: ") + (path ? path : ""), loggerLock, thread, maxPending),
      m_path(path ? path : "")
{}

AsyncFileHandler::~AsyncFileHandler()
{
    closeFile();
}

void AsyncFileHandler::closeFile() noexcept
{
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
}

void AsyncFileHandler::open(const char* path, bool truncate)
{
    m_path = path ? path : "";
    openFile(truncate);
}

void AsyncFileHandler::reopen()
{
    openFile(false);
}

void AsyncFileHandler::openFile(bool truncate)
{
    // The old file is closed first, so when opening fails no file is open, and later blocks count
    // as lost until an open succeeds.
    closeFile();
    // Other processes may read, rename or delete the file while it is open. Lines name users and
    // numbers: a file created here (also after a rotation) is the user's alone.
    int flags = O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | (truncate ? O_TRUNC : 0);
    int fd = m_path.empty() ? -1 : ::open(m_path.c_str(), flags, 0600);
    if (fd < 0) throwExceptionf("Can't open log file '%s'", m_path.c_str());
    m_fd = fd;
}

size_t AsyncFileHandler::writeAll(const char* data, size_t size, int& error) noexcept
{
    size_t done = 0;
    bool retried = false;
    error = 0;
    // A short write just moves on: if 60 of 100 bytes are stored, the next call starts at offset
    // 60. Progress also restores the one retry, so only two fruitless tries in a row end the loop.
    while (done < size) {
        ssize_t n = m_fd >= 0 ? ::write(m_fd, data + done, size - done) : -1;
        if (n > 0) {
            done += static_cast<size_t>(n);
            retried = false;
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        // Zero here means write() stored nothing yet reported no error; noteLoss() has its own
        // words for that.
        error = n < 0 ? (m_fd >= 0 ? errno : EBADF) : 0;
        if (retried) break;
        retried = true;
    }
    return done;
}

void AsyncFileHandler::writeNow(const char* data, size_t size) noexcept
{
    int error = 0;
    (void)writeAll(data, size, error);
}

void AsyncFileHandler::noteLoss(const char* data, size_t size, int error)
{
    uint64_t lines = static_cast<uint64_t>(std::count(data, data + size, '\n'));
    // A last line without a newline counts too: "b\nc" and "b\nc\n" both give 2.
    if (size && data[size - 1] != '\n') ++lines;
    // The count is zero only at the start of a run of losses, so standard error gets one message
    // per run, not one per block.
    if (m_lostLines == 0)
        std::fprintf(stderr, "Failed write logs to '%s': %s; dropping lines until it works again\n", m_path.c_str(),
                     error ? std::strerror(error) : "nothing written");
    m_lostLines += lines;
}

void AsyncFileHandler::writeData(const std::string& text)
{
    uint64_t started = Utils::monotonicMs();
    int error = 0;
    if (m_lostLines) {
        std::string note;
        Utils::appendFormat(note, "Log file write failed, %llu lines dropped",
                            static_cast<unsigned long long>(m_lostLines));
        std::string line;
        formatLine(line, PNC, __FILE__, __LINE__, note);
        // The count is cleared only when the whole note is stored. Otherwise the new block is
        // dropped untried and its lines join the count, so no block gets into the file ahead of
        // the note.
        if (writeAll(line.data(), line.size(), error) == line.size()) {
            m_lostLines = 0;
        } else {
            noteLoss(text.data(), text.size(), error);
            return;
        }
    }
    size_t done = writeAll(text.data(), text.size(), error);
    if (done < text.size()) noteLoss(text.data() + done, text.size() - done, error);
    uint64_t elapsed = Utils::monotonicMs() - started;
    // The time includes writing the loss note. The limit itself is still accepted: at the default,
    // 5000 ms is not reported but 5001 ms is.
    if (elapsed > m_slowWriteMs)
        LOG_PNC("Write %u bytes in %u msec to log file", static_cast<unsigned>(text.size()),
                static_cast<unsigned>(elapsed));
}

} // namespace Log
