/*
 * Takes camera frames, scales them if asked, and hands them to the owner from a worker thread of
 * its own. OnFrame fills a queue of at most two frames under m_queueMutex, run empties it, and
 * m_queueSignal wakes the worker. start and stop bracket the worker's life; the scale has its own
 * mutex, so setting it does not wait for the queue.
 */
#include "ViE/Capturer.h"

#include "Log/Log.h"
#include "ViE/ScaleBilinear.h"

namespace qv::ViE {

using Media::Video::I420Buffer;
using Media::Video::VideoFrame;

Capturer::Capturer(Owner* owner) : m_owner(owner) {}

Capturer::~Capturer()
{
    stop();
}

Utils::Result<void, Error> Capturer::start()
{
    if (m_worker.joinable()) return Utils::Failure(Error::CapturerStarted);
    {
        Utils::MutexLock lock(m_queueMutex);
        m_stopping = false;
    }
    m_worker = std::thread([this] { run(); });
    return {};
}

void Capturer::stop()
{
    if (!m_worker.joinable()) return;
    {
        // Both under the lock, so a worker that has not begun its loop yet sees the stop and never
        // sets running again after it.
        Utils::MutexLock lock(m_queueMutex);
        m_stopping = true;
        m_running = false;
        m_queueSignal.notify_all();
    }
    m_worker.join();
    m_worker = std::thread();
}

void Capturer::setScale(float scale)
{
    Utils::MutexLock lock(m_scaleMutex);
    m_scale = scale;
}

void Capturer::OnFrame(const VideoFrame& incoming)
{
    const VideoSize captured{uint32_t(incoming.width()), uint32_t(incoming.height())};
    VideoSize output{0, 0};
    float scale;
    {
        Utils::MutexLock lock(m_scaleMutex);
        scale = m_scale;
    }
    VideoFrame frame = incoming;
    if (scale != 1.0f && incoming.buffer) {
        // Truncated towards zero: 0.5 of 641x361 gives 320x180.
        const int width = int(float(captured.width) * scale);
        const int height = int(float(captured.height) * scale);
        I420Buffer::Ptr scaled = scaleBilinear(*incoming.buffer, width, height);
        if (!scaled) {
            if (!m_loggedZeroScale.exchange(true))
                LOG_WRN("Capturer: scale %g of %ux%u gives no picture, frames go unscaled", double(scale),
                        captured.width, captured.height);
        } else {
            frame.buffer = std::move(scaled);
            output = {uint32_t(width), uint32_t(height)};
        }
    }
    bool accepted = false;
    {
        Utils::MutexLock lock(m_queueMutex);
        // Frames are dropped until the worker runs, and so is one whose timestamp is not newer
        // than the last accepted one.
        if (m_running && frame.timestamp_us > m_lastTimestampUs) {
            // When the owner falls behind, the oldest waiting frame makes room, so it gets recent
            // pictures and not a growing delay.
            if (m_queue.size() >= 2) m_queue.pop_front();
            const bool wasEmpty = m_queue.empty();
            m_queue.push_back({frame, output});
            m_lastTimestampUs = frame.timestamp_us;
            // The worker sleeps only on an empty queue, so a push onto a filled one needs no
            // signal.
            if (wasEmpty) m_queueSignal.notify_one();
            accepted = true;
        }
    }
    if (accepted && m_owner) m_owner->onCapturedFrame(captured, output);
}

void Capturer::run()
{
    {
        // Frames count from here on; a stop that came before this point is seen, so the worker
        // never sets running after it.
        Utils::MutexLock lock(m_queueMutex);
        if (m_stopping) return;
        m_running = true;
    }
    Queued current;
    while (m_running) {
        bool taken = false;
        {
            Utils::MutexLock lock(m_queueMutex);
            lock.wait(m_queueSignal, [&]() TK_REQUIRES(m_queueMutex) { return !m_queue.empty() || !m_running; });
            if (!m_queue.empty()) {
                current = std::move(m_queue.front());
                m_queue.pop_front();
                taken = true;
            }
        }
        // A stop seen here ends the loop, and a frame just taken from the queue is dropped with
        // it.
        if (!m_running) break;
        if (m_owner && taken) m_owner->OnFrame(current.frame, current.scaled);
    }
}

} // namespace qv::ViE
