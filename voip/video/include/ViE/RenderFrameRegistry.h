#pragma once
// qv::ViE::RenderFrameRegistry: the render frames the video engine has handed out. Each allocation
// is a new frame over a new I420 buffer of the size asked; a release frees a frame only when the
// registry holds it (anything else is logged and left alone). Any thread; one lock of its own.
// Frames still out when the registry goes are forgotten, not freed: their holders return them.

#include "Media/Video/VideoFrame.h"
#include "Utils/Mutex.h"

#include <cstdint>
#include <mutex>
#include <set>

namespace qv::ViE {

class RenderFrameRegistry {
public:
    Media::Video::VideoFrame* allocRenderFrame(int32_t width, int32_t height);
    void releaseRenderFrame(Media::Video::VideoFrame* frame);
    size_t size() const;

private:
    mutable Utils::Mutex m_mutex;
    std::set<Media::Video::VideoFrame*> m_frames TK_GUARDED_BY(m_mutex);
};

} // namespace qv::ViE
