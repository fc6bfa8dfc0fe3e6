/*
 * Gives sequential reads of a file that may still be downloading. read() calls prepare() itself,
 * so the first read can block for the download; close() releases only the handle, and the next
 * read starts again at byte 0. Failure is final: m_failed makes later calls return at once without
 * another wait.
 */
#include "FileDragStream.h"

#include "Log/Log.h"
#include "TKD/DLTasks.h"

#include <QEventLoop>
#include <QTimer>

FileDragStream::FileDragStream(std::string path, uint32_t taskId) : m_path(std::move(path)), m_taskId(taskId)
{
    LOG_MA1("FileDragStream[%p]::FileDragStream()", static_cast<void*>(this));
}

FileDragStream::~FileDragStream()
{
    LOG_MA1("FileDragStream[%p]::~FileDragStream()", static_cast<void*>(this));
    close();
    if (m_taskId) TKD::DLTasks::remove(m_taskId);
}

bool FileDragStream::waitForDownload()
{
    if (!m_taskId) return true;
    LOG_EVT("Wait for DL task %u ...", m_taskId);
    const auto deadline = std::chrono::steady_clock::now() + waitLimit;
    int32_t state = TKD::DLTasks::state(m_taskId);
    // The deadline is tested between polls, so the wait can exceed waitLimit by about one
    // pollInterval.
    while (state == 0 && std::chrono::steady_clock::now() < deadline) {
        // Main-thread tasks, the download's end among them, run meanwhile.
        QEventLoop loop;
        QTimer::singleShot(pollInterval, &loop, &QEventLoop::quit);
        loop.exec();
        state = TKD::DLTasks::state(m_taskId);
    }
    // A state of 0 here means the time ran out.
    if (state <= 0) {
        LOG_FLT("DL task %u failed", m_taskId);
        return false;
    }
    LOG_EVT("DL task %u ready", m_taskId);
    return true;
}

bool FileDragStream::prepare()
{
    if (m_file) return true;
    if (m_failed) return false;
    // The download is waited for once; a file closed after it opens again at once.
    if (!m_downloaded && !waitForDownload()) {
        m_failed = true;
        return false;
    }
    m_downloaded = true;
    m_file = std::fopen(m_path.c_str(), "rb");
    if (!m_file) {
        LOG_FLT("Fail open drag file [%s]", m_path.c_str());
        m_failed = true;
        return false;
    }
    std::fseek(m_file, 0, SEEK_END);
    const long end = std::ftell(m_file);
    m_size = end > 0 ? uint64_t(end) : 0;
    // Measuring left the position at the end; without going back the first read would return 0.
    std::fseek(m_file, 0, SEEK_SET);
    return true;
}

int64_t FileDragStream::read(char* buffer, size_t count)
{
    if (!prepare()) return -1;
    const size_t got = std::fread(buffer, 1, count, m_file);
    // Bytes that came in before an error are still handed over; a result of 0 means the end of the
    // file.
    if (got == 0 && std::ferror(m_file)) return -1;
    return int64_t(got);
}

void FileDragStream::close()
{
    if (!m_file) return;
    std::fclose(m_file);
    m_file = nullptr;
}
