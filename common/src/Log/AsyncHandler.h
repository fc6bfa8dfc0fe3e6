#pragma once
// Log::AsyncHandler: collects formatted lines in memory (under the logger lock) and lets the
// writer thread (Log::AsyncThread) write them out in blocks, so logging threads never wait for I/O.
// The pending text is capped: past the cap, lines are counted and dropped, and one line telling how
// many were dropped follows the next block.
#include "Log/Handler.h"

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>

namespace Log {

class AsyncThread;

class AsyncHandler : public Handler {
public:
    static constexpr size_t kDefaultMaxPending = size_t(64) << 20;

    // loggerLock: the lock of the logger the handler is added to, held around write() and flush().
    AsyncHandler(std::string name, std::mutex* loggerLock, AsyncThread* thread, size_t maxPending = kDefaultMaxPending);

    void write(uint32_t level, const char* file, int line, Utils::StrSlice text) override;
    void flush() override;
    // The pending text through writeNow(), then forgotten.
    void writePendingOnCrash() noexcept override;

    // Writes a block of finished lines to the destination; writer thread, no lock held.
    virtual void writeData(const std::string& text) = 0;
    // Closes and reopens the destination; writer thread, no lock held.
    virtual void reopen() = 0;
    // Writes bytes to the destination at once with plain system calls, allocating nothing; any
    // thread, for a crash signal's handler. Nothing by default.
    virtual void writeNow(const char* data, size_t size) noexcept
    {
        (void)data;
        (void)size;
    }

    // Writer thread, logger lock held: moves the pending text aside, marks the handler idle and
    // returns (and clears) the reopen request.
    bool takePending();
    // Writer thread, no lock held: writes what takePending() moved aside, then reopens if asked.
    void writeTaken(bool reopen);

    size_t maxPending() const noexcept { return m_maxPending; }
    std::mutex* loggerLock() const noexcept { return m_loggerLock; }

private:
    void queue();

    std::mutex* m_loggerLock;
    AsyncThread* m_thread;
    std::string m_pending;
    bool m_idle = true;
    bool m_reopen = false;
    size_t m_maxPending;
    uint64_t m_dropped = 0;
    // The block being written; only the writer thread touches it.
    std::string m_writing;
};

} // namespace Log
