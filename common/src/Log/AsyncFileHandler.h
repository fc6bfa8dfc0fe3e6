#pragma once
// Log::AsyncFileHandler: the asynchronous handler that appends its blocks to the log file.
// Built by Logger::createFileHandler; open() it before adding it to the logger. writeData() and
// reopen() run on the writer thread. A write that stores nothing is retried once; when it fails
// again the block's rest is dropped, reported on standard error, and the count of dropped lines
// is written to the file ahead of the next block that can be written.
#include "Log/AsyncHandler.h"

#include <cstdint>
#include <string>

namespace Log {

class AsyncFileHandler : public AsyncHandler {
public:
    static constexpr uint32_t kDefaultSlowWriteMs = 5000;

    AsyncFileHandler(std::mutex* loggerLock, AsyncThread* thread, const char* path,
                     size_t maxPending = kDefaultMaxPending);
    ~AsyncFileHandler() override;

    // Stores the path and opens the file, emptying it when truncate is set and appending
    // otherwise; a missing file is created with mode 0600. Throws Exception "Can't open log file
    // '<path>'".
    void open(const char* path, bool truncate);

    void writeData(const std::string& text) override;
    void writeNow(const char* data, size_t size) noexcept override;
    // Closes the file and opens it again for appending.
    void reopen() override;

    // A block that takes longer than this to write is reported at panic level.
    void setSlowWriteMs(uint32_t ms) noexcept { m_slowWriteMs = ms; }
    const std::string& path() const noexcept { return m_path; }

private:
    void openFile(bool truncate);
    void closeFile() noexcept;
    // Writes all bytes; returns how many were stored before a write stored nothing twice.
    size_t writeAll(const char* data, size_t size, int& error) noexcept;
    void noteLoss(const char* data, size_t size, int error);

    std::string m_path;
    int m_fd = -1;
    uint32_t m_slowWriteMs = kDefaultSlowWriteMs;
    // Lines lost since the last block that reached the file.
    uint64_t m_lostLines = 0;
};

} // namespace Log
