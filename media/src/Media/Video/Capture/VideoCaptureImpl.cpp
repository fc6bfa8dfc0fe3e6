/*
 * Turns device pictures into numbered I420 frames and passes them to the registered sink.
 * IncomingFrame takes the mutex twice, first to copy the rotation and then to number and hand over
 * the frame. The conversion between the two runs without it, so the setters do not wait for a
 * conversion, though they do wait while the sink handles a frame.
 */
#include "Media/Video/Capture/VideoCaptureImpl.h"

#include "Log/Log.h"

namespace Media::Video::Capture {

VideoCaptureImpl::VideoCaptureImpl(std::string uniqueId) : m_uniqueId(std::move(uniqueId)) {}

void VideoCaptureImpl::RegisterCaptureDataCallback(VideoSinkInterface* dataCallback)
{
    Utils::MutexLock lock(m_mutex);
    m_sink = dataCallback;
}

void VideoCaptureImpl::DeRegisterCaptureDataCallback()
{
    Utils::MutexLock lock(m_mutex);
    m_sink = nullptr;
}

int32_t VideoCaptureImpl::CaptureSettings(VideoCaptureCapability& settings)
{
    Utils::MutexLock lock(m_mutex);
    settings = m_settings;
    return 0;
}

int32_t VideoCaptureImpl::SetCaptureRotation(VideoRotation rotation)
{
    Utils::MutexLock lock(m_mutex);
    m_rotation = rotation;
    return 0;
}

void VideoCaptureImpl::setSettings(const VideoCaptureCapability& settings)
{
    Utils::MutexLock lock(m_mutex);
    m_settings = settings;
}

void VideoCaptureImpl::setFlipped(bool flipped)
{
    Utils::MutexLock lock(m_mutex);
    m_flipped = flipped;
}

bool VideoCaptureImpl::IncomingFrame(const uint8_t* data, size_t size, const VideoCaptureCapability& frameInfo,
                                     int64_t captureTimeUs, int strideBytes)
{
    VideoRotation rotation;
    {
        Utils::MutexLock lock(m_mutex);
        // Counts on the enum's values being degrees: 270 on a flipped device gives 450 % 360 = 90.
        rotation = m_flipped ? VideoRotation((int(m_rotation) + 180) % 360) : m_rotation;
    }
    ConvertResult converted =
        ConvertToI420(frameInfo.videoType, data, size, frameInfo.width, frameInfo.height, strideBytes, rotation);
    if (!converted.buffer) {
        if (m_refused++ == 0)
            LOG_WRN("Video capture %s: picture refused (%s, %s %dx%d, %zu bytes)", m_uniqueId.c_str(),
                    toString(converted.error), VideoTypeName(frameInfo.videoType), frameInfo.width, frameInfo.height,
                    size);
        return false;
    }
    VideoFrame frame;
    frame.buffer = std::move(converted.buffer);
    frame.timestamp_us = captureTimeUs;
    // Held across OnFrame, so once DeRegisterCaptureDataCallback has returned, no call into the
    // old sink is running or will follow.
    Utils::MutexLock lock(m_mutex);
    // The 16-bit id goes from 65535 back to 0, and advances even with no sink registered.
    frame.id = m_frameId++;
    if (m_sink) m_sink->OnFrame(frame);
    ++m_delivered;
    return true;
}

} // namespace Media::Video::Capture
