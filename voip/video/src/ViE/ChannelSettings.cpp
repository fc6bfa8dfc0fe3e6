#include "ViE/ChannelSettings.h"

namespace qv::ViE {

ChannelSettings ChannelSettings::from(const VideoEngine::Settings& s, const Endpoint& destination, uint32_t sessionId,
                                      bool mediaAttached)
{
    ChannelSettings c;
    c.captureDevice = s.captureDevice;
    c.captureCapability = s.captureCapability;
    c.renderFormat = s.renderFormat;
    c.destination = destination;
    c.sessionId = sessionId;
    c.receiveStreams = s.receiveStreams;
    c.viewLayout = s.viewLayout;
    c.viewLayoutFlags = s.viewLayoutFlags;
    c.minTileSize = s.minTileSize;
    c.maxTileSize = s.maxTileSize;
    c.sourcesQuality = s.sourcesQuality;
    c.externalCapability = s.externalCapability;
    c.externalFrame = s.externalFrame;
    c.externalCapture = s.externalCapture;
    c.captureCallback = s.captureCallback;
    c.forceCaptureOveruse = s.captureOveruse;
    c.forceRenderOveruse = s.renderOveruse;
    c.captureOveruseHandling = s.captureOveruseHandling;
    c.renderOveruseHandling = s.renderOveruseHandling;
    c.mediaAttached = mediaAttached;
    c.conferenceMode = s.conferenceMode;
    c.spectatorMode = s.spectatorMode;
    c.discardPrimary = s.discardPrimary;
    c.forceRefresh = s.forceRefresh;
    c.selfViewStream = s.selfViewStream;
    c.selfMirroring = s.selfMirroring;
    return c;
}

VideoEngine::Settings ChannelSettings::videoSettings() const
{
    VideoEngine::Settings s;
    s.captureDevice = captureDevice;
    s.captureCapability = captureCapability;
    s.renderFormat = renderFormat;
    s.viewLayout = viewLayout;
    s.viewLayoutFlags = viewLayoutFlags;
    s.minTileSize = minTileSize;
    s.maxTileSize = maxTileSize;
    s.sourcesQuality = sourcesQuality;
    s.receiveStreams = receiveStreams;
    s.discardPrimary = discardPrimary;
    s.forceRefresh = forceRefresh;
    s.conferenceMode = conferenceMode;
    s.externalCapability = externalCapability;
    s.externalFrame = externalFrame;
    s.externalCapture = externalCapture;
    s.captureCallback = captureCallback;
    s.captureOveruse = forceCaptureOveruse;
    s.renderOveruse = forceRenderOveruse;
    s.captureOveruseHandling = captureOveruseHandling;
    s.renderOveruseHandling = renderOveruseHandling;
    s.videoNegotiated = mediaAttached;
    s.spectatorMode = spectatorMode;
    s.selfViewStream = selfViewStream;
    s.selfMirroring = selfMirroring;
    return s;
}

} // namespace qv::ViE
