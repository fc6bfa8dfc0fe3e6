/*
 * Queues numbered changes under m_mutex and writes them on one thread. run() swaps the whole queue
 * out, calls write() with the lock released so that append() and replace() do not wait for the
 * disk, then records the outcome and moves m_done up to the batch's last number, which is what
 * wait() compares with m_handed.
 */
#include "ZAZ/UI/Chats/OutboxWriter.h"

#include "Utils/SafeFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace ZAZ::UI {

namespace {

constexpr unsigned kMode = S_IRUSR | S_IWUSR;

} // namespace

// The thread starts in the initializer list and uses the other members at once, so m_thread has to
// stay the last one declared.
OutboxWriter::OutboxWriter(std::string path, std::function<void()> ready)
    : m_path(std::move(path)), m_ready(std::move(ready)), m_thread([this] { run(); })
{}

OutboxWriter::~OutboxWriter()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_one();
    m_thread.join();
    if (m_fd >= 0) ::close(m_fd);
}

void OutboxWriter::append(uint64_t seq, std::string lines)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_jobs.push_back({seq, std::move(lines), false});
        m_handed = seq;
    }
    m_wake.notify_one();
}

void OutboxWriter::replace(uint64_t seq, std::string text)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_jobs.push_back({seq, std::move(text), true});
        m_handed = seq;
    }
    m_wake.notify_one();
}

void OutboxWriter::wait()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_idle.wait(lock, [this] { return m_done == m_handed; });
}

std::vector<OutboxWriter::Outcome> OutboxWriter::take()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return std::exchange(m_outcomes, {});
}

void OutboxWriter::run()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stop || !m_jobs.empty(); });
        if (m_jobs.empty()) return; // stopping with nothing left
        std::vector<Job> jobs = std::exchange(m_jobs, {});
        lock.unlock();
        const int error = write(jobs);
        lock.lock();
        m_outcomes.push_back({jobs.back().seq, error});
        m_done = jobs.back().seq;
        m_idle.notify_all();
        // Told outside the lock: ready may take the outcomes at once.
        if (m_ready && !m_stop) {
            lock.unlock();
            m_ready();
            lock.lock();
        }
    }
}

int OutboxWriter::write(const std::vector<Job>& jobs)
{
    // Jobs before the last whole text are dropped, as that text replaces what they wrote. For
    // append 5, whole 6, append 7, from is 1 and one write carries the text of 6 and the lines of
    // 7. The batch must not be empty.
    size_t from = 0;
    for (size_t i = 0; i < jobs.size(); ++i)
        if (jobs[i].whole) from = i;
    std::string bytes;
    for (size_t i = from; i < jobs.size(); ++i) bytes += jobs[i].bytes;
    int error = 0;
    if (jobs[from].whole) {
        // The renamed file takes the old one's place: appends go to the new one.
        if (m_fd >= 0) ::close(m_fd);
        m_fd = -1;
        m_broken = Utils::SafeFile::writeAll(m_path, bytes, kMode, error) ? 0 : error;
        return m_broken;
    }
    // Nothing is tried after a failure, since lines appended now would follow a gap or a
    // half-written line.
    if (m_broken) return m_broken;
    if (!Utils::SafeFile::appendSynced(m_path, m_fd, bytes, kMode, error)) m_broken = error;
    return m_broken;
}

} // namespace ZAZ::UI
