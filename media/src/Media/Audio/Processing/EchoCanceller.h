#pragma once
// Media::Audio::Processing::EchoCanceller: the echo control of this layer, a speexdsp MDF adaptive
// filter with a 125 ms tail at the processing rate, run on 20 ms filter blocks (two 10 ms capture
// blocks with their render blocks; half the filter partitions per second of 10 ms blocks). The
// processed capture lags the microphone by one 10 ms block: a capture block that starts a filter
// block gives out the second half of the last one (silence before the first), the one that
// completes it runs the filter and gives out its first half. Below 16 kHz it makes no filter and
// leaves audio unchanged. analyzeRender() (playout thread) queues 10 ms render blocks, at most
// 200 ms of them; processCapture() (capture thread) pairs each capture block with the oldest queued
// one, so the n-th capture block meets the n-th far-end block however the two threads are late. A
// capture block that finds none queued gets silence; the far-end blocks missed so are skipped when
// late playout hands them over at once (more than one block between two capture blocks), and
// counted lost when playout comes back at its pace or stayed away longer than kCaptureGapBlocks
// (stopped). More than kCaptureGapBlocks queued since the last capture block is a gap: capture
// was late, and its blocks follow at once until they have caught up, or it stopped while playout
// went on (or playout started first), and none or a few follow at once. At the first capture block
// back at the playout's pace, the far end its blocks did not catch up is dropped: it was played
// with no capture of its own, and the queue is again as deep as the last capture before the gap
// left it (plus what was played since), so the far end keeps the lag behind the echo that it had.
// The filter's output is sent only while the filter is seen cancelling (6 dB taken out of the
// last half second, within the last two seconds) and does not make the 10 ms block louder than the
// microphone's block through the filter's DC notch; else that notched block goes on, so switching
// between the two makes no click. A filter that made its blocks 3 dB louder for longer than its tail
// (a far end that starts or stops does so for up to the tail) is reset. Blocks
// against a quiet far end leave the cancelling state and its hold as they are: nothing to cancel.
// Channel 0 is cancelled (the capture path is mono); render is mixed down to mono.
// Once the far end has been quiet (no render block above kQuietPeak) for kQuietMsBeforeRest, the
// filter holds no echo to subtract: capture only goes through the filter's DC notch and the filter
// is not run; the first loud render block runs it again (from its filter block on), adapted as it
// was. (The filter's own estimates take the first seconds of a quiet far end to settle; resting
// sooner cost 5 to 10 dB of echo removed in the half second after the far end came back.)
// The block counts are of 10 ms capture blocks, counted when their filter block is done.
// setAudioBufferDelay() takes the device's capture and playout delays: a render queue that stands
// deeper than them for kAlignWindowBlocks (the far end would reach the filter after its echo) loses
// its excess oldest blocks. Without a delay (0) the queue is left as it is.
#include "Media/Audio/Processing/EchoControl.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

struct SpeexEchoState_;

namespace Media::Audio::Processing {

class EchoCanceller final : public EchoControl {
public:
    static constexpr int kMinSampleRate = 16000;
    static constexpr size_t kMaxQueuedRenderBlocks = 20;
    // More playout than a device's buffer (40 ms) hands over at once without a capture block: a gap.
    static constexpr size_t kCaptureGapBlocks = 4;
    static constexpr int kTailMs = 125;
    // 10 ms capture blocks in one filter block.
    static constexpr size_t kBlocksPerFilterBlock = 2;
    // Render samples within this (-60 dBFS) count as quiet.
    static constexpr int kQuietPeak = 32;
    static constexpr int kQuietMsBeforeRest = 2000;
    // Capture blocks over which the render queue's lowest depth is weighed against the buffer delay.
    static constexpr size_t kAlignWindowBlocks = 50;

    explicit EchoCanceller(int sampleRate);
    ~EchoCanceller() override;

    // Off below the lowest rate it filters: the blocks pass unchanged.
    bool active() const override { return m_state != nullptr; }
    // Capture blocks the adaptive filter ran on, and those passed unchanged while the far end was quiet.
    size_t filteredBlocks() const;
    size_t bypassedBlocks() const;
    // Times the render queue was cut to the buffer delay.
    size_t realignments() const;

    void analyzeRender(AudioBuffer& render) override;
    void analyzeCapture(AudioBuffer& capture) override;
    void processCapture(AudioBuffer& capture, bool echoPathChange) override;
    Metrics metrics() const override;
    void setAudioBufferDelay(int delayMs) override;
    size_t outputLagBlocks() const override { return active() ? 1 : 0; }

private:
    int m_sampleRate;
    size_t m_frames;
    SpeexEchoState_* m_state = nullptr;

    mutable std::mutex m_renderLock;
    std::deque<std::vector<int16_t>> m_render;
    std::vector<std::vector<int16_t>> m_spare; // blocks to fill again, so playout allocates none
    std::atomic<int> m_bufferDelayMs{-1};
    // Under m_renderLock: blocks queued since the last capture block, and the queue left by it;
    // capture blocks that found none queued since the last render block, and the render blocks
    // they are owed; a capture gap waiting for capture back at the playout's pace, and the queue
    // before it.
    size_t m_renderSinceCapture = 0, m_queuedAfterCapture = 0;
    size_t m_missedSinceRender = kCaptureGapBlocks + 1, m_owedRender = 0;
    bool m_gapPending = false;
    size_t m_depthBeforeGap = 0;
    // The queue's lowest depth after a capture block over the window under way, and its blocks.
    size_t m_minQueued = SIZE_MAX, m_alignBlocks = 0, m_realigned = 0;
    void alignToBufferDelayLocked();

    // Capture side; metrics() reads it under m_captureLock.
    mutable std::mutex m_captureLock;
    // One filter block: the capture gathered, the filter's input (the capture of the last block
    // until the next one runs), its output, the notched capture, the far end and silence.
    std::vector<int16_t> m_capture, m_in, m_out, m_notched, m_far, m_silent;
    size_t m_filled = 0; // 10 ms blocks gathered of the filter block under way
    // Sums of squares of each 10 ms block of the filter block: far end, capture, notched capture.
    int64_t m_farEnergy[kBlocksPerFilterBlock] = {}, m_captureEnergy[kBlocksPerFilterBlock] = {},
            m_notchedEnergy[kBlocksPerFilterBlock] = {};
    // Quiet render blocks in a row; the filter is bypassed after m_bypassAfter of them.
    size_t m_quietBlocks = 0, m_bypassAfter = 0;
    bool m_bypassing = false;
    float m_notch[2] = {0, 0}, m_notchRadius = 0, m_notchDen = 0;
    std::vector<float> m_notchOut; // the notch's 10 ms block before rounding
    size_t m_filtered = 0, m_bypassed = 0;
    double m_renderEnergy = 0, m_inEnergy = 0, m_outEnergy = 0;
    int m_windowBlocks = 0;
    double m_inSmoothed = 0, m_outSmoothed = 0;
    int m_cancellingBlocks = 0;
    size_t m_louderBlocks = 0; // 10 ms blocks in a row the filter made 3 dB louder
    Metrics m_metrics;
};

} // namespace Media::Audio::Processing
