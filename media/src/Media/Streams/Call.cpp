#include "Media/Streams/Call.h"

#include "Media/RTP/RtcpPacket.h"
#include "Media/RTP/RtpPacket.h"

#include <algorithm>
#include <optional>
#include <mutex>
#include <random>
#include <vector>

namespace Media::Streams {

namespace {

// A CNAME of this call: random, so that nothing about the user or host leaves in it.
std::string randomCname()
{
    static const char kAlphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789+/";
    std::random_device device;
    std::string cname;
    for (int i = 0; i < 16; ++i) cname.push_back(kAlphabet[device() % 64]);
    return cname;
}

} // namespace

std::unique_ptr<Call> Call::Create(const Config& config)
{
    return std::make_unique<Call>(config);
}

Call::Call(const Config& config)
    : m_config(config), m_clock(config.clock ? *config.clock : Clock::Real()), m_cname(randomCname())
{}

Call::~Call() = default;

AudioSendStream* Call::CreateAudioSendStream(const AudioSendStream::Config& config)
{
    auto stream = std::make_unique<AudioSendStream>(config, m_clock, m_cname, m_config.audio_state.get());
    // The stream's own lock is never taken under the streams' lock: its sends may reach a receiver.
    std::optional<AudioSendStream::Numbering> earlier;
    {
        Utils::ReaderLock lock(m_streamsMutex);
        if (auto it = m_sentNumbering.find(config.rtp.ssrc); it != m_sentNumbering.end()) earlier = it->second;
    }
    if (earlier) stream->continueFrom(*earlier);
    Utils::WriterLock lock(m_streamsMutex);
    m_sendStreams.push_back(std::move(stream));
    return m_sendStreams.back().get();
}

void Call::DestroyAudioSendStream(AudioSendStream* stream)
{
    std::unique_ptr<AudioSendStream> gone;
    {
        Utils::WriterLock lock(m_streamsMutex);
        auto it = std::find_if(m_sendStreams.begin(), m_sendStreams.end(), [&](auto& s) { return s.get() == stream; });
        if (it == m_sendStreams.end()) return;
        gone = std::move(*it);
        m_sendStreams.erase(it);
    }
    const AudioSendStream::Numbering at = gone->numbering();
    Utils::WriterLock lock(m_streamsMutex);
    m_sentNumbering[at.ssrc] = at;
}

AudioReceiveStream* Call::CreateAudioReceiveStream(const AudioReceiveStream::Config& config)
{
    auto stream = std::make_unique<AudioReceiveStream>(config, m_clock, m_cname, m_config.audio_state.get());
    Utils::WriterLock lock(m_streamsMutex);
    m_receiveStreams.push_back(std::move(stream));
    return m_receiveStreams.back().get();
}

void Call::DestroyAudioReceiveStream(AudioReceiveStream* stream)
{
    std::unique_ptr<AudioReceiveStream> gone;
    {
        Utils::WriterLock lock(m_streamsMutex);
        auto it =
            std::find_if(m_receiveStreams.begin(), m_receiveStreams.end(), [&](auto& s) { return s.get() == stream; });
        if (it == m_receiveStreams.end()) return;
        gone = std::move(*it);
        m_receiveStreams.erase(it);
    }
}

namespace {

// Takes the stream out of the list under the lock; it is destroyed by the caller after the lock.
template <class T>
std::unique_ptr<T> takeOut(std::vector<std::unique_ptr<T>>& list, T* stream)
{
    auto it = std::find_if(list.begin(), list.end(), [&](auto& s) { return s.get() == stream; });
    if (it == list.end()) return nullptr;
    std::unique_ptr<T> gone = std::move(*it);
    list.erase(it);
    return gone;
}

} // namespace

Video::VideoSendStream* Call::CreateVideoSendStream(const Video::VideoSendStream::Config& config,
                                                    const Video::VideoSendStream::EncoderConfig& encoder)
{
    auto stream = std::make_unique<Video::VideoSendStream>(config, encoder, m_clock, m_cname);
    std::vector<Video::VideoSendStream::Numbering> earlier;
    {
        Utils::ReaderLock lock(m_streamsMutex);
        for (uint32_t ssrc : config.rtp.ssrcs)
            if (auto it = m_sentVideoNumbering.find(ssrc); it != m_sentVideoNumbering.end()) earlier.push_back(it->second);
    }
    for (const auto& layer : earlier) stream->continueFrom(layer);
    Utils::WriterLock lock(m_streamsMutex);
    m_videoSendStreams.push_back(std::move(stream));
    return m_videoSendStreams.back().get();
}

void Call::DestroyVideoSendStream(Video::VideoSendStream* stream)
{
    std::unique_ptr<Video::VideoSendStream> gone;
    {
        Utils::WriterLock lock(m_streamsMutex);
        gone = takeOut(m_videoSendStreams, stream);
    }
    if (!gone) return;
    const std::vector<Video::VideoSendStream::Numbering> at = gone->numbering();
    Utils::WriterLock lock(m_streamsMutex);
    for (const auto& layer : at) m_sentVideoNumbering[layer.ssrc] = layer;
}

Video::VideoReceiveStream* Call::CreateVideoReceiveStream(const Video::VideoReceiveStream::Config& config)
{
    auto stream = std::make_unique<Video::VideoReceiveStream>(config, m_clock, m_cname);
    Utils::WriterLock lock(m_streamsMutex);
    m_videoReceiveStreams.push_back(std::move(stream));
    return m_videoReceiveStreams.back().get();
}

void Call::DestroyVideoReceiveStream(Video::VideoReceiveStream* stream)
{
    std::unique_ptr<Video::VideoReceiveStream> gone;
    {
        Utils::WriterLock lock(m_streamsMutex);
        gone = takeOut(m_videoReceiveStreams, stream);
    }
}

PacketReceiver::DeliveryStatus Call::deliverVideo(const uint8_t* packet, size_t length, int64_t arrivalMs, bool rtcp)
{
    if (rtcp) {
        bool known = false;
        RTP::RtcpPacket reports;
        const bool parsed = RTP::RtcpPacket::parse(packet, length, reports) == RTP::ParseError::None;
        for (auto& stream : m_videoReceiveStreams) {
            if (parsed && stream->GetConfig().rtp.remote_ssrc == reports.senderSsrc) {
                stream->DeliverRtcp(packet, length, arrivalMs);
                known = true;
            }
            const uint32_t rtx = stream->GetConfig().rtp.rtx_ssrc;
            if (parsed && rtx && rtx == reports.senderSsrc) known = true; // its reports say nothing we use
        }
        for (auto& stream : m_videoSendStreams) known = stream->DeliverRtcp(packet, length) || known;
        return known ? DELIVERY_OK : DELIVERY_UNKNOWN_SSRC;
    }
    RTP::RtpPacket rtp;
    if (RTP::RtpPacket::parse(packet, length, rtp) != RTP::ParseError::None) return DELIVERY_PACKET_ERROR;
    for (auto& stream : m_videoReceiveStreams) {
        const auto& config = stream->GetConfig().rtp;
        if (config.remote_ssrc == rtp.ssrc || (config.rtx_ssrc && config.rtx_ssrc == rtp.ssrc)) {
            stream->DeliverRtp(rtp, arrivalMs);
            return DELIVERY_OK;
        }
    }
    return DELIVERY_UNKNOWN_SSRC;
}

AudioReceiveStream* Call::follow(const RTP::RtpPacket& rtp)
{
    if (m_receiveStreams.size() != 1 || !m_receiveStreams.front()->Plays(rtp.payloadType)) return nullptr;
    Utils::MutexLock lock(m_probeMutex);
    if (m_haveProbe && rtp.ssrc == m_probeSsrc && rtp.sequenceNumber == uint16_t(m_probeSequence + 1)) {
        m_haveProbe = false;
        m_receiveStreams.front()->FollowSsrc(rtp.ssrc);
        return m_receiveStreams.front().get();
    }
    m_haveProbe = true;
    m_probeSsrc = rtp.ssrc;
    m_probeSequence = rtp.sequenceNumber;
    return nullptr;
}

Call::Stats Call::GetStats() const
{
    return {m_rtp.load(), m_rtcp.load(), m_malformed.load(), m_unknownSsrc.load()};
}

PacketReceiver::DeliveryStatus Call::DeliverPacket(MediaType media_type, const uint8_t* packet, size_t length,
                                                   int64_t packet_time_us)
{
    if (media_type == MediaType::DATA) return DELIVERY_UNKNOWN_SSRC;
    const int64_t arrivalMs = packet_time_us >= 0 ? packet_time_us / 1000 : m_clock.NowMs();
    Utils::ReaderLock lock(m_streamsMutex);
    if (media_type == MediaType::VIDEO) {
        const bool rtcp = RTP::isRtcp(packet, length);
        const DeliveryStatus status = deliverVideo(packet, length, arrivalMs, rtcp);
        if (status == DELIVERY_PACKET_ERROR)
            ++m_malformed;
        else
            (rtcp ? m_rtcp : m_rtp)++;
        if (status == DELIVERY_UNKNOWN_SSRC) ++m_unknownSsrc;
        return status;
    }
    if (RTP::isRtcp(packet, length)) {
        RTP::RtcpPacket rtcp;
        if (RTP::RtcpPacket::parse(packet, length, rtcp) != RTP::ParseError::None) {
            ++m_malformed;
            return DELIVERY_PACKET_ERROR;
        }
        ++m_rtcp;
        bool known = false;
        for (auto& stream : m_receiveStreams) {
            if (stream->RemoteSsrc() == rtcp.senderSsrc) {
                stream->DeliverRtcp(rtcp, arrivalMs);
                known = true;
            }
        }
        for (auto& stream : m_sendStreams) {
            const uint32_t ssrc = stream->GetConfig().rtp.ssrc;
            if (std::any_of(rtcp.reportBlocks.begin(), rtcp.reportBlocks.end(),
                            [&](auto& b) { return b.ssrc == ssrc; })) {
                stream->DeliverRtcp(rtcp);
                known = true;
            }
        }
        if (media_type == MediaType::ANY && deliverVideo(packet, length, arrivalMs, true) == DELIVERY_OK) known = true;
        if (!known) ++m_unknownSsrc;
        return known ? DELIVERY_OK : DELIVERY_UNKNOWN_SSRC;
    }
    RTP::RtpPacket rtp;
    if (RTP::RtpPacket::parse(packet, length, rtp) != RTP::ParseError::None) {
        ++m_malformed;
        return DELIVERY_PACKET_ERROR;
    }
    ++m_rtp;
    for (auto& stream : m_receiveStreams) {
        if (stream->RemoteSsrc() == rtp.ssrc) {
            stream->DeliverRtp(rtp, arrivalMs);
            return DELIVERY_OK;
        }
    }
    if (media_type == MediaType::ANY && deliverVideo(packet, length, arrivalMs, false) == DELIVERY_OK)
        return DELIVERY_OK;
    if (AudioReceiveStream* stream = follow(rtp)) {
        stream->DeliverRtp(rtp, arrivalMs);
        return DELIVERY_OK;
    }
    ++m_unknownSsrc;
    return DELIVERY_UNKNOWN_SSRC;
}

} // namespace Media::Streams
