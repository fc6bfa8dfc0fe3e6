#pragma once
// qv::ViE::Channel: the video of one call, the call's media engine of type 8. The engine numbers
// and registers it (Engine::createChannel); it owns the call's media-layer Call, the send stream
// and up to 25 receive streams, one per conference slot. The send stream is configured from the
// session's applied video settings on the engine's loop: camera and capability from the facade,
// the owner id from the bridge session id, the transport of the call's video; the camera's
// pictures also go to the self render stream (source type 256), the local preview.
// Receive (the engine's loop): a slot's RTP names the slot in the SSRC's first wire byte, bits
// 8-15 of our session id in the second, and the sender (28 bits) with the bss bit in the first
// CSRC; with peer-to-peer up, the SSRC's bytes (little-endian) name the sender instead. A source
// new to its slot opens a receive stream when the packet starts a VP8 key frame (or the source is
// bss, or peer-to-peer is up); otherwise a picture-loss request goes out, at most once per age
// period of the key-frame request map (the statistics tick marks, then erases). Receive streams
// are render streams: the UI locks a slot's picture (lockRenderFrame), counted per picture, and
// the writer never waits. The first new picture of a stream raises the streams notice: at most
// one is outstanding; the facade's agent hears the slots with new pictures and their owners on the
// service loop, then the notice is enabled again. The bridge's RTCP reaches the RTCP observer
// (APP subtype 2: the flows to send, one state per quality type) and the media-layer Call.
// The client config (the slot mask, per-slot qualities, the send quality, slot -> owner locks)
// goes to the bridge at each configuration, new stream, send-quality and render-limit change.
// Without the video media attached (a camera before the call's video, or video dropped mid-call)
// the presenters' slots hold placeholders: black, bss, no media-layer stream, opened for the front
// chain's sessions; the speaker ranks choose the primary presenter.
// Locks: the channel lock (m_slotsLock: places, key-frame map, slot masks, the render registry)
// before the settings lock (m_lock) and the notification lock; receive streams are started and
// stopped outside them.

#include "MediaEngine.h"
#include "Media/Video/FrameMemory.h"
#include "Media/Video/VideoSinkInterface.h"
#include "Utils/Mutex.h"
#include "ViE/ChannelSettings.h"
#include "ViE/Engine.h"
#include "ViE/OveruseObserver.h"
#include "ViE/PresentersChain.h"
#include "ViE/PresentersRelay.h"
#include "ViE/ReceiveStream.h"
#include "ViE/RenderStream.h"
#include "ViE/Renderer.h"
#include "ViE/RouterState.h"
#include "ViE/RtcpObserver.h"
#include "ViE/SendStream.h"
#include "ViE/SourcesQuality.h"
#include "ViE/VideoEngine.h"

#include <array>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace qv::ViE {

class Channel final : public MediaEngine,
                      public ChannelTicker,
                      public PresentersRelay,
                      public RenderStreamHost,
                      private Renderer::Owner,
                      private RtcpObserver,
                      private OveruseObserver {
public:
    Channel(uint32_t id, ASIO::EventLoop& serviceLoop);
    ~Channel() override;

    uint32_t id() const { return m_id; }

    // From the dispatcher, any thread: keeps the settings and posts a configuration; a session id
    // other than 0 becomes the own id as in setup(ChannelSettings).
    void setVideoSettings(const VideoEngine::Settings& settings, uint32_t sessionId = 0);
    // The same, returning once the engine's loop applied them (never from that loop). After the
    // stop, both only log that the channel is stopped.
    void setup(const VideoEngine::Settings& settings);
    VideoEngine::Settings videoSettings() const;
    // The dispatcher's setup, on the service loop: a session id other than 0 becomes the own id
    // (kept through later destinations; 0 leaves the SBC record's), a new destination (not
    // 0.0.0.0:0) goes to the transport, then the settings (mediaAttached as videoNegotiated) are
    // applied and the call returns once the engine's loop did so.
    void setup(const ChannelSettings& settings);
    // true: the media base's current encryption goes to the transport, if there is one (a later
    // transport takes it when it is made); false changes nothing.
    void setMediaEncryption(bool on);

    // The UI, any thread: the picture of a slot (0-24; 256 the own preview), the same record while
    // locked, counted; a release per lock gives it back to its stream.
    std::shared_ptr<Frame> lockRenderFrame(uint32_t sourceType);
    void releaseRenderFrame(const std::shared_ptr<Frame>& frame);
    void setSendQuality(int32_t quality);
    int32_t sendQuality() const { return m_sendQuality.load(); }
    // The last statistics tick's snapshot (the engine's loop).
    const ChannelStats& stats() const { return m_stats; }
    // A camera that failed to start (flag 1: after every failback) goes to the session's agent.
    void notifyCaptureDevice(const Device& device, const DevCapability& capability, int flag);

    // The streams notice (any thread): sent when enabled, else marked pending; enabling again
    // sends a pending one.
    void notifyStreamsChanged() override;
    void enableStreamsNotification();
    // The slots whose stream has a picture new since the last call (slot -> owner) and the
    // rendered mask (the active slots).
    void updateRenderSlots(std::map<uint32_t, uint32_t>& slots, uint32_t& renderedMask);
    // The slot mask of the shown slots (the routed chain's; 0xFFFF with peer-to-peer).
    void onSlotMask(uint32_t mask);
    uint32_t activeSlotMask() const;
    // The engine's loop: the client config rebuilt from the settings, the routed chain and the
    // overuse floor; the sources-quality table follows it, and the RTCP observer sends it when
    // there is a transport pair.
    void updateClientConfig();
    // Tests, on the engine's loop: the quality the table asks for a slot (-1 when not shown).
    std::optional<int32_t> sourceQualityForTests(uint32_t slot) const
    {
        auto q = m_sourcesQuality.quality(slot);
        return q ? std::optional<int32_t>(q.value()) : std::nullopt;
    }
    // The enabled flows (bit j: quality type j) from the bridge's APP entry or the peer-to-peer switch.
    void onFlowsChanged(uint32_t mask);
    // The receive stream of a slot (tests and statistics).
    std::shared_ptr<ReceiveStream> receiveStream(uint32_t slot) const;
    std::shared_ptr<RenderStream> previewStream() const { return m_previewStream; }
    std::shared_ptr<SendStream> sendStream() const { return m_sendStream; }
    // The slot -> owner map of the last chain, and a copy of the router state.
    std::map<uint32_t, uint32_t> slotOwners() const;
    RouterState routerState() const;

    // PresentersRelay: the sessions of the call's conference, the chains of its layout (any
    // thread that changed the relay; the engine's loop here).
    void onSessionsUpdate(uint32_t sessionId) override; // posts
    Sessions getSessions() override;
    void onChainChanged(uint32_t viewLayout, const PresentersChain& chain) override;
    void onStackSizeChanged(uint32_t viewLayout, uint64_t size) override;
    void onRewindingEnded() override;
    bool showsSelf() const override { return m_ownVideoCaptured.load(); }
    // Tests: the pool and clock of the render streams made from now on.
    void setRenderClockForTests(RateMeter::Clock clock);
    // Tests, on the engine's loop: whether the channel holds the media library's call.
    bool hasCallForTests() const { return m_call != nullptr; }

    // MediaEngine, on the service loop.
    void setDestination(const Endpoint& endpoint) override;
    // Starts nothing (setup does): logs so and returns once the engine's loop ran the step.
    void start() override;
    // Returns once the engine's loop has stopped the streams (at most 10 s; at once on the loop).
    void stop() override;
    void onRTPPacket(const uint8_t* data, uint32_t length) override;
    void onRTCPPacket(const uint8_t* data, uint32_t length) override;
    void onTransportSelected(int32_t transportType, bool selected) override;
    int32_t localPort() const override { return -1; }

    // ChannelTicker: the engine's timer, on a worker, engine lock held.
    void onStatsTimer() override;

    // RenderStreamHost: the render streams of the slots and the preview, for the renderer.
    void registerStream(RenderStream* stream) override;
    void unregisterStream(RenderStream* stream) override;
    void setFrameReady() override;

private:
    class PreviewSink final : public Media::Video::VideoSinkInterface {
    public:
        explicit PreviewSink(Channel& channel) : m_channel(channel) {}
        void OnFrame(const Media::Video::VideoFrame& frame) override;

    private:
        Channel& m_channel;
    };

    void postConfigure();
    // Posts task to the engine's loop and waits for it (at most 10 s; runs it in place on the loop).
    void runOnEngine(const char* what, std::function<void()> task);
    // The engine's loop: applies the kept settings (a failure is logged), then lets a transport
    // that a detach left go.
    void onSetup();
    void applySettings();
    // The camera's send stream from the applied settings, the video's transport, the own id and
    // the path (again after a peer-to-peer switch or a new capture scale); a failure is logged and
    // reported as a camera that did not start.
    void setupSendStream();
    void setupSendStream(const VideoEngine::Settings& settings, Media::Streams::Transport* transport, uint32_t owner,
                         bool p2p);
    // RTCP's and the send stream's path: the pair's adapter (none before a destination), which
    // sends through the direct path while it is selected.
    Media::Streams::Transport* videoTransport(bool p2p);
    bool makeCall(); // false without an engine or when the engine made no call (logged)
    // The media base's encryption came or went: setMediaEncryption(on).
    void onEncryptionChanged(bool on) override;
    void onPictureLossRequest(uint32_t mediaSsrc) override;
    void onFlowsRequested(uint32_t flows) override { onFlowsChanged(flows); }
    void onSlotMaskChanged(uint32_t mask) override { onSlotMask(mask); }
    void onOveruseChanged(uint32_t mask) override;
    void onCaptureScaleChanged(float scale) override;
    void onRenderQualityChanged() override { updateClientConfig(); }
    void onRenderStreamLimitChanged() override;
    void readNetworkTotals(); // the service loop
    // The engine's loop.
    void onSlotPacket(const std::vector<uint8_t>& packet);
    void handleSlotPacket(const std::vector<uint8_t>& packet);
    void refuseSlotPacket(const std::string& reason); // one log line per kind of refusal
    bool openReceiveStream(const StreamSource& source); // false when no call could be made (logged)
    void trimReceiveStreams(std::vector<std::shared_ptr<ReceiveStream>>& out) TK_REQUIRES(m_slotsLock);
    void deliverPacket(const uint8_t* data, size_t length);
    void stopReceiving();
    // The media-attached flag changed (the engine's loop): attached, the local presenter choice
    // starts again; detached, every stream goes, the transport with them, and each former owner
    // gets a placeholder in its slot again.
    void resetReceiving();
    // Closes and releases the transport pair on the service loop unless the media came back first.
    void dropTransport();
    // A placeholder's source: SSRC wire bytes the slot then the owner's low 24 bits, least
    // significant first; bss set.
    static StreamSource placeholderSource(uint32_t slot, uint32_t owner);
    bool slotWanted(uint32_t slot) const TK_REQUIRES(m_slotsLock);
    uint32_t allowedSlotMask() const; // the slots the settings' number of streams keeps open
    uint32_t ownSessionId() const { return m_ownSid.load(); }
    void takeRecordSessionId(uint32_t sessionId) TK_REQUIRES(m_lock);
    uint32_t ownPeerId() const override { return m_ownSid.load(); }
    // A new own session id: the RTCP observer's SSRC and slot prefix, and the relay's id.
    void setSessionId(uint32_t sessionId);
    void applyViewLayout(const VideoEngine::Settings& settings);
    void setViewFormat(const VideoSize& minTile, const VideoSize& maxTile);
    void makePrimaryPresenter(uint32_t sessionId); // posts
    void choosePrimaryBySpeakerRank();
    std::weak_ptr<VoIPSession> owner() const;

    // Kept pixel blocks for the call's pictures; declared first, so it goes after the streams.
    Media::Video::FrameMemory::Use m_frameMemory;
    const uint32_t m_id;
    // The settings and what the service loop hands over below; taken after the channel lock.
    mutable Utils::Mutex m_lock;
    VideoEngine::Settings m_videoSettings TK_GUARDED_BY(m_lock);
    bool m_haveSettings TK_GUARDED_BY(m_lock) = false;
    Media::Streams::Transport* m_sendTransport TK_GUARDED_BY(m_lock) = nullptr;
    uint32_t m_ownerId TK_GUARDED_BY(m_lock) = 0;
    // The own id a setup record named (0: the SBC record's is taken).
    uint32_t m_recordSid TK_GUARDED_BY(m_lock) = 0;
    std::weak_ptr<VoIPSession> m_owner TK_GUARDED_BY(m_lock);
    std::optional<NetworkTotals> m_networkTotals TK_GUARDED_BY(m_lock); // as last read on the service loop
    // The channel lock.
    mutable Utils::Mutex m_slotsLock TK_ACQUIRED_BEFORE(m_lock, m_notifyLock);
    std::array<std::shared_ptr<ReceiveStream>, kSourceTypeCount> m_places TK_GUARDED_BY(m_slotsLock){};
    std::map<uint32_t, bool> m_keyFrameRequests TK_GUARDED_BY(m_slotsLock); // SSRC -> age mark
    // Its slot-ordered chain is rebuilt on reading.
    mutable RouterState m_router TK_GUARDED_BY(m_slotsLock);
    PresentersChain m_chain TK_GUARDED_BY(m_slotsLock); // the last received
    uint32_t m_slotMask TK_GUARDED_BY(m_slotsLock) = 0;
    uint32_t m_slotCount TK_GUARDED_BY(m_slotsLock) = 0;
    uint32_t m_activeSlotMask TK_GUARDED_BY(m_slotsLock) = 0;
    // Slot -> owner session id (locks in the client config).
    std::map<uint32_t, uint32_t> m_slotOwners TK_GUARDED_BY(m_slotsLock);
    // The notification lock.
    Utils::Mutex m_notifyLock;
    bool m_notifyEnabled TK_GUARDED_BY(m_notifyLock) = true;
    bool m_notifyPending TK_GUARDED_BY(m_notifyLock) = false;
    // The engine's loop only.
    SourcesQuality m_sourcesQuality;
    std::set<std::string> m_refusalsLogged; // one line per kind of refused packet
    std::unique_ptr<Media::Streams::Call> m_call;
    std::shared_ptr<RenderStream> m_selfStream;    // the renderer's own-tile placeholder
    std::shared_ptr<RenderStream> m_previewStream; // the camera's pictures, registered while it delivers
    std::atomic<bool> m_previewAttached{false};
    std::shared_ptr<Renderer> m_renderer;
    bool m_rendererStarted = false;
    PreviewSink m_previewSink{*this};
    // Presenters (the engine's loop).
    std::vector<uint32_t> m_frontChain;      // the last reported
    std::vector<uint32_t> m_localPresenters; // front first, while the video media is not attached
    uint32_t m_presenterTicks = 0;
    int64_t m_reportedStackSize = -1;
    VideoEngine::Settings m_applied; // what configure applied of the view
    // What the last pass went with besides the settings; a pass with all of it unchanged (and the
    // camera's send stream set up) does nothing.
    Media::Streams::Transport* m_appliedTransport = nullptr;
    bool m_appliedP2p = false;
    bool m_sendSetupFailed = false;
    int32_t m_minTileQuality = 0, m_maxTileQuality = 0;
    // The applied media-attached flag (the dispatcher's videoNegotiated: the signalling added the
    // call's video). While clear, the presenters' slots hold placeholder streams (black, no
    // media-layer stream) and the channel picks the primary presenter itself.
    std::atomic<bool> m_mediaAttached{false};
    bool m_dropTransport = false; // a detach left the transport to close once the send stream let go
    std::shared_ptr<SendStream> m_sendStream;
    ChannelStats m_stats; // the last statistics tick's
    float m_captureScale = OveruseObserver::fullCaptureScale;
    bool m_forcedCaptureOveruse = false;
    bool m_forcedRenderOveruse = false;
    std::array<int32_t, 3> m_flows{-1, -1, -1}; // per quality type: -1 unknown, 0 off, else its bit
    std::atomic<bool> m_p2p{false};
    std::atomic<uint32_t> m_ownSid{0};
    std::atomic<bool> m_ownVideoCaptured{false};
    std::atomic<uint32_t> m_streamLimit{kSourceTypeCount}; // the overuse observer's, for the slots kept open
    std::atomic<int32_t> m_sendQuality{-1};
    RateMeter::Clock m_renderClock TK_GUARDED_BY(m_lock);
};

} // namespace qv::ViE
