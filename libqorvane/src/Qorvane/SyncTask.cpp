/*
 * Pairs two callers through a count and a generation number that the second arrival advances.
 */
#include "Qorvane/SyncTask.h"

namespace Qorvane {

SyncTask::SyncTask() = default;

SyncTask::~SyncTask() = default;

bool SyncTask::wait(std::optional<std::chrono::milliseconds> timeout)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    if (m_abandoned) return false;
    // The second arrival resets the count, so the first recognises success by the changed
    // generation.
    const uint32_t generation = m_generation;
    if (++m_count == 2) {
        m_count = 0;
        ++m_generation;
        m_cond.notify_all();
        return true;
    }
    const auto passed = [&] { return m_generation != generation || m_abandoned; };
    if (timeout)
        m_cond.wait_for(lock, *timeout, passed);
    else
        m_cond.wait(lock, passed);
    // Tested before abandonment, so an arrival that coincides with the timeout still counts as
    // success.
    if (m_generation != generation) return true;
    if (!m_abandoned) {
        m_abandoned = true;
        --m_count;
        m_cond.notify_all();
    }
    return false;
}

} // namespace Qorvane
