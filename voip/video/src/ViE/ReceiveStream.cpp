/*
 * Runs one incoming video stream: start registers it with the render host, then either shows a
 * black placeholder or creates a media stream on the call that delivers decoded frames to this
 * object. stop undoes both. m_startLock guards the started flag, the parameters, the stream
 * pointer and the codec, and is not held during the calls that create, start or destroy the media
 * stream.
 */
#include "ViE/ReceiveStream.h"

#include "Log/Log.h"
#include "Media/Streams/Call.h"
#include "ViE/Engine.h"
#include "ViE/Types.h"


namespace qv::ViE {

ReceiveStream::ReceiveStream(uint32_t channelId, RenderStreamHost* host, const StreamSource& source,
                             uint32_t ownSessionId, RenderFrameRegistry* pool, RateMeter::Clock clock)
    : RenderStream(host, source, ownSessionId, pool, std::move(clock)), m_channelId(channelId)
{}

// Stopping here, before the base destructor runs, unregisters the object and destroys the media
// stream that renders into it.
ReceiveStream::~ReceiveStream()
{
    stop();
}

Utils::Result<void, Error> ReceiveStream::start(const Parameters& parameters)
{
    if (started()) stop();
    {
        Utils::MutexLock lock(m_startLock);
        m_parameters = parameters;
        // Set before the work begins, because stop returns at once when the flag is clear and
        // every failure below relies on it for cleanup.
        m_started = true;
    }
    try {
        LOG_INF(" Starting receive stream for channel(id=%u) from %s...", m_channelId, source().toString().c_str());
        attach();
        if (parameters.placeholder) {
            showBlack();
        } else {
            uint32_t codec = CODEC_VP8, width = 0, height = 0;
            // The override applies to peer-to-peer calls only. The width and height it reads
            // aren't used on the receiving side.
            if (parameters.p2p && !readP2PCodecOverride(codec, width, height)) codec = CODEC_VP8;
            codec = availableCodec(codec); // as the send side falls back
            // The stream is already attached to the host by now, so even this early refusal goes
            // through stop.
            if (!parameters.call) {
                stop();
                return Utils::Failure(Error::NoReceiveStream);
            }
            Media::Video::VideoReceiveStream::Config config;
            config.codec = videoCodecType(codec);
            config.rtp.payload_type = codecPayloadType(codec);
            config.rtp.remote_ssrc = parameters.remoteSsrc;
            config.rtp.local_ssrc = parameters.localSsrc;
            config.rtp.nack = true;
            config.rtp.remb = true;
            config.rtcp_send_transport = parameters.rtcpTransport;
            config.renderer = this;
            // The engine's decoders, lent; without an engine the built-in ones.
            if (Engine* engine = Engine::instance()) config.decoder_factory = engine->videoDecoderFactory();
            Media::Video::VideoReceiveStream* stream = parameters.call->CreateVideoReceiveStream(config);
            if (!stream) {
                stop();
                return Utils::Failure(Error::NoReceiveStream);
            }
            {
                // From here on stop finds the stream and destroys it, also when a later step
                // throws.
                Utils::MutexLock lock(m_startLock);
                m_stream = stream;
                m_codec = codec;
            }
            if (source().bss) showBlack();
            stream->Start();
        }
        LOG_INF(" Receive stream for channel(id=%u) has been started", m_channelId);
    } catch (...) {
        stop();
        throw;
    }
    return {};
}

// Does nothing when not started, so it can be called repeatedly. Of two concurrent calls, only the
// one that clears the flag tears the stream down.
void ReceiveStream::stop()
{
    Media::Video::VideoReceiveStream* stream;
    Media::Streams::Call* call;
    {
        Utils::MutexLock lock(m_startLock);
        if (!m_started) return;
        m_started = false;
        // The pointer is taken and cleared under the lock, so stats can't pick it up once the
        // teardown has begun.
        stream = m_stream;
        m_stream = nullptr;
        call = m_parameters.call;
    }
    const std::string text = source().toString();
    LOG_INF(" Stopping receive stream(%s) for channel(id=%u) ...", text.c_str(), m_channelId);
    detach();
    if (stream) {
        stream->Stop();
        // The stream goes back to the call that created it, so that call must outlive the started
        // stream.
        if (call) call->DestroyVideoReceiveStream(stream);
    }
    LOG_INF(" Receive stream(%s) for channel(id=%u) has been stopped", text.c_str(), m_channelId);
}

bool ReceiveStream::started() const
{
    Utils::MutexLock lock(m_startLock);
    return m_started;
}

uint32_t ReceiveStream::codec() const
{
    Utils::MutexLock lock(m_startLock);
    return m_codec;
}

// Leaves the entry untouched when the stream is stopped or is a placeholder without a media
// stream.
void ReceiveStream::stats(StreamStats& entry) const
{
    Media::Video::VideoReceiveStream::Stats s;
    {
        Utils::MutexLock lock(m_startLock);
        if (!m_started || !m_stream) return;
        // Read under the lock: stop must take the same lock before it destroys the stream, so the
        // stream can't vanish during this call.
        s = m_stream->GetStats();
    }
    entry.ssrc = s.remote_ssrc;
    entry.bytes = s.bytes_received;
    entry.packets = s.packets_received;
    entry.retransmittedBytes = s.retransmitted_bytes;
    entry.retransmittedPackets = s.retransmitted_packets;
    // Size and rates come from the render side, the other counters from the media stream.
    frameSize(entry.width, entry.height);
    entry.frameRate = uint32_t(std::max(receivedFrameRate(), 0));
    entry.renderedRate = uint32_t(std::max(renderedFrameRate(), 0));
    entry.keyFrames = s.key_frames_decoded;
    // The decoded total includes key frames: 100 decoded with 4 key frames leave 96.
    entry.deltaFrames = s.frames_decoded - s.key_frames_decoded;
    entry.fractionLost = s.fraction_lost;
    // RTP loss counts can go negative when duplicates arrive; those are reported as 0.
    entry.packetsLost = uint32_t(std::max<int64_t>(s.packets_lost, 0));
    entry.jitter = s.jitter;
    entry.nacks = s.nack_packets_sent;
    entry.uniqueNacks = s.nacked_sequences;
    entry.plis = s.pli_sent;
    entry.bitrateBps = uint32_t(s.bitrate_bps);
    entry.bss = source().bss;
}

} // namespace qv::ViE
