#pragma once
// qv::ViE::ChannelSettings: what the media dispatcher hands a call's video channel in one setup:
// the facade's video settings with the call's destination, the own conference session id (the
// session's "SESSION_ID"; 0: the SBC record's) and whether a video media engine is registered for
// the call. Copies share the external frame buffer.
#include "ViE/VideoEngine.h"

#include <boost/asio/ip/udp.hpp>

#include <cstdint>
#include <map>

namespace qv::ViE {

struct ChannelSettings {
    using Endpoint = boost::asio::ip::udp::endpoint;

    Device captureDevice;
    DevCapability captureCapability;
    uint32_t renderFormat = PF_I420;
    Endpoint destination{boost::asio::ip::address_v4::any(), 0};
    uint32_t sessionId = 0;
    uint32_t receiveStreams = 25;
    uint32_t viewLayout = VideoEngine::Sidebar;
    uint32_t viewLayoutFlags = 0;
    VideoSize minTileSize;
    VideoSize maxTileSize;
    std::map<uint32_t, int32_t> sourcesQuality;
    DevCapability externalCapability;
    FrameBuffer externalFrame;
    bool externalCapture = false;
    CaptureCallback::Ptr captureCallback;
    bool forceCaptureOveruse = false;
    bool forceRenderOveruse = false;
    bool captureOveruseHandling = true;
    bool renderOveruseHandling = true;
    bool mediaAttached = false;
    bool conferenceMode = false;
    bool spectatorMode = false;
    bool discardPrimary = false;
    bool forceRefresh = false;
    bool selfViewStream = true;
    bool selfMirroring = true;

    static ChannelSettings from(const VideoEngine::Settings& settings, const Endpoint& destination, uint32_t sessionId,
                                bool mediaAttached);
    // The video settings part (videoNegotiated: mediaAttached).
    VideoEngine::Settings videoSettings() const;
};

} // namespace qv::ViE
