#pragma once
// qv::VideoEngine: the video side of one VoIP session as the call code sees it. The call code sets
// camera, capability, capture callback, layout, tile sizes and render format in a pending copy of
// the video settings and hands the whole copy over in one step (applySettings) to the session's
// media dispatcher, which keeps it for the call and applies it to its video channel; the applied
// copy is also kept here, beside the pending one, for the apply log and for a channel that finds
// no settings of its own when it gets its destination. The facade also lends the channel's render
// frames to the UI's video views, lists cameras through the process-wide engine, and holds the one
// agent through which the session's video events reach the call code (on the service loop).
// Setters and applySettings come from one thread at a time; lockFrame and releaseFrame from any.
// Lives in ViE/ beside the channel it drives; the name is the one the call code knows (qv::).
// It is the session's VideoFacade: the VoIP client makes one per session through the video
// engine's facade factory (ViE::VideoFacadeFactory).
// Capture only (a client that never calls, such as a device preview): the applied camera opens on
// the video engine itself (ViE::LocalCapture) instead of the session's channel; each frame passes
// the capture callback and reaches the agent's onFramesReady as the own picture (source type 256),
// on the capture module's thread, and lockFrame(256) lends the newest one.

#include "VideoFacade.h"
#include "ViE/CaptureCallback.h"
#include "Utils/Result.h"
#include "ViE/Device.h"
#include "ViE/Error.h"
#include "ViE/Frame.h"
#include "ViE/Types.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace qv {

class VoIPSession;
namespace ViE {
class VideoDispatch;
}

class VideoEngine : public VideoFacade {
public:
    struct State; // the facade's own record, opaque outside
    enum ViewLayout : uint32_t { Sidebar = 0, Gallery = 1 };

    struct Settings {
        ViE::Device captureDevice;
        ViE::DevCapability captureCapability;
        uint32_t renderFormat = ViE::PF_I420;
        uint32_t viewLayout = Sidebar;
        uint32_t viewLayoutFlags = 0;
        ViE::VideoSize minTileSize;
        ViE::VideoSize maxTileSize;
        std::map<uint32_t, int32_t> sourcesQuality; // key -> quality type
        uint32_t receiveStreams = 25;               // 1..25
        bool discardPrimary = false;
        bool forceRefresh = false;
        bool conferenceMode = false;
        ViE::DevCapability externalCapability;
        ViE::FrameBuffer externalFrame;
        bool externalCapture = false;
        ViE::CaptureCallback::Ptr captureCallback;
        bool captureOveruse = false; // forced
        bool renderOveruse = false;  // forced
        bool captureOveruseHandling = true;
        bool renderOveruseHandling = true;
        bool videoNegotiated = false; // the dispatcher's own flag (the signalling added video): an apply does not change it
        bool spectatorMode = false;
        bool selfViewStream = true;
        bool selfMirroring = true;

        bool operator==(const Settings&) const = default;
    };

    // The listener of the session's video events. The dispatcher's loop calls it; whichever of agent
    // and facade goes first breaks their link.
    class Agent {
    public:
        virtual ~Agent();
        // Capture only: the newest picture by source type (256, the own camera), on the capture
        // module's thread under the facades' lock (the agent may lock and release frames, but
        // must not change any facade's agent from it).
        virtual void onFramesReady(const std::map<uint32_t, std::shared_ptr<ViE::Frame>>& /*frames*/) {}
        // Tile -> owner of the tiles with a new picture; an owner with kBlackOwner set shows no
        // picture (a placeholder, or a tile no stream fills), its presenter the rest of the value.
        static constexpr uint32_t kBlackOwner = 0x80000000u;
        virtual void onVideoStreamsChanged(const std::map<uint32_t, uint32_t>& streams, uint32_t mask) = 0;
        virtual void onVideoStreamingStatusChanged(bool on) = 0;
        virtual void onPresentersChainChanged(int32_t kind, const std::vector<uint32_t>& sessions, uint32_t value) = 0;
        virtual void onVideoPresentersStackUpdated(uint32_t first, uint32_t second) = 0;
        virtual void onVideoRewindingEnded() = 0;
        virtual void onVideoOveruseDetected(uint32_t sources) = 0;
        virtual void onStartCaptureDeviceFailure(const ViE::Device& device, const ViE::DevCapability& capability,
                                                 bool flag) = 0;
        // A session named in an incoming conference text; false puts it on the forbidden list.
        virtual bool isSessionAllowed(uint32_t /*sessionId*/) { return true; }

    private:
        friend class VideoEngine;
        State* m_link = nullptr;
    };

    explicit VideoEngine(std::shared_ptr<VoIPSession> session);
    virtual ~VideoEngine();
    VideoEngine(const VideoEngine&) = delete;
    VideoEngine& operator=(const VideoEngine&) = delete;

    void setAgent(Agent* agent);
    Agent* agent() const;
    // Before the first apply, for good: the settings run the camera without a call (above).
    void setCaptureOnly();
    bool captureOnly() const;
    // Capture only: the camera of the last apply runs.
    bool capturing() const;
    // The agent's answer for a session named in a conference text (true without an agent).
    bool acceptsSession(uint32_t sessionId) const override;

    // Pending settings; nothing reaches the channel before applySettings.
    void setCaptureDevice(const ViE::Device& device, const ViE::DevCapability& capability);
    void setCaptureCallback(ViE::CaptureCallback::Ptr callback);
    // ViE::Error::StreamCountOutOfRange for a number of streams outside 1..25 (nothing changes).
    Utils::Result<void, ViE::Error> setViewLayout(uint32_t layout, uint32_t receiveStreams, bool discardPrimary,
                                                  bool forceRefresh);
    // ViE::Error::TileSizesOrder when the maximum is lower than the minimum (heights only; nothing changes).
    Utils::Result<void, ViE::Error> setTileSizes(const ViE::VideoSize& minimum, const ViE::VideoSize& maximum);
    void setRenderFormat(uint32_t format);
    void setRenderOveruseHandling(bool on);
    uint32_t viewLayout() const;
    const Settings& pendingSettings() const;
    bool dirty() const;

    // Logs what changed against the applied settings and hands the pending copy to the session's
    // video channel; nothing when nothing was set since the last apply.
    void applySettings();

    // A render frame of slot sourceType (0-24; 256 the own camera) from the session's video channel
    // (capture only: the newest camera picture for 256), or empty.
    std::shared_ptr<ViE::Frame> lockFrame(uint32_t sourceType);
    void releaseFrame(const std::shared_ptr<ViE::Frame>& frame);
    // Empty while no video engine runs.
    std::vector<ViE::Device> devices();
    std::vector<ViE::DevCapability> capabilities(const ViE::Device& device);

    // For the session's video channel: the settings last applied for the session (false when no
    // facade of the session applied any), and the session's agent, called under the facades' lock
    // (an agent must not destroy its facade from a call).
    static bool appliedSettings(const VoIPSession* session, Settings& out);
    static void withAgent(const VoIPSession* session, const std::function<void(Agent&)>& fn);

private:
    std::shared_ptr<ViE::VideoDispatch> dispatcher() const;
    void applyCaptureOnly();

    std::unique_ptr<State> m_state;
};

} // namespace qv
