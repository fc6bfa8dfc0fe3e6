#pragma once
// qv::ViE::SendStream (capture half): carries one channel's camera to its encoder. configure()
// opens the camera through the engine's device manager and the capture back-end factory, frames go
// through the capturer to OnFrame and on to the encoder sink (the media layer's VideoSendStream);
// the first frame confirms the capture settings to the engine. When a camera delivers nothing the
// no-picture alarm calls captureFailback(): another capability first, then the other capture engine,
// then captureFailed() gives up and reports the device. Runs on the engine's event loop except
// OnFrame (the capturer's worker) and onCapturedFrame (the camera's thread). Sending creates the
// media layer's VideoSendStream in the settings' call with the enabled layers (their rates from the
// profiles, in bps: kbps x 1000; the layer rates rule the encoder, no stream-wide cap is set).

#include "Media/Streams/Call.h"
#include "Media/Video/Capture/VideoCaptureModule.h"
#include "Media/Video/VideoSinkInterface.h"
#include "ViE/Capturer.h"
#include "ViE/Device.h"
#include "ViE/RateMeter.h"
#include "ViE/Types.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>

namespace qv::ViE {

struct SendStreamSettings {
    Device device;
    DevCapability capability;
    uint32_t ownerId = 0; // the channel's session id: its low 28 bits are in every SSRC sent
    Media::Streams::Call* call = nullptr;
    Media::Streams::Transport* transport = nullptr;
    float captureScale = 1.0f;
    bool p2p = false;

    bool operator!=(const SendStreamSettings& o) const
    {
        return device != o.device || capability != o.capability || ownerId != o.ownerId || call != o.call ||
               transport != o.transport || !(captureScale == o.captureScale) || p2p != o.p2p;
    }
};

struct EncoderParams {
    uint32_t codec = CODEC_VP8;
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t frameRate = 0;
    uint32_t minBitrate = 0; // kbps
    uint32_t maxBitrate = 0; // kbps
    uint32_t pixelFormat = PF_NONE;
    uint32_t rotation = 0;
};

class SendStream final : private Capturer::Owner {
public:
    // The channel's report of a capture device that failed to start (flag 1: after the failbacks).
    using DeviceFailure = std::function<void(const Device&, const DevCapability&, int flag)>;

    SendStream(uint32_t channelId, Media::Video::VideoSinkInterface* encoderSink, DeviceFailure onDeviceFailure);
    ~SendStream() override;

    const SendStreamSettings& settings() const { return m_settings; }
    // Throws what a step throws (qv::VoIPException), after stopping and resetting the stream.
    void configure(const SendStreamSettings& settings);
    void stopAndReset();
    void captureFailback();
    void captureFailed();
    // Once a statistics tick: the fifth tick after a camera started without a frame raises the
    // no-picture alarm (and the failbacks); with frames after an engine failback, reports its success.
    void checkNoPicture();

    // Bit L enables simulcast layer L (quality type L: 720p, 360p, 180p); 0 sends nothing.
    void setEnabledFlows(int32_t mask);
    EncoderParams computeEncoderParams(const DevCapability& capability, bool sizeFromCapability) const;
    // The SSRC of a layer as the RTP header carries it: the bytes of flow code << 28 | owner id,
    // reversed (the value read back from the header and reversed again has the flow code on top).
    static uint32_t layerSsrc(int layer, uint32_t ownerId);

    bool capturing() const { return bool(m_module); }
    bool sending() const { return m_encoderStream != nullptr; }
    const DevCapability& captureCapability() const { return m_captureCapability; }
    uint32_t framesReceived() const { return m_framesReceived; }

private:
    void configureCapture(const Device& oldDevice, const DevCapability& oldCapability);
    void startSending();
    void stopSending();
    void startCapture();
    void stopCapture(bool announce);
    void OnFrame(const Media::Video::VideoFrame& frame) override;
    void onCapturedFrame(const VideoSize& captured, const VideoSize& output) override;

    uint32_t m_channelId;
    Media::Video::VideoSinkInterface* m_encoderSink;
    DeviceFailure m_onDeviceFailure;
    SendStreamSettings m_settings;
    Capturer m_capturer;
    RefObj::Ptr<Media::Video::Capture::VideoCaptureModule> m_module;
    DevCapability m_captureCapability;
    EncoderParams m_encoderParams;
    int32_t m_flowsMask = 0;
    std::mutex m_stateMutex; // capture engine and format, the first-frame mark, the encoder stream
    Media::Video::VideoSendStream* m_encoderStream = nullptr;
    int32_t m_captureEngine = -1;
    uint32_t m_capturePixelFormat = PF_NONE;
    bool m_firstFrameSeen = false;
    std::atomic<uint32_t> m_framesReceived{0};
    int32_t m_statsTicks = 0;
    bool m_engineFailbackTried = false;
    bool m_capabilityFailbackTried = false;
    int32_t m_previousEngine = -1;
    std::mutex m_statsMutex;
    VideoSize m_sourceSize, m_scaledSize;
    RateMeter m_sourceRate{10};
};

} // namespace qv::ViE
