#pragma once
// Media::Video::Capture::VideoCaptureImpl: what every capture back end shares: the sink, the
// rotation, the settings in force and IncomingFrame, which checks and converts the device's bytes
// (ConvertToI420: exact lengths for raw formats) and hands the frame to the sink. A picture that
// does not convert is dropped and counted, and its first refusal logged. A back end whose device
// gives flipped pictures has them turned by another 180 degrees. Back ends call IncomingFrame on
// their capture thread and set the settings (and flip) before it starts.

#include "Media/Video/Capture/VideoCaptureModule.h"
#include "Media/Video/Convert.h"

#include "Utils/Mutex.h"

#include <atomic>
#include <string>

namespace Media::Video::Capture {

class VideoCaptureImpl : public VideoCaptureModule {
public:
    explicit VideoCaptureImpl(std::string uniqueId);

    void RegisterCaptureDataCallback(VideoSinkInterface* dataCallback) override;
    void DeRegisterCaptureDataCallback() override;
    const char* CurrentDeviceName() const override { return m_uniqueId.c_str(); }
    int32_t CaptureSettings(VideoCaptureCapability& settings) override;
    int32_t SetCaptureRotation(VideoRotation rotation) override;

    // One picture from the device; strideBytes 0 for tight rows. Returns false when refused.
    bool IncomingFrame(const uint8_t* data, size_t size, const VideoCaptureCapability& frameInfo, int64_t captureTimeUs,
                       int strideBytes = 0);
    uint64_t FramesDelivered() const { return m_delivered; }
    uint64_t FramesRefused() const { return m_refused; }

protected:
    void setSettings(const VideoCaptureCapability& settings);
    void setFlipped(bool flipped);

private:
    const std::string m_uniqueId;
    Utils::Mutex m_mutex;
    VideoSinkInterface* m_sink TK_GUARDED_BY(m_mutex) = nullptr;
    VideoRotation m_rotation TK_GUARDED_BY(m_mutex) = VideoRotation::kRotation0;
    bool m_flipped TK_GUARDED_BY(m_mutex) = false;
    VideoCaptureCapability m_settings TK_GUARDED_BY(m_mutex);
    std::atomic<uint64_t> m_delivered{0}, m_refused{0};
    uint16_t m_frameId TK_GUARDED_BY(m_mutex) = 0;
};

} // namespace Media::Video::Capture
