/*
 * Passes frames between the capture path and the worker through two one-frame slots, one for input
 * and one for output, each with its own lock. Neither thread holds both locks at once, and the
 * plug-in runs with neither held, so process does not wait for it. The picture handed back
 * therefore usually belongs to an earlier frame.
 */
#include "TKE/Conf/VirtualBackgroundImpl.h"

#include "Log/Log.h"

#include <pthread.h>

namespace TKE::Conf {

namespace {

using ProcessFn = void (*)(void*, VirtualBackground::FrameRecord*);

} // namespace

VirtualBackgroundImpl::~VirtualBackgroundImpl()
{
    shutdown();
}

bool VirtualBackgroundImpl::process(Media::Video::VideoFrame& frame)
{
    bool replaced;
    {
        std::lock_guard<std::mutex> lock(m_inputLock);
        replaced = m_hasInput;
        m_inputFrame = frame;
        m_hasInput = true;
    }
    m_inputReady.notify_one();
    if (replaced) LOG_DBG("TKE::VirtualBackground drop input frame");
    std::lock_guard<Utils::SpinLock> lock(m_outputLock);
    // Each result is handed out once. If nothing is ready at frame 1, it gets false; if its result
    // is ready when frame 2 comes, frame 2 is overwritten with it, and without a newer result
    // frame 3 gets false.
    if (!m_outputReady) return false;
    frame = std::move(m_outputFrame);
    m_outputFrame = {};
    m_outputReady = false;
    return true;
}

void VirtualBackgroundImpl::run()
{
    pthread_setname_np(pthread_self(), "VB");
    LOG_INF("Starting");
    auto processF = reinterpret_cast<ProcessFn>(symbol("process"));
    std::unique_lock<std::mutex> lock(m_inputLock);
    while (m_running) {
        if (!m_hasInput) {
            // A wake-up proves nothing by itself, so the loop tests m_running and m_hasInput
            // again.
            m_inputReady.wait(lock);
            continue;
        }
        Media::Video::VideoFrame frame = m_inputFrame;
        m_inputFrame = {};
        m_hasInput = false;
        lock.unlock();
        bool done = false;
        if (frame.buffer) {
            // The camera's picture may be shared with others: the plug-in works on a copy.
            const auto& in = *frame.buffer;
            Media::Video::I420Buffer::Ptr out =
                Media::Video::I420Buffer::Copy(in.width(), in.height(), in.dataY(), in.strideY(), in.dataU(),
                                               in.strideU(), in.dataV(), in.strideV());
            if (out) {
                FrameRecord record{};
                record.y = out->mutableY();
                record.strideY = uint16_t(out->strideY());
                record.u = out->mutableU();
                record.strideU = uint16_t(out->strideU());
                record.v = out->mutableV();
                record.strideV = uint16_t(out->strideV());
                record.width = uint16_t(out->width());
                record.height = uint16_t(out->height());
                processF(m_handle, &record);
                // Only the buffer is replaced, so the frame keeps the other fields of the input it
                // was made from.
                frame.buffer = std::move(out);
                std::lock_guard<Utils::SpinLock> g(m_outputLock);
                m_outputFrame = std::move(frame);
                m_outputReady = true;
                done = true;
            }
        } else {
            LOG_FLT("TKE::VirtualBackground fail process %u video buffer", 0u);
        }
        lock.lock();
        if (done) ++m_processed;
    }
    lock.unlock();
    LOG_INF("FINISHED");
}

} // namespace TKE::Conf
