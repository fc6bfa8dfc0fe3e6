#pragma once
// Media::Video::RenderQueue: when the decoded frames of one receive stream are shown. A frame is due
// at its RTP timestamp on the local clock: the timestamp plus the smallest transit (local time minus
// media time) of the last kWindow frames, plus a render delay that absorbs the jitter: the 95th
// percentile of the recent frames' transit above the smallest, at most kMaxDelayMs (frames later than
// that do not count). Frames wait in order for their time and
// are shown in order once due; a frame more than kLateMs past its time while a newer one is due too
// (a run decoded at once after a repair) is dropped instead. The queue holds at most kMaxFrames; the
// first one of a full queue is shown at once unless it is late.
// Not thread-safe.

#include "Media/Video/VideoFrame.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>

namespace Media::Video {

class RenderQueue {
public:
    static constexpr size_t kWindow = 64;
    static constexpr int64_t kMaxDelayMs = 100;
    static constexpr int64_t kLateMs = 100;
    static constexpr size_t kMaxFrames = 8;

    // The local time at which a frame of this RTP timestamp, decoded now, is due. Call once per frame;
    // newest: no newer frame has begun to arrive. Only those are measured: a frame held back by a
    // repair says nothing of the jitter.
    int64_t Due(uint32_t rtpTimestamp, int64_t nowMs, bool newest = true);
    // A frame due at dueMs is well past its time.
    static bool Late(int64_t dueMs, int64_t nowMs) { return dueMs < nowMs - kLateMs; }
    // Queues a decoded frame until its due time. A full queue gives up its first frame: dropped
    // (counted in *dropped) when it is late, else returned to be shown now (a sender whose
    // timestamps run ahead of our clock is shown as fast as it comes).
    std::optional<VideoFrame> Push(VideoFrame frame, int64_t dueMs, int64_t nowMs, uint32_t* dropped);
    // The next frame to show now, if any; *dropped counts the late frames passed over.
    std::optional<VideoFrame> Release(int64_t nowMs, uint32_t* dropped);
    // The due time of the first queued frame.
    std::optional<int64_t> NextDueMs() const;
    bool empty() const { return m_frames.empty(); }
    void Clear() { m_frames.clear(); }
    int64_t DelayMs() const { return m_delayMs; }

private:
    struct Queued {
        VideoFrame frame;
        int64_t dueMs;
    };
    std::deque<Queued> m_frames;
    std::deque<double> m_transits; // local ms minus media ms, of the last frames
    std::optional<int64_t> m_lastTimestamp; // unwrapped
    double m_fastest = 0; // the smallest of m_transits
    int64_t m_delayMs = 0;
};

} // namespace Media::Video
