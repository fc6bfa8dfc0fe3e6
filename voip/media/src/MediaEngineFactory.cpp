/*
 * Supplies the codec list and the media engines, and holds the process-wide factory and video
 * channel maker, both under one lock. The base class works without an installed factory: it lists
 * the built-in audio codecs, has no voice engine and makes video through the function given to
 * setVideoChannels.
 */
#include "MediaEngineFactory.h"

#include "Media/Codecs/AudioCodecFactory.h"
#include "Utils/Mutex.h"

namespace qv {

namespace {

Utils::Mutex g_lock;
std::shared_ptr<MediaEngineFactory> g_factory TK_GUARDED_BY(g_lock);
MediaEngineFactory::VideoChannels g_videoChannels TK_GUARDED_BY(g_lock);

} // namespace

std::vector<MediaCodec> MediaEngineFactory::codecs() const
{
    std::vector<MediaCodec> out;
    for (const auto& spec : Media::Codecs::AudioCodecFactory::GetSupportedEncoders()) {
        int pt = Media::Codecs::AudioCodecFactory::PayloadTypeFor(spec.format);
        // A negative payload type means the encoder has no number to be offered under, so it is
        // left out.
        if (pt < 0) continue;
        // G722's codec rate is 16 kHz; its RTP clock (and rtpmap) stays 8000.
        int rate = pt == 9 ? 16000 : spec.format.clockrate_hz;
        out.push_back(MediaCodec{pt, rate, spec.format.name, static_cast<int32_t>(spec.format.num_channels)});
    }
    return out;
}

MediaEngine::Ptr MediaEngineFactory::createVoiceChannel(ASIO::EventLoop&)
{
    // The base class makes no voice engine, so callers must be ready for null.
    return nullptr;
}

MediaEngine::Ptr MediaEngineFactory::createVideoChannel(ASIO::EventLoop& loop)
{
    // Called on a copy, outside the lock, so the maker may itself use current or install.
    VideoChannels make;
    {
        Utils::MutexLock guard(g_lock);
        make = g_videoChannels;
    }
    return make ? make(loop) : nullptr;
}

void MediaEngineFactory::setVideoChannels(VideoChannels make)
{
    Utils::MutexLock guard(g_lock);
    g_videoChannels = std::move(make);
}

void MediaEngineFactory::install(std::shared_ptr<MediaEngineFactory> factory)
{
    Utils::MutexLock guard(g_lock);
    g_factory = std::move(factory);
}

std::shared_ptr<MediaEngineFactory> MediaEngineFactory::current()
{
    Utils::MutexLock guard(g_lock);
    // Made under the lock, so threads racing for the first call share one default. After
    // install(nullptr) the next call makes a new one.
    if (!g_factory) g_factory = std::make_shared<MediaEngineFactory>();
    return g_factory;
}

} // namespace qv
