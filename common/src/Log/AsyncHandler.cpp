/*
 * Buffers formatted lines between the logging threads and the writer thread. write() appends to
 * m_pending and queues the handler if it is idle; takePending() moves the text to m_writing under
 * the logger lock, and writeTaken() does the slow output without it.
 */
#include "Log/AsyncHandler.h"

#include "Log/AsyncThread.h"
#include "Log/Levels.h"
#include "Log/formatLine.h"
#include "Utils/Format.h"

#include <new>

namespace Log {

namespace {
// A block buffer larger than this is given back after it was written.
constexpr size_t kKeepCapacity = size_t(4) << 20;
}

AsyncHandler::AsyncHandler(std::string name, std::mutex* loggerLock, AsyncThread* thread, size_t maxPending)
    : Handler(std::move(name)), m_loggerLock(loggerLock), m_thread(thread), m_maxPending(maxPending)
{}

void AsyncHandler::queue()
{
    if (m_idle) {
        m_idle = false;
        m_thread->enqueue(this);
    }
}

void AsyncHandler::write(uint32_t level, const char* file, int line, Utils::StrSlice text)
{
    // The cap is checked before formatting, so the last accepted line may take the text past it.
    if (m_pending.size() >= m_maxPending) {
        ++m_dropped;
        return;
    }
    try {
        // The standard line, whatever format() a derived handler gives others.
        formatLine(m_pending, level, file, line, text);
    } catch (const std::bad_alloc&) {
        // The handler is still queued, so the note about dropped lines gets written even if no
        // text is pending.
        ++m_dropped;
    }
    queue();
    if (level & (PNC | FLT | WRN)) m_thread->urge();
}

void AsyncHandler::flush()
{
    m_reopen = true;
    queue();
    m_thread->urge();
}

void AsyncHandler::writePendingOnCrash() noexcept
{
    writeNow(m_pending.data(), m_pending.size());
    m_pending.clear();
}

bool AsyncHandler::takePending()
{
    // m_writing is empty here, so the swap also gives its kept capacity back to m_pending.
    m_writing.swap(m_pending);
    if (m_dropped) {
        std::string note;
        Utils::appendFormat(note, "Log writer fell behind, %llu lines dropped",
                            static_cast<unsigned long long>(m_dropped));
        formatLine(m_writing, PNC, __FILE__, __LINE__, note);
        m_dropped = 0;
    }
    // Set under the same lock as the swap: a line that comes later queues the handler again.
    m_idle = true;
    bool reopen = m_reopen;
    m_reopen = false;
    return reopen;
}

void AsyncHandler::writeTaken(bool reopenAsked)
{
    // Runs on exceptions as well; a block left behind would be swapped back into m_pending and
    // written again.
    struct Clear {
        std::string& s;
        ~Clear()
        {
            if (s.capacity() > kKeepCapacity)
                std::string().swap(s);
            else
                s.clear();
        }
    } clear{m_writing};
    if (!m_writing.empty()) writeData(m_writing);
    if (reopenAsked) reopen();
}

} // namespace Log
