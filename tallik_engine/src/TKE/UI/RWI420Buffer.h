#pragma once
// TKE::UI::RWI420Buffer: the I420 picture of a texture (participant video, camera preview), one
// holder at a time: the thread that writes a frame or the UI engine's raster thread that converts
// it; the other waits (a line each when it has to wait and when the holder lets it in).
#include "TKE/UI/I420Frame.h"

#include <atomic>
#include <mutex>

namespace TKE::UI {

class RWI420Buffer {
public:
    I420Frame& lock();
    void unlock();
    // The picture; read or written only between lock and unlock.
    I420Frame& frame() noexcept { return m_frame; }
    const I420Frame& frame() const noexcept { return m_frame; }

private:
    std::mutex m_lock;
    std::atomic<bool> m_waiting{false};
    I420Frame m_frame;
};

} // namespace TKE::UI
