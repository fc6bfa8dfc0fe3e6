#include "ViE/ReceiveSlot.h"

#include "Media/Video/VideoFrame.h"

namespace qv::ViE {

void ReceiveSlot::OnFrame(const Media::Video::VideoFrame& frame)
{
    if (!frame.buffer) return;
    auto next = std::make_shared<Frame>();
    next->setBuffer(frame.buffer, PF_I420);
    next->setOwner(m_source.owner);
    next->setSourceType(m_source.type);
    next->setBss(m_source.bss);
    std::lock_guard lock(m_lock);
    m_frame = std::move(next);
    ++m_rendered;
}

std::shared_ptr<Frame> ReceiveSlot::lockFrame() const
{
    std::lock_guard lock(m_lock);
    return m_frame;
}

uint32_t ReceiveSlot::framesRendered() const
{
    std::lock_guard lock(m_lock);
    return m_rendered;
}

} // namespace qv::ViE
