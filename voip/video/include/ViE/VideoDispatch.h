#pragma once
// qv::ViE::VideoDispatch: a call session's media dispatcher as the video engine reports to it:
// the video channel's events (any thread; the dispatcher posts them on to the session's video
// agent), the facade's settings hand-over and the session's engines by media type (8 the video
// channel). The video engine finds it through SessionSeam::dispatcherOf.
#include "MediaEngine.h"
#include "ViE/Device.h"
#include "ViE/VideoEngine.h"

#include <cstdint>
#include <vector>

namespace qv::ViE {

class VideoDispatch {
public:
    virtual ~VideoDispatch() = default;

    virtual void onVideoStreamsChanged() = 0;
    virtual void onVideoStreamingStatusChanged(bool on) = 0;
    virtual void onPresentersChainChanged(int32_t kind, const std::vector<uint32_t>& sessions, uint32_t value) = 0;
    virtual void onVideoPresentersStackUpdated(uint32_t first, uint32_t second) = 0;
    virtual void onVideoRewindingEnded() = 0;
    virtual void onVideoOveruseDetected(uint32_t sources) = 0;
    virtual void onStartCaptureDeviceFailure(const Device& device, const DevCapability& capability, bool flag) = 0;

    virtual void setVideoSettings(const VideoEngine::Settings& settings) = 0;
    // The settings it holds as current: the last a facade of the session handed over.
    virtual VideoEngine::Settings videoSettings() const = 0;
    virtual MediaEngine::Ptr getEngine(int32_t type) const = 0;

    // The dispatcher of the session, or null (no session, no dispatcher yet, or not one of these).
    static std::shared_ptr<VideoDispatch> of(const std::shared_ptr<VoIPSession>& session);
};

} // namespace qv::ViE
