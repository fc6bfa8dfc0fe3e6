#pragma once
// qv::ViE::SendStream: carries one channel's camera (or an external source the program feeds) to the
// media layer's VideoSendStream. configure() opens the camera through the engine's device manager
// and the capture back-end factory; frames go through the capturer to OnFrame, then the capture
// callback (a frame processor that may swallow frames), the local preview sink and the encoder. The
// first frame confirms the capture settings to the engine; a frame of another size than the encoder
// expects posts one encoder reconfiguration to the engine's loop and frames are dropped until it ran.
// A configuration that restarts capture ends the old capture before the new encoder size applies and
// voids a reconfiguration posted before it: a frame of the old size is no mismatch.
// When a camera delivers nothing the no-picture alarm calls captureFailback(): another capability
// first, then the other capture engine, then captureFailed() gives up and reports the device.
// Sending: the enabled flows (bit L: quality type L) build the VideoSendStream with those layers,
// smallest first, rates from the profiles in bps (kbps x 1000: the layer rates rule; the stream-wide
// figure is the doubled kbps sum as it stands), handed over by a StreamFactory, SSRCs the byte
// reversal of flow code << 28 | owner id. The stream is the encoder's video source: the encoder
// registers its sink (AddOrUpdateSink) inside the stream's start, under the state lock, and frames
// are handed to that sink, turned upright first when its wants ask for it. Every packet the encoder sends passes
// SendRtp, which lets out only the owner's SSRCs. Runs on the engine's event loop except OnFrame
// (the capturer's worker), onCapturedFrame (the camera's thread) and the packet path (encoder
// threads). Lock order: state before statistics; the send lock is taken last. Owned through a
// shared reference: a posted reconfiguration keeps the stream until it ran.

#include "Media/Streams/Call.h"
#include "Media/Video/Capture/VideoCaptureModule.h"
#include "Media/Video/VideoSinkInterface.h"
#include "Media/Video/VideoSourceInterface.h"
#include "Utils/Mutex.h"
#include "Utils/Result.h"
#include "ViE/CaptureCallback.h"
#include "ViE/Capturer.h"
#include "ViE/Device.h"
#include "ViE/Error.h"
#include "ViE/ExternalCaptureModule.h"
#include "ViE/Frame.h"
#include "ViE/RateMeter.h"
#include "ViE/Stats.h"
#include "ViE/Types.h"

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace qv::ViE {

struct SendStreamSettings {
    Device device;
    DevCapability capability;
    uint32_t ownerId = 0; // the channel's session id: its low 28 bits are in every SSRC sent
    Media::Streams::Call* call = nullptr;
    Media::Streams::Transport* transport = nullptr;
    DevCapability externalCapability;
    FrameBuffer stillFrame; // pushed into the external source, again every statistics tick
    bool external = false;
    uint32_t viewLayout = 0;
    CaptureCallback::Ptr captureCallback;
    float captureScale = 1.0f;
    bool preview = true;
    bool p2p = false;

    bool operator!=(const SendStreamSettings& o) const
    {
        return device != o.device || capability != o.capability || ownerId != o.ownerId || call != o.call ||
               transport != o.transport || externalCapability != o.externalCapability ||
               !(stillFrame == o.stillFrame) || external != o.external || viewLayout != o.viewLayout ||
               captureCallback.get() != o.captureCallback.get() || !(captureScale == o.captureScale) ||
               preview != o.preview || p2p != o.p2p;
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

class SendStream final : public std::enable_shared_from_this<SendStream>,
                         private Capturer::Owner,
                         public Media::Streams::Transport,
                         public Media::Video::VideoSourceInterface {
public:
    // The channel's report of a capture device that failed to start (flag 1: after the failbacks).
    using DeviceFailure = std::function<void(const Device&, const DevCapability&, int flag)>;
    // The channel's send quality (a quality type, -1 none), on a change.
    using QualityChange = std::function<void(int32_t quality)>;

    // previewSink: where frames that match the encoder go as the local preview (may be null).
    SendStream(uint32_t channelId, Media::Video::VideoSinkInterface* previewSink, DeviceFailure onDeviceFailure,
               QualityChange onQualityChange = {});
    ~SendStream() override;

    const SendStreamSettings& settings() const { return m_settings; }
    // A step's refusal comes back after the stream was stopped and reset; failureText() words it.
    Utils::Result<void, Error> configure(const SendStreamSettings& settings);
    // For good: later reconfigurations are skipped.
    void stopAndReset();
    // A failback that cannot start is logged and ends in captureFailed().
    void captureFailback();
    void captureFailed();
    // Once a statistics tick: the fifth tick after a camera started without a frame raises the
    // no-picture alarm (and the failbacks); with frames after an engine failback, reports its success.
    // An external source with a still picture gets it again.
    void checkNoPicture();
    // Once a statistics tick, before checkNoPicture: the sent layers (by quality type) and capture.
    void captureStats(std::array<StreamStats, 3>& send, CaptureStats& capture);

    // Bit L enables simulcast layer L (quality type L: 720p, 360p, 180p); 0 sends nothing.
    Utils::Result<void, Error> setEnabledFlows(int32_t mask);
    // No preview frames from now on (a call in progress has ended when this returns).
    void clearPreviewSink();
    void setSendPaused(bool paused);
    bool sendPaused();
    Utils::Result<EncoderParams, Error> computeEncoderParams(const DevCapability& capability,
                                                             bool sizeFromCapability) const;
    // On the engine's loop: new encoder size after a capture size mismatch.
    Utils::Result<void, Error> reconfigureEncoder(uint32_t width, uint32_t height, int32_t rotation);
    // The log text of a refusal: with the device and capability it concerns where the step named them.
    std::string failureText(Error error) const;
    // True when the external module took the picture.
    bool pushExternalFrame(const uint8_t* data, uint32_t size, uint32_t pixelFormat, uint32_t width, uint32_t height);
    // The SSRC of a layer as the RTP header carries it: the bytes of flow code << 28 | owner id,
    // reversed (the value read back from the header and reversed again has the flow code on top).
    static uint32_t layerSsrc(int layer, uint32_t ownerId);
    // The encoder's packets: RTP whose SSRC does not carry the owner id is dropped (and logged).
    // Both answer true, also without a transport.
    bool SendRtp(const uint8_t* packet, size_t length, const Media::Streams::PacketOptions& options) override;
    bool SendRtcp(const uint8_t* packet, size_t length) override;
    // The encoder's sink and its wants, replacing earlier ones; RemoveSink forgets the stored one.
    // Called by the media layer inside start and stop sending, where the state lock is held.
    void AddOrUpdateSink(Media::Video::VideoSinkInterface* sink, const Media::Video::VideoSinkWants& wants) override
        TK_NO_THREAD_SAFETY_ANALYSIS;
    void RemoveSink(Media::Video::VideoSinkInterface* sink) override TK_NO_THREAD_SAFETY_ANALYSIS;

    bool capturing() const { return bool(m_module); }
    bool sending() const
    {
        Utils::MutexLock lock(m_stateMutex);
        return m_encoderStream != nullptr;
    }
    // The media layer's stream while sending; the engine's loop only.
    Media::Video::VideoSendStream* encoderStream()
    {
        Utils::MutexLock lock(m_stateMutex);
        return m_encoderStream;
    }
    const DevCapability& captureCapability() const { return m_captureCapability; }
    EncoderParams encoderParams();
    int32_t sendQuality() const { return m_sendQuality; }
    uint32_t framesReceived();
    uint32_t framesSkipped();

private:
    Utils::Result<void, Error> apply(const SendStreamSettings& next);
    Utils::Result<void, Error> configureCapture(const SendStreamSettings& next);
    Utils::Result<void, Error> chooseP2PCapability();
    Utils::Result<void, Error> startSending();
    void stopSending();
    Utils::Result<void, Error> startCapture();
    Utils::Result<void, Error> startExternalCapture();
    void stopCapture(bool announce);
    void resetStats();
    Utils::Result<void, Error> updateSendQuality(uint32_t width, uint32_t height, uint32_t frameRate);
    Utils::Result<void, Error> tryFailback();
    // Keeps the text of a refusal that names its device or capability for failureText.
    Utils::Failure<Error> refuse(Error error, std::string text);
    void postEncoderReconfigure(uint32_t width, uint32_t height, int32_t rotation, uint32_t generation);
    void deliverToEncoder(Media::Video::VideoFrame frame, float scale, const VideoSize& capturerScaled)
        TK_REQUIRES(m_stateMutex);
    void OnFrame(const Media::Video::VideoFrame& frame, const VideoSize& capturerScaled) override;
    void onCapturedFrame(const VideoSize& captured, const VideoSize& output) override;

    uint32_t m_channelId;
    Media::Video::VideoSinkInterface* m_previewSink TK_GUARDED_BY(m_stateMutex);
    DeviceFailure m_onDeviceFailure;
    QualityChange m_onQualityChange;
    SendStreamSettings m_settings;
    Capturer m_capturer;
    RefObj::Ptr<Media::Video::Capture::VideoCaptureModule> m_module;
    RefObj::Ptr<ExternalCaptureModule> m_external; // the module as well, while capture is external
    DevCapability m_captureCapability;
    int32_t m_flowsMask = 0;
    // The members down to m_shutDown, the encoder stream and frame hand-over (the preview sink).
    mutable Utils::Mutex m_stateMutex TK_ACQUIRED_BEFORE(m_statsMutex, m_sendMutex);
    EncoderParams m_encoderParams TK_GUARDED_BY(m_stateMutex);
    Media::Video::VideoSendStream* m_encoderStream TK_GUARDED_BY(m_stateMutex) = nullptr;
    Media::Video::VideoSinkInterface* m_encoderSink TK_GUARDED_BY(m_stateMutex) = nullptr;
    // What the encoder's sink asked for with it (a turned picture, for one).
    Media::Video::VideoSinkWants m_encoderWants TK_GUARDED_BY(m_stateMutex);
    int32_t m_captureEngine TK_GUARDED_BY(m_stateMutex) = -1;
    uint32_t m_capturePixelFormat TK_GUARDED_BY(m_stateMutex) = PF_NONE;
    bool m_firstFrameSeen TK_GUARDED_BY(m_stateMutex) = false;
    uint32_t m_framesReceived TK_GUARDED_BY(m_stateMutex) = 0;
    uint32_t m_framesSkipped TK_GUARDED_BY(m_stateMutex) = 0;
    bool m_reconfigurePending TK_GUARDED_BY(m_stateMutex) = false;
    // Counts the configurations of the encoder parameters.
    uint32_t m_encoderGeneration TK_GUARDED_BY(m_stateMutex) = 0;
    bool m_sendPaused TK_GUARDED_BY(m_stateMutex) = false;
    bool m_shutDown TK_GUARDED_BY(m_stateMutex) = false;
    Utils::Mutex m_callbackMutex; // the frame processor and the scale as the frame path reads them
    CaptureCallback::Ptr m_callback TK_GUARDED_BY(m_callbackMutex);
    float m_scale TK_GUARDED_BY(m_callbackMutex) = 1.0f;
    Utils::Mutex m_sendMutex; // the packet path's transport and owner id
    Media::Streams::Transport* m_sendTransport TK_GUARDED_BY(m_sendMutex) = nullptr;
    uint32_t m_sendOwnerId TK_GUARDED_BY(m_sendMutex) = 0;
    Utils::Mutex m_statsMutex; // the sizes and rate meters
    VideoSize m_sourceSize TK_GUARDED_BY(m_statsMutex);
    VideoSize m_scaledSize TK_GUARDED_BY(m_statsMutex);
    VideoSize m_encoderScaledSize TK_GUARDED_BY(m_statsMutex);
    RateMeter m_sourceRate TK_GUARDED_BY(m_statsMutex){10};
    RateMeter m_preEncodeRate TK_GUARDED_BY(m_statsMutex){10};
    // The engine's loop only.
    int32_t m_statsTicks = 0;
    bool m_engineFailbackTried = false;
    bool m_capabilityFailbackTried = false;
    int32_t m_previousEngine = -1;
    int32_t m_sendQuality = -1;
    RateMeter m_postEncodeRate{10};
    uint32_t m_lastFramesEncoded = 0;
    std::array<uint64_t, 3> m_lastBytes{};
    std::optional<Error> m_failure; // the last refusal kept by refuse(), and its text
    std::string m_failureText;
};

} // namespace qv::ViE
