#pragma once
// qv::MediaEngineFactory: where the media parameters get the voice engine's codec list and the
// voice and video channels they create. Until the voice engine lands the factory is injected
// (tests install one whose voice channel is a fake); none installed gives the media layer's
// codec list and no voice channel (audio falls back to a plain engine of type 1).
#include "MediaEngine.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ASIO {
class EventLoop;
}

namespace qv {

struct MediaCodec {
    int32_t payloadType = 0;
    int32_t clockRate = 0;
    std::string name;
    int32_t channels = 1;
};

class MediaEngineFactory {
public:
    virtual ~MediaEngineFactory() = default;
    virtual std::vector<MediaCodec> codecs() const;
    // A voice channel (media type 1, local port -1); empty when there is no voice engine.
    virtual MediaEngine::Ptr createVoiceChannel(ASIO::EventLoop& loop);
    // A video channel (media type 8): the running video engine's; empty when there is none.
    virtual MediaEngine::Ptr createVideoChannel(ASIO::EventLoop& loop);
    // The video engine's channel maker, set while it runs (empty: none).
    using VideoChannels = std::function<MediaEngine::Ptr(ASIO::EventLoop&)>;
    static void setVideoChannels(VideoChannels make);

    static void install(std::shared_ptr<MediaEngineFactory> factory);
    // The installed factory, or the default one.
    static std::shared_ptr<MediaEngineFactory> current();
};

} // namespace qv
