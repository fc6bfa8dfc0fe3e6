#include "ASIO/FileWriter.h"

#include "Log/Logger.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <unistd.h>

namespace ASIO {

FileWriter::FileWriter(int fd) : m_fd(fd) {}

FileWriter::~FileWriter()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
        m_queue.clear(); // blocks not begun are dropped
    }
    m_wake.notify_all();
    m_closeWake.notify_all();
    if (m_thread.joinable()) m_thread.join();
    if (m_closer.joinable()) m_closer.join(); // it closes every descriptor handed over first
}

void FileWriter::closeLater(int fd)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_toClose.push_back(fd);
        if (!m_closer.joinable()) m_closer = std::thread([this] { runCloser(); });
    }
    m_closeWake.notify_one();
}

void FileWriter::runCloser()
{
    Log::Logger::setThreadName("FILE_CLOSE");
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_closeWake.wait(lock, [this] { return m_stop || !m_toClose.empty(); });
        if (m_toClose.empty()) return; // stopped
        int fd = m_toClose.back();
        m_toClose.pop_back();
        m_closing = true;
        lock.unlock();
        ::close(fd);
        lock.lock();
        m_closing = false;
        m_done.notify_all();
    }
}

bool FileWriter::append(const uint8_t* data, uint32_t size)
{
    while (size) {
        if (!m_current.data) {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_done.wait(lock, [this] { return m_error || !m_free.empty() || m_held < kMaxBlocks; });
            if (m_error) return false;
            if (!m_free.empty()) {
                m_current.data = std::move(m_free.back());
                m_free.pop_back();
            } else {
                m_current.data.reset(new uint8_t[kBlockSize]);
                ++m_held;
            }
            m_current.size = 0;
        }
        uint32_t n = std::min(size, kBlockSize - m_current.size);
        std::memcpy(m_current.data.get() + m_current.size, data, n);
        m_current.size += n;
        data += n;
        size -= n;
        if (m_current.size == kBlockSize) submit();
    }
    return error() == 0;
}

bool FileWriter::flush()
{
    if (m_current.data && m_current.size) {
        bool idle;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            idle = !m_thread.joinable() && m_queue.empty();
        }
        if (idle) {
            // A file smaller than a block is written here, without a thread.
            m_current.offset = m_offset;
            int e = writeBlock(m_current);
            m_offset += m_current.size;
            m_current.size = 0;
            std::lock_guard<std::mutex> lock(m_mutex);
            if (e && !m_error) m_error = e;
        } else {
            submit();
        }
    }
    std::unique_lock<std::mutex> lock(m_mutex);
    m_done.wait(lock, [this] { return m_queue.empty() && !m_busy && m_toClose.empty() && !m_closing; });
    return m_error == 0;
}

int FileWriter::error() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_error;
}

void FileWriter::submit()
{
    m_current.offset = m_offset;
    m_offset += m_current.size;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_queue.push_back(std::move(m_current));
        if (!m_thread.joinable()) m_thread = std::thread([this] { run(); });
    }
    m_current = Block();
    m_wake.notify_one();
}

void FileWriter::run()
{
    Log::Logger::setThreadName("FILE_WRITE");
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stop || !m_queue.empty(); });
        if (m_queue.empty()) return; // stopped
        Block b = std::move(m_queue.front());
        m_queue.pop_front();
        int e = 0;
        if (!m_error) {
            m_busy = true;
            lock.unlock();
            e = writeBlock(b);
            lock.lock();
            m_busy = false;
        }
        if (e && !m_error) m_error = e;
        m_free.push_back(std::move(b.data));
        m_done.notify_all();
    }
}

int FileWriter::writeBlock(const Block& b) const
{
    const uint8_t* p = b.data.get();
    uint32_t left = b.size;
    uint64_t at = b.offset;
    while (left) {
        ssize_t n = ::pwrite(m_fd, p, left, static_cast<off_t>(at));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) return EIO;
        p += n;
        left -= static_cast<uint32_t>(n);
        at += static_cast<uint64_t>(n);
    }
    return 0;
}

} // namespace ASIO
