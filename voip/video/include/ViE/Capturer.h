#pragma once
// qv::ViE::Capturer: between a camera's capture module and its send stream. OnFrame (the module's
// delivery thread) scales the frame when a scale other than 1 is set and queues it, at most two
// waiting (a new frame replaces the oldest); a worker thread of its own hands them to the owner with
// the size it scaled them to, so the camera never waits for the encoder. Frames whose timestamp is
// not later than the last one accepted, and frames before the worker has begun its loop or after
// stop(), are dropped. stop() joins the worker and keeps the queue: frames still waiting are the
// first delivered after the next start. A scale whose size truncates to zero delivers the frame
// unscaled (logged once). The owner stops it before destroying it.

#include "Media/Video/VideoSinkInterface.h"
#include "Utils/Mutex.h"
#include "Utils/Result.h"
#include "ViE/Error.h"
#include "ViE/Types.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <thread>

namespace qv::ViE {

class Capturer final : public Media::Video::VideoSinkInterface {
public:
    // What the capturer needs of its send stream.
    class Owner {
    public:
        virtual ~Owner() = default;
        // On the worker thread, with the size this frame was scaled to (0x0 unscaled): the owner's
        // frame statistics may already tell of a newer frame, or not yet of this one.
        virtual void OnFrame(const Media::Video::VideoFrame& frame, const VideoSize& scaled) = 0;
        // The captured size and the size after scaling (0x0 unscaled), on the delivery thread.
        virtual void onCapturedFrame(const VideoSize& captured, const VideoSize& output) = 0;
    };

    explicit Capturer(Owner* owner);
    ~Capturer() override;
    Capturer(const Capturer&) = delete;
    Capturer& operator=(const Capturer&) = delete;

    // Error::CapturerStarted while a worker exists.
    Utils::Result<void, Error> start();
    void stop();
    void setScale(float scale);
    bool running() const { return m_running; }

    void OnFrame(const Media::Video::VideoFrame& frame) override;
    void OnDiscardedFrame() override {}

private:
    void run();

    Owner* m_owner;
    std::thread m_worker;
    Utils::Mutex m_queueMutex;
    Utils::Mutex m_scaleMutex;
    std::condition_variable m_queueSignal;
    int64_t m_lastTimestampUs TK_GUARDED_BY(m_queueMutex) = 0;
    struct Queued {
        Media::Video::VideoFrame frame;
        VideoSize scaled;
    };
    std::deque<Queued> m_queue TK_GUARDED_BY(m_queueMutex);
    bool m_stopping TK_GUARDED_BY(m_queueMutex) = false;
    float m_scale TK_GUARDED_BY(m_scaleMutex) = 1.0f;
    // Set by the worker under the queue lock, cleared by stop(); read without it by running() and the loop.
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_loggedZeroScale{false};
};

} // namespace qv::ViE
