#include "Media/Video/VideoReceiveStream.h"

#include "Media/RTP/RtcpPacket.h"
#include "Media/Video/RtcpFeedback.h"

namespace Media::Video {

VideoReceiveStream::VideoReceiveStream(const Config& config, Streams::Clock& clock)
    : m_config(config), m_clock(clock), m_assembler(config.codec), m_decoder(config.codec)
{
    m_stats.remote_ssrc = config.rtp.remote_ssrc;
}

void VideoReceiveStream::Start()
{
    std::lock_guard lock(m_mutex);
    m_started = true;
}

void VideoReceiveStream::Stop()
{
    std::lock_guard lock(m_mutex);
    m_started = false;
}

VideoReceiveStream::Stats VideoReceiveStream::GetStats() const
{
    std::lock_guard lock(m_mutex);
    Stats s = m_stats;
    s.packets_lost = m_statistics.CumulativeLost();
    s.jitter = m_statistics.Jitter();
    return s;
}

void VideoReceiveStream::RequestKeyFrame()
{
    std::lock_guard lock(m_mutex);
    m_waitingForKey = true;
    requestKeyFrame(m_clock.NowMs(), true);
}

int64_t VideoReceiveStream::unwrapPictureId(uint16_t pictureId)
{
    if (!m_lastPictureId) {
        m_lastPictureId = pictureId;
        return pictureId;
    }
    int64_t delta = int64_t((pictureId - uint16_t(*m_lastPictureId & 0x7fff)) & 0x7fff);
    if (delta >= 0x4000) delta -= 0x8000;
    const int64_t value = *m_lastPictureId + delta;
    if (value > *m_lastPictureId) m_lastPictureId = value;
    return value;
}

void VideoReceiveStream::trackMissing(int64_t sequence)
{
    if (!m_highestSequence) {
        m_highestSequence = sequence;
        return;
    }
    if (sequence <= *m_highestSequence) {
        if (m_missing.erase(sequence)) ++m_stats.packets_recovered;
        return;
    }
    if (sequence > *m_highestSequence + 1) m_lossSinceRemb = true;
    if (m_config.rtp.nack) {
        if (sequence - *m_highestSequence > int64_t(kMaxMissing)) {
            m_missing.clear(); // too much to ask for: start again from a key frame
            m_waitingForKey = true;
        } else {
            for (int64_t s = *m_highestSequence + 1; s < sequence; ++s) m_missing[s];
        }
        while (m_missing.size() > kMaxMissing) m_missing.erase(m_missing.begin());
    }
    m_highestSequence = sequence;
}

void VideoReceiveStream::DeliverRtp(const RTP::RtpPacket& packet, int64_t arrivalMs)
{
    std::lock_guard lock(m_mutex);
    if (!m_started) return;
    ++m_stats.packets_received;
    if (packet.payloadType != m_config.rtp.payload_type) {
        ++m_stats.bad_packets;
        return;
    }
    m_statistics.Update(packet.sequenceNumber, packet.timestamp, arrivalMs);
    const size_t bytes = 12 + 4 * packet.csrcs.size() + (packet.hasExtension ? 4 + packet.extension.size() : 0) +
                         packet.payload.size() + packet.paddingSize;
    m_stats.bytes_received += bytes;
    if (m_config.rtp.remb) {
        m_recentBytes[arrivalMs] += bytes;
        while (m_recentBytes.begin()->first <= arrivalMs - kRembWindowMs) m_recentBytes.erase(m_recentBytes.begin());
    }
    const int64_t sequence = m_assembler.Unwrap(packet.sequenceNumber);
    if (m_missing.count(sequence)) {
        ++m_stats.retransmitted_packets;
        m_stats.retransmitted_bytes += bytes;
    }
    trackMissing(sequence);
    std::vector<AssembledFrame> frames;
    if (!m_assembler.Insert(sequence, packet.timestamp, packet.marker, packet.payload.data(), packet.payload.size(),
                            frames))
        ++m_stats.bad_packets;
    const int64_t now = m_clock.NowMs();
    for (AssembledFrame& f : frames) {
        ++m_stats.frames_assembled;
        const int64_t key = f.pictureId ? unwrapPictureId(*f.pictureId) : (m_nextPictureId.value_or(0));
        if (!f.pictureId) {
            decode(f, now); // without picture ids, frames go in the order they complete
            continue;
        }
        m_pending.emplace(key, std::move(f));
    }
    decodeReady(now);
    sendNacks(now);
    maybeSendReport(now);
}

void VideoReceiveStream::decodeReady(int64_t nowMs)
{
    while (!m_pending.empty()) {
        auto it = m_pending.begin();
        if (m_nextPictureId && it->first < *m_nextPictureId) {
            m_pending.erase(it); // older than what was decoded
            continue;
        }
        if (m_waitingForKey || !m_nextPictureId || it->first != *m_nextPictureId) {
            auto key = m_pending.begin();
            while (key != m_pending.end() && !key->second.keyFrame) ++key;
            if (key == m_pending.end()) {
                if (m_waitingForKey || !m_nextPictureId) {
                    m_stats.frames_dropped += uint32_t(m_pending.size());
                    m_pending.clear();
                    requestKeyFrame(nowMs, false);
                    break;
                }
                // A gap: wait for the missing frame for a while, then start again from a key frame.
                if (m_gapSinceMs < 0) m_gapSinceMs = nowMs;
                if (nowMs - m_gapSinceMs >= kFrameWaitMs || m_pending.size() > 60) {
                    m_waitingForKey = true;
                    m_stats.frames_dropped += uint32_t(m_pending.size());
                    m_pending.clear();
                    requestKeyFrame(nowMs, false);
                }
                break;
            }
            m_stats.frames_dropped += uint32_t(std::distance(m_pending.begin(), key));
            m_pending.erase(m_pending.begin(), key);
            it = m_pending.begin();
        }
        m_gapSinceMs = -1;
        m_nextPictureId = it->first + 1;
        AssembledFrame frame = std::move(it->second);
        m_pending.erase(it);
        decode(frame, nowMs);
    }
}

void VideoReceiveStream::decode(const AssembledFrame& frame, int64_t nowMs)
{
    if (m_waitingForKey && !frame.keyFrame) {
        ++m_stats.frames_dropped;
        requestKeyFrame(nowMs, false);
        return;
    }
    I420Buffer::Ptr picture = m_decoder.Decode(frame.data.data(), frame.data.size());
    if (!picture) {
        ++m_stats.decode_errors;
        m_waitingForKey = true;
        requestKeyFrame(nowMs, false);
        return;
    }
    m_waitingForKey = false;
    ++m_stats.frames_decoded;
    if (frame.keyFrame) ++m_stats.key_frames_decoded;
    m_stats.width = picture->width();
    m_stats.height = picture->height();
    if (!m_config.renderer) return;
    VideoFrame out;
    out.buffer = std::move(picture);
    out.rtp_timestamp = frame.rtpTimestamp;
    out.timestamp_us = nowMs * 1000;
    m_config.renderer->OnFrame(out);
}

std::vector<uint8_t> VideoReceiveStream::receiverReport(int64_t nowMs)
{
    RTP::RtcpPacket rr;
    rr.senderSsrc = m_config.rtp.local_ssrc;
    if (m_statistics.Started()) {
        RTP::ReportBlock b = m_statistics.MakeReportBlock(m_config.rtp.remote_ssrc);
        if (m_lastSrArrivalMs >= 0) {
            b.lastSenderReport = m_lastSrCompact;
            b.delaySinceLastSenderReport = uint32_t((nowMs - m_lastSrArrivalMs) * 65536 / 1000);
        }
        m_stats.fraction_lost = b.fractionLost;
        rr.reportBlocks.push_back(b);
    }
    return rr.serialize();
}

void VideoReceiveStream::appendRemb(std::vector<uint8_t>& compound, int64_t nowMs)
{
    if (!m_config.rtp.remb) return;
    while (!m_recentBytes.empty() && m_recentBytes.begin()->first <= nowMs - kRembWindowMs)
        m_recentBytes.erase(m_recentBytes.begin());
    uint64_t bytes = 0;
    for (const auto& [at, n] : m_recentBytes) bytes += n;
    uint64_t bps = bytes * 8 * 1000 / kRembWindowMs;
    if (!m_lossSinceRemb) bps += bps / 4;
    m_lossSinceRemb = false;
    RtcpFeedback::writeRemb(compound, m_config.rtp.local_ssrc, bps, {m_config.rtp.remote_ssrc});
    ++m_stats.remb_sent;
    m_stats.remb_bps = bps;
    m_stats.bitrate_bps = bytes * 8 * 1000 / kRembWindowMs;
}

void VideoReceiveStream::requestKeyFrame(int64_t nowMs, bool force)
{
    if (!m_config.rtcp_send_transport) return;
    if (!force && m_lastPliMs >= 0 && nowMs - m_lastPliMs < kPliIntervalMs) return;
    m_lastPliMs = nowMs;
    std::vector<uint8_t> compound = receiverReport(nowMs);
    RtcpFeedback::writePli(compound, m_config.rtp.local_ssrc, m_config.rtp.remote_ssrc);
    ++m_stats.pli_sent;
    m_config.rtcp_send_transport->SendRtcp(compound.data(), compound.size());
}

void VideoReceiveStream::sendNacks(int64_t nowMs)
{
    if (!m_config.rtp.nack || !m_config.rtcp_send_transport || m_missing.empty()) return;
    std::vector<uint16_t> sequences;
    for (auto it = m_missing.begin(); it != m_missing.end();) {
        Missing& m = it->second;
        if (m.tries >= kMaxNackTries) {
            it = m_missing.erase(it);
            continue;
        }
        if (m.lastSentMs < 0 || nowMs - m.lastSentMs >= kNackRetryMs) {
            m.lastSentMs = nowMs;
            ++m.tries;
            sequences.push_back(uint16_t(it->first));
        }
        ++it;
    }
    if (sequences.empty()) return;
    std::vector<uint8_t> compound = receiverReport(nowMs);
    RtcpFeedback::writeNack(compound, m_config.rtp.local_ssrc, m_config.rtp.remote_ssrc, sequences);
    ++m_stats.nack_packets_sent;
    m_stats.nacked_sequences += uint32_t(sequences.size());
    m_config.rtcp_send_transport->SendRtcp(compound.data(), compound.size());
}

void VideoReceiveStream::maybeSendReport(int64_t nowMs)
{
    if (!m_config.rtcp_send_transport) return;
    if (m_lastReportMs >= 0 && nowMs - m_lastReportMs < m_config.rtcp_report_interval_ms) return;
    m_lastReportMs = nowMs;
    auto rr = receiverReport(nowMs);
    appendRemb(rr, nowMs);
    m_config.rtcp_send_transport->SendRtcp(rr.data(), rr.size());
}

void VideoReceiveStream::DeliverRtcp(const uint8_t* packet, size_t length, int64_t arrivalMs)
{
    RTP::RtcpPacket rtcp;
    if (RTP::RtcpPacket::parse(packet, length, rtcp) != RTP::ParseError::None) return;
    if (rtcp.senderSsrc != m_config.rtp.remote_ssrc || !rtcp.senderInfo) return;
    std::lock_guard lock(m_mutex);
    m_lastSrCompact = Streams::Clock::CompactNtp(rtcp.senderInfo->ntpTimestamp);
    m_lastSrArrivalMs = arrivalMs;
}

} // namespace Media::Video
