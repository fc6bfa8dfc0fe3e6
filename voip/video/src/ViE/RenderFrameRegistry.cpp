/*
 * Creates render frames and records them until they are released, so that only frames handed out
 * here are deleted. One mutex covers the set and both operations. The caller holds a plain pointer
 * and has to bring it back through releaseRenderFrame.
 */
#include "ViE/RenderFrameRegistry.h"

#include "Log/Log.h"

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <new>

namespace qv::ViE {

namespace {

// A frame's address as the log shows it: 16 upper-case hexadecimal digits.
struct Address {
    explicit Address(const void* p) { std::snprintf(text, sizeof text, "%016" PRIXPTR, reinterpret_cast<uintptr_t>(p)); }
    char text[24];
};

} // namespace

Media::Video::VideoFrame* RenderFrameRegistry::allocRenderFrame(int32_t width, int32_t height)
{
    Utils::MutexLock lock(m_mutex);
    auto buffer = Media::Video::I420Buffer::Create(width, height);
    // Thrown before the frame exists, so a failed buffer leaves nothing allocated or recorded.
    if (!buffer) throw std::bad_alloc();
    auto* frame = new Media::Video::VideoFrame;
    frame->buffer = std::move(buffer);
    m_frames.insert(frame);
    LOG_EVT("Allocated render frame(%s)", Address(frame).text);
    return frame;
}

void RenderFrameRegistry::releaseRenderFrame(Media::Video::VideoFrame* frame)
{
    if (!frame) return;
    Utils::MutexLock lock(m_mutex);
    auto it = m_frames.find(frame);
    // A frame that is unknown or already released is logged and left alone, which prevents a
    // second delete.
    if (it == m_frames.end()) {
        LOG_FLT("Failed to find render frame(%s) to be released", Address(frame).text);
        return;
    }
    const Address address(frame); // printed after the frame is gone
    m_frames.erase(it);
    delete frame;
    LOG_EVT("Released render frame(%s)", address.text);
}

size_t RenderFrameRegistry::size() const
{
    Utils::MutexLock lock(m_mutex);
    return m_frames.size();
}

} // namespace qv::ViE
