#include "TKE/UI/RWI420Buffer.h"

#include "Log/Log.h"

namespace TKE::UI {

I420Frame& RWI420Buffer::lock()
{
    if (m_lock.try_lock()) return m_frame;
    m_waiting.store(true, std::memory_order_release);
    LOG_WRN("TKE::RWI420Buffer[%p] wait ...", static_cast<void*>(this));
    m_lock.lock();
    return m_frame;
}

void RWI420Buffer::unlock()
{
    const bool waiting = m_waiting.exchange(false, std::memory_order_acq_rel);
    m_lock.unlock();
    if (waiting) LOG_WRN("TKE::RWI420Buffer[%p] notify ...", static_cast<void*>(this));
}

} // namespace TKE::UI
