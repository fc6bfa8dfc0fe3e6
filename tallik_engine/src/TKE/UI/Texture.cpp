#include "TKE/UI/Texture.h"

#include "Log/Log.h"

namespace TKE::UI {

void I420Buffer::acquire()
{
    if (m_lock.try_lock()) return;
    m_waiting.store(true, std::memory_order_release);
    LOG_WRN("TKE::RWI420Buffer[%p] wait ...", static_cast<void*>(this));
    m_lock.lock();
}

void I420Buffer::release()
{
    const bool waiting = m_waiting.exchange(false, std::memory_order_acq_rel);
    m_lock.unlock();
    if (waiting) LOG_WRN("TKE::RWI420Buffer[%p] notify ...", static_cast<void*>(this));
}

Texture::Texture()
{
    LOG_MA1("TKE::Texture[%p]::Texture()", static_cast<void*>(this));
}

Texture::~Texture()
{
    LOG_MA1("TKE::Texture[%p]::~Texture()", static_cast<void*>(this));
}

void Texture::setFrame(const qv::ViE::Frame& frame)
{
    if (frame.bss()) {
        if (i420.reset(false)) frameArrived();
        return;
    }
    const uint32_t w = frame.width();
    const uint32_t h = frame.height();
    if (w == 0 || h == 0 || !frame.data(0)) return;
    const int64_t cw = (int64_t(w) + 1) / 2;
    if (frame.stride(0) < int64_t(w) || frame.stride(1) < cw || frame.stride(2) < cw) return;
    i420.write(w, h, frame.data(0), static_cast<uint32_t>(frame.stride(0)), frame.data(1),
               static_cast<uint32_t>(frame.stride(1)), frame.data(2), static_cast<uint32_t>(frame.stride(2)));
    frameArrived();
}

} // namespace TKE::UI
