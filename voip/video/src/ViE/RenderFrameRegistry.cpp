#include "ViE/RenderFrameRegistry.h"

#include "Log/Log.h"

#include <cstdio>
#include <new>

namespace qv::ViE {

Media::Video::VideoFrame* RenderFrameRegistry::allocRenderFrame(int32_t width, int32_t height)
{
    Utils::MutexLock lock(m_mutex);
    auto buffer = Media::Video::I420Buffer::Create(width, height);
    if (!buffer) throw std::bad_alloc();
    auto* frame = new Media::Video::VideoFrame;
    frame->buffer = std::move(buffer);
    m_frames.insert(frame);
    LOG_EVT("Allocated render frame(%p)", static_cast<void*>(frame));
    return frame;
}

void RenderFrameRegistry::releaseRenderFrame(Media::Video::VideoFrame* frame)
{
    if (!frame) return;
    Utils::MutexLock lock(m_mutex);
    auto it = m_frames.find(frame);
    if (it == m_frames.end()) {
        LOG_FLT("Failed to find render frame(%p) to be released", static_cast<void*>(frame));
        return;
    }
    char address[32]; // printed after the frame is gone
    std::snprintf(address, sizeof address, "%p", static_cast<void*>(frame));
    m_frames.erase(it);
    delete frame;
    LOG_EVT("Released render frame(%s)", address);
}

size_t RenderFrameRegistry::size() const
{
    Utils::MutexLock lock(m_mutex);
    return m_frames.size();
}

} // namespace qv::ViE
