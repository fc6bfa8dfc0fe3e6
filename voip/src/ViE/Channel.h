#pragma once
// qv::ViE::Channel: the video of one call, the call's media engine of type 8. The engine numbers
// and registers it (Engine::createChannel); it owns the call's media-layer Call and the send
// stream, which it configures from the session's applied video settings on the engine's loop:
// camera and capability from the facade, the owner id from the bridge session id, the transport
// of the call's video. The bridge's RTCP reaches the RTCP observer (its flow requests enable the
// send stream's layers) and the media-layer Call (NACK and PLI of the sent layers). Its statistics
// Video events go to the session's facade agent on the service loop. The statistics tick fills the send layers and capture statistics, then runs the
// no-picture alarm. Receive: the bridge's RTP for a slot (SSRC: the slot, then bits 8-15 of our
// session id, on the wire) gets a receive stream and a ReceiveSlot on the engine's loop, whose
// last decoded picture lockRenderFrame lends out; other SSRCs are dropped. The client config
// (shown slots, their qualities, the send quality) is announced to the bridge at each
// configuration, at a new slot and at a change of the allowed render quality. A new slot stream
// reaches the facade's agent as the map of slots to their senders' peer ids with the shown mask.

#include "MediaEngine.h"
#include "ViE/Engine.h"
#include "ViE/OveruseObserver.h"
#include "ViE/ReceiveSlot.h"
#include "ViE/RtcpObserver.h"
#include "ViE/SendStream.h"
#include "ViE/SourcesQuality.h"
#include "ViE/VideoEngine.h"

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace qv::ViE {

class Channel final : public MediaEngine, public ChannelTicker, private RtcpObserver, private OveruseObserver {
public:
    Channel(uint32_t id, ASIO::EventLoop& serviceLoop);
    ~Channel() override;

    uint32_t id() const { return m_id; }

    // From the facade, any thread: keeps the settings and posts a configuration.
    void setVideoSettings(const VideoEngine::Settings& settings);
    VideoEngine::Settings videoSettings() const;

    std::shared_ptr<Frame> lockRenderFrame(uint32_t sourceType);
    void releaseRenderFrame(const std::shared_ptr<Frame>& frame);
    void setSendQuality(int32_t quality);
    int32_t sendQuality() const { return m_sendQuality.load(); }
    // The last statistics tick's snapshot (the engine's loop).
    const ChannelStats& stats() const { return m_stats; }
    // A camera that failed to start (flag 1: after every failback) goes to the session's agent.
    void notifyCaptureDevice(const Device& device, const DevCapability& capability, int flag);

    // MediaEngine, on the service loop.
    void setDestination(const Endpoint& endpoint) override;
    void stop() override;
    void onRTPPacket(const uint8_t* data, uint32_t length) override;
    void onRTCPPacket(const uint8_t* data, uint32_t length) override;
    int32_t localPort() const override { return -1; }

    // ChannelTicker: the engine's timer, on a worker, engine lock held.
    void onStatsTimer() override;

private:
    void postConfigure();
    void configure(); // the engine's loop
    void onPictureLossRequest(uint32_t mediaSsrc) override;
    void onFlowsRequested(uint32_t flows) override;
    void onSlotMaskChanged(uint32_t mask) override;
    void onOveruseChanged(uint32_t mask) override;
    void onCaptureScaleChanged(float scale) override;
    void onRenderQualityChanged() override { announceClientConfig(); }
    void onRenderStreamLimitChanged() override {}
    void readNetworkTotals(); // the service loop
    // The engine's loop.
    void onSlotPacket(const std::vector<uint8_t>& packet);
    void stopReceiving();
    void announceClientConfig();
    void reportStreams();              // the session's agent hears of the slots with a stream
    uint32_t clientConfigMask() const; // the first receiveStreams slots of the settings

    const uint32_t m_id;
    mutable std::mutex m_lock; // the settings and what the service loop hands over below
    VideoEngine::Settings m_videoSettings;
    bool m_haveSettings = false;
    Media::Streams::Transport* m_sendTransport = nullptr;
    uint32_t m_ownerId = 0;
    std::weak_ptr<VoIPSession> m_owner;
    std::optional<NetworkTotals> m_networkTotals; // as last read on the service loop
    struct Slot {
        std::shared_ptr<ReceiveSlot> sink;
        Media::Video::VideoReceiveStream* stream = nullptr; // owned by m_call
    };
    mutable std::mutex m_slotsLock; // m_slots; its streams are touched on the engine's loop only
    std::map<uint32_t, Slot> m_slots;
    // The engine's loop only.
    SourcesQuality m_sourcesQuality;
    bool m_foreignLogged = false;
    std::unique_ptr<Media::Streams::Call> m_call;
    std::shared_ptr<SendStream> m_sendStream;
    ChannelStats m_stats; // the last statistics tick's
    uint32_t m_slotMask = 0;
    float m_captureScale = OveruseObserver::fullCaptureScale;
    bool m_forcedCaptureOveruse = false;
    std::atomic<int32_t> m_sendQuality{-1};
};

} // namespace qv::ViE
