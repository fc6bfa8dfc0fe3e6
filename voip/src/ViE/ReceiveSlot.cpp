/*
 * Swaps in a new frame for each decoded picture under one lock, and marks a lent frame so that the
 * rendered rate counts it once.
 */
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
    m_lent = false;
    m_received.add(1);
}

std::shared_ptr<Frame> ReceiveSlot::lockFrame()
{
    std::lock_guard lock(m_lock);
    if (m_frame && !m_lent) {
        // Drawing the same picture again returns the same frame without counting: 30 pictures
        // drawn twice each count as 30, not 60.
        m_lent = true;
        m_rendered.add(1);
    }
    return m_frame;
}

ReceiveSlot::Rates ReceiveSlot::rates() const
{
    std::lock_guard lock(m_lock);
    Rates r;
    r.received = m_received.rate();
    r.rendered = m_rendered.rate();
    if (m_frame) r.size = VideoSize{m_frame->width(), m_frame->height()};
    return r;
}

} // namespace qv::ViE
