#pragma once
// qv::ViE::ReceiveStream: one received video stream of a channel, in one conference slot: the
// media layer's receive stream for its source (VP8, or the peer-to-peer override's codec; NACK
// with a 5 s history, REMB on, its RTCP through the channel's transport) whose decoded pictures it
// takes as the renderer and hands to its render stream. A placeholder has no media-layer stream
// and shows black (a presenter whose video is not attached). start() stops a started stream
// first; a failing start leaves it stopped and detached and says why (Error::NoReceiveStream, or
// the media layer's exception passed on). start and stop come from
// the channel outside its lock; OnFrame from the decoding thread; stats under the channel lock.

#include "Media/Video/VideoSinkInterface.h"
#include "Utils/Result.h"
#include "ViE/Error.h"
#include "ViE/RenderStream.h"
#include "ViE/Stats.h"
#include "Utils/Mutex.h"

#include <cstdint>
#include <memory>
#include <mutex>

namespace Media::Streams {
class Call;
class Transport;
} // namespace Media::Streams
namespace Media::Video {
class VideoReceiveStream;
}

namespace qv::ViE {

class ReceiveStream final : public RenderStream, public Media::Video::VideoSinkInterface {
public:
    static constexpr int kNackHistoryMs = 5000;

    struct Parameters {
        uint32_t sourceType = 0;
        Media::Streams::Call* call = nullptr;
        Media::Streams::Transport* rtcpTransport = nullptr;
        uint32_t localSsrc = 0; // the own session id as it goes on the wire
        uint32_t remoteSsrc = 0;
        bool placeholder = false;
        bool p2p = false;
    };

    ReceiveStream(uint32_t channelId, RenderStreamHost* host, const StreamSource& source, uint32_t ownSessionId,
                  RenderFrameRegistry* pool = nullptr, RateMeter::Clock clock = {});
    ~ReceiveStream() override;

    void OnFrame(const Media::Video::VideoFrame& frame) override { renderFrame(frame); }
    // renderFrame copies the picture into the stream's back frame.
    bool ReadsOnlyInOnFrame() const override { return true; }
    // Throws std::runtime_error with the failure's text.
    Utils::Result<void, Error> start(const Parameters& parameters);
    void stop();
    bool started() const;
    // Fills the entry when started with a media-layer stream; a placeholder fills nothing.
    void stats(StreamStats& entry) const;
    // The codec the media-layer stream decodes (ViE::Codec), for a started stream.
    uint32_t codec() const;
    const Parameters& parameters() const { return m_parameters; }
    Media::Video::VideoReceiveStream* mediaStream() const
    {
        Utils::MutexLock lock(m_startLock);
        return m_stream;
    }

private:
    const uint32_t m_channelId;
    mutable Utils::Mutex m_startLock;
    Parameters m_parameters;
    Media::Video::VideoReceiveStream* m_stream TK_GUARDED_BY(m_startLock) = nullptr; // owned by the parameters' call
    uint32_t m_codec TK_GUARDED_BY(m_startLock) = 0;
    bool m_started TK_GUARDED_BY(m_startLock) = false;
};

} // namespace qv::ViE
