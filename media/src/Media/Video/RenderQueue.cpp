/*
 * Works out when decoded frames are to be shown and holds them until then. Due turns a frame's
 * timestamp and the measured transits into a local due time, which goes into Push; Release takes
 * frames out as their time comes, and NextDueMs tells when that is. The measurements are kept
 * apart from the queued frames, so Clear leaves them in place.
 */
#include "Media/Video/RenderQueue.h"

#include <algorithm>
#include <vector>

namespace Media::Video {

int64_t RenderQueue::Due(uint32_t rtpTimestamp, int64_t nowMs, bool newest)
{
    // The 32-bit difference is taken as signed: after 4294967290, a 5 is 11 ticks on, while an
    // older frame gives a negative step.
    const int64_t timestamp =
        m_lastTimestamp ? *m_lastTimestamp + int32_t(rtpTimestamp - uint32_t(*m_lastTimestamp)) : rtpTimestamp;
    m_lastTimestamp = std::max(m_lastTimestamp.value_or(timestamp), timestamp);
    const double mediaMs = double(timestamp) / 90.0;
    const double transit = double(nowMs) - mediaMs;
    if (newest || m_transits.empty()) {
        m_transits.push_back(transit);
        if (m_transits.size() > kWindow) m_transits.pop_front();
        m_fastest = *std::min_element(m_transits.begin(), m_transits.end());
        std::vector<double> above;
        above.reserve(m_transits.size());
        for (double t : m_transits)
            if (t - m_fastest <= double(kMaxDelayMs)) above.push_back(t - m_fastest);
        // The smallest transit is itself in above, as 0, so above is never empty. With 64 entries
        // the index is 60.
        const size_t at = std::min(above.size() - 1, above.size() * 95 / 100);
        std::nth_element(above.begin(), above.begin() + long(at), above.end());
        m_delayMs = int64_t(above[at] + 0.5);
    }
    return int64_t(mediaMs + m_fastest + 0.5) + m_delayMs;
}

std::optional<VideoFrame> RenderQueue::Push(VideoFrame frame, int64_t dueMs, int64_t nowMs, uint32_t* dropped)
{
    // Due no earlier than the frame before it: the queue stays in showing order.
    if (!m_frames.empty()) dueMs = std::max(dueMs, m_frames.back().dueMs);
    m_frames.push_back({std::move(frame), dueMs});
    if (m_frames.size() <= kMaxFrames) return std::nullopt;
    Queued first = std::move(m_frames.front());
    m_frames.pop_front();
    if (!Late(first.dueMs, nowMs)) return std::move(first.frame);
    if (dropped) ++*dropped;
    return std::nullopt;
}

std::optional<VideoFrame> RenderQueue::Release(int64_t nowMs, uint32_t* dropped)
{
    if (m_frames.empty() || m_frames.front().dueMs > nowMs) return std::nullopt;
    // At 1000, with frames due at 850, 880 and 950, the first two are dropped and the third is
    // shown. A late frame with no newer one due is still shown.
    while (m_frames.size() > 1 && m_frames[1].dueMs <= nowMs && Late(m_frames.front().dueMs, nowMs)) {
        m_frames.pop_front();
        if (dropped) ++*dropped;
    }
    VideoFrame frame = std::move(m_frames.front().frame);
    m_frames.pop_front();
    return frame;
}

std::optional<int64_t> RenderQueue::NextDueMs() const
{
    if (m_frames.empty()) return std::nullopt;
    return m_frames.front().dueMs;
}

} // namespace Media::Video
