/*
 * Turns RTP packets into rendered pictures. DeliverRtp unwraps retransmissions, deliverMedia has
 * the packets assembled into frames, m_pending puts those in order, and decodeReady decodes them
 * and shows or queues the pictures. The arriving packets also drive the feedback: NACKs, key frame
 * requests and reports go out from the same call, with no timer behind them. m_mutex guards the
 * shared state and stays held during the renderer's OnFrame and the transport's SendRtcp. A render
 * thread shares the queue, but only with the real clock and a renderer.
 */
#include "Media/Video/VideoReceiveStream.h"

#include "Media/RTP/RtcpPacket.h"
#include "Media/Video/RtcpFeedback.h"

#include "Log/Logger.h"

#include <algorithm>

namespace Media::Video {

// The thread starts in the body, when the members its loop uses have been built. The decoder may
// be null for a codec the build lacks; decode then counts each frame as an error.
VideoReceiveStream::VideoReceiveStream(const Config& config, Streams::Clock& clock, std::string callCname)
    : m_config(config),
      m_clock(clock),
      m_assembler(config.codec),
      m_decoder(config.decoder_factory ? config.decoder_factory->CreateVideoDecoder(config.codec)
                                       : VideoDecoder::Create(config.codec)),
      m_cname(config.rtp.c_name.empty() ? std::move(callCname) : config.rtp.c_name)
{
    m_stats.remote_ssrc = config.rtp.remote_ssrc;
    if (&clock == &Streams::Clock::Real() && config.renderer) m_renderThread = std::thread([this] { renderLoop(); });
}

VideoReceiveStream::~VideoReceiveStream()
{
    {
        // Setting the flag under the mutex keeps the loop from missing it between its check and
        // its sleep. The join must come before the members go, as the loop still uses them.
        Utils::MutexLock lock(m_mutex);
        m_stopRendering = true;
    }
    m_renderWake.notify_all();
    if (m_renderThread.joinable()) m_renderThread.join();
}

// Sleeps until a frame is queued, then until the first one is due, and releases what is due. The
// waits give up the mutex, so deliveries go on meanwhile. With the time at 1000 and a frame due at
// 1033 it sleeps up to 33 ms, then looks at the queue afresh.
void VideoReceiveStream::renderLoop()
{
    Log::Logger::setThreadName("VRENDER");
    Utils::MutexLock lock(m_mutex);
    while (!m_stopRendering) {
        const std::optional<int64_t> due = m_renderQueue.NextDueMs();
        const int64_t wait = due ? *due - m_clock.NowMs() : 0;
        if (!due) {
            lock.wait(m_renderWake, [this]() TK_REQUIRES(m_mutex) { return m_stopRendering || !m_renderQueue.empty(); });
        } else if (wait > 0) {
            lock.wait_for(m_renderWake, std::chrono::milliseconds(wait),
                          [&]() TK_REQUIRES(m_mutex) { return m_stopRendering || m_renderQueue.NextDueMs() != due; });
        } else {
            renderDue(m_clock.NowMs());
        }
    }
}

void VideoReceiveStream::Start()
{
    Utils::MutexLock lock(m_mutex);
    m_started = true;
}

void VideoReceiveStream::Stop()
{
    Utils::MutexLock lock(m_mutex);
    m_started = false;
    // Pictures not yet shown are dropped. Pending frames, missing sequences and the decoder's
    // state stay as they are for a later Start.
    m_renderQueue.Clear();
}

VideoReceiveStream::Stats VideoReceiveStream::GetStats() const
{
    Utils::MutexLock lock(m_mutex);
    Stats s = m_stats;
    s.packets_lost = m_statistics.CumulativeLost();
    s.jitter = m_statistics.Jitter();
    return s;
}

void VideoReceiveStream::RequestKeyFrame()
{
    Utils::MutexLock lock(m_mutex);
    // Until a key frame is decoded, the frames before it are dropped. The forced request skips the
    // minimum time between two PLIs.
    m_waitingForKey = true;
    requestKeyFrame(m_clock.NowMs(), true);
}

// Extends a 7-bit or 15-bit id to a growing 64-bit one, taking the nearest value to the highest so
// far. After 127 a 7-bit id of 2 gives delta 3 and so 130; a late 127 then gives delta 125, taken
// as -3, and so 127 again.
int64_t VideoReceiveStream::unwrapPictureId(uint16_t pictureId, bool longPictureId)
{
    if (!m_lastPictureId) {
        m_lastPictureId = pictureId;
        return pictureId;
    }
    const int64_t modulus = longPictureId ? 0x8000 : 0x80;
    int64_t delta = (int64_t(pictureId) - *m_lastPictureId) % modulus;
    if (delta < 0) delta += modulus;
    if (delta >= modulus / 2) delta -= modulus;
    const int64_t value = *m_lastPictureId + delta;
    // Only newer ids move the reference, so a late frame cannot pull it back.
    if (value > *m_lastPictureId) m_lastPictureId = value;
    return value;
}

// Keeps m_missing as the gaps below the highest sequence. After 101 the arrival of 105 adds 102 to
// 104; when 103 comes later, retransmitted or merely out of order, it is removed and counted as
// recovered.
void VideoReceiveStream::trackMissing(int64_t sequence, int64_t nowMs)
{
    if (!m_highestSequence) {
        m_highestSequence = sequence;
        return;
    }
    if (sequence <= *m_highestSequence) {
        if (m_missing.erase(sequence)) ++m_stats.packets_recovered;
        return;
    }
    // Noted even with NACK off, because appendRemb uses it to hold the estimate down.
    if (sequence > *m_highestSequence + 1) m_lossSinceRemb = true;
    if (m_config.rtp.nack) {
        if (sequence - *m_highestSequence > int64_t(kMaxMissing)) {
            m_missing.clear(); // too much to ask for: start again from a key frame
            m_waitingForKey = true;
        } else {
            for (int64_t s = *m_highestSequence + 1; s < sequence; ++s) m_missing[s].detectedMs = nowMs;
        }
        while (m_missing.size() > kMaxMissing) m_missing.erase(m_missing.begin());
    }
    m_highestSequence = sequence;
}

void VideoReceiveStream::DeliverRtp(const RTP::RtpPacket& packet, int64_t arrivalMs)
{
    Utils::MutexLock lock(m_mutex);
    if (!m_started) return;
    if (!m_config.rtp.rtx_ssrc || packet.ssrc != m_config.rtp.rtx_ssrc) {
        deliverMedia(packet, arrivalMs, false);
        return;
    }
    const auto apt = m_config.rtp.rtx_associated_payload_types.find(packet.payloadType);
    if (apt == m_config.rtp.rtx_associated_payload_types.end() || packet.payload.size() < 2) {
        ++m_stats.packets_received;
        // Padding alone (a sender probing the bandwidth) carries no packet; anything else is refused.
        if (!packet.payload.empty() || apt == m_config.rtp.rtx_associated_payload_types.end()) ++m_stats.bad_packets;
        return;
    }
    // The payload of an RTX packet starts with the original sequence number, high byte first: 0x12
    // 0x34 is 0x1234. With that, the SSRC and the payload type restored and the two bytes removed,
    // the packet takes the same path as the original would have.
    RTP::RtpPacket original = packet;
    original.ssrc = m_config.rtp.remote_ssrc;
    original.payloadType = uint8_t(apt->second);
    original.sequenceNumber = uint16_t(packet.payload[0] << 8 | packet.payload[1]);
    original.payload.erase(original.payload.begin(), original.payload.begin() + 2);
    deliverMedia(original, arrivalMs, true);
}

void VideoReceiveStream::deliverMedia(const RTP::RtpPacket& packet, int64_t arrivalMs, bool rtx)
{
    ++m_stats.packets_received;
    if (packet.payloadType != m_config.rtp.payload_type) {
        ++m_stats.bad_packets;
        return;
    }
    // Retransmissions are left out, since they come late by nature and would distort loss and
    // jitter.
    if (!rtx) m_statistics.Update(packet.sequenceNumber, packet.timestamp, arrivalMs);
    // The size on the wire, without lower layers: 12 bytes of fixed header, 4 per CSRC, the
    // extension with its 4-byte header, payload and padding. The 2 bytes DeliverRtp removed are
    // added back, so 1000 bytes of payload by RTX count as 1014 when there is nothing else.
    const size_t bytes = 12 + 4 * packet.csrcs.size() + (packet.hasExtension ? 4 + packet.extension.size() : 0) +
                         packet.payload.size() + (rtx ? 2 : 0) + packet.paddingSize;
    m_stats.bytes_received += bytes;
    if (m_config.rtp.remb) {
        // The entry added here is newer than the window's edge, so the loop below stops at it at
        // the latest and never meets an empty map.
        m_recentBytes[arrivalMs] += bytes;
        while (m_recentBytes.begin()->first <= arrivalMs - kRembWindowMs) m_recentBytes.erase(m_recentBytes.begin());
    }
    const int64_t now = m_clock.NowMs();
    const int64_t sequence = m_assembler.Unwrap(packet.sequenceNumber);
    // Must run before trackMissing raises m_highestSequence, or no packet after the first would
    // count as newer.
    if (!m_highestSequence || sequence > *m_highestSequence) m_newestTimestamp = packet.timestamp;
    // Looked up before trackMissing erases the entry. Only sequences asked for at least once count
    // as retransmitted.
    if (auto missing = m_missing.find(sequence); missing != m_missing.end() && missing->second.tries > 0) {
        ++m_stats.retransmitted_packets;
        m_stats.retransmitted_bytes += bytes;
    }
    trackMissing(sequence, now);
    std::vector<AssembledFrame> frames;
    // At or before the last frame decoded: a duplicate, or part of a frame passed over.
    if (m_lastDecodedSequence && sequence <= *m_lastDecodedSequence) {
        sendNacks(now);
        maybeSendReport(now);
        return;
    }
    if (!m_assembler.Insert(sequence, packet.timestamp, packet.marker, packet.payload.data(), packet.payload.size(),
                            frames))
        ++m_stats.bad_packets;
    for (AssembledFrame& f : frames) {
        ++m_stats.frames_assembled;
        const bool byPictureId = f.pictureId.has_value();
        if (byPictureId != m_byPictureId) {
            // Picture ids came or went: the keys are no longer comparable.
            m_byPictureId = byPictureId;
            m_stats.frames_dropped += uint32_t(m_pending.size());
            m_pending.clear();
            m_next.reset();
        }
        // Frames are ordered by unwrapped picture id, or else by the sequence of their first
        // packet. If the key is already there, emplace keeps the earlier frame.
        const int64_t key = byPictureId ? unwrapPictureId(*f.pictureId, f.longPictureId) : f.firstSequence;
        m_pending.emplace(key, std::move(f));
    }
    // Decoding comes before the NACKs, because a decoded key frame clears the older missing
    // sequences, which then need no request.
    decodeReady(now);
    renderDue(now);
    sendNacks(now);
    maybeSendReport(now);
}

// Gives up the waiting frames and asks for a key frame, subject to the time limit between
// requests. m_next stays, so frames older than the last decoded one are still turned away, unless
// the caller resets it.
void VideoReceiveStream::restartFromKeyFrame(int64_t nowMs)
{
    m_waitingForKey = true;
    m_stats.frames_dropped += uint32_t(m_pending.size());
    m_pending.clear();
    requestKeyFrame(nowMs, false);
}

// Decodes pending frames while the next one is in order, or jumps to the first key frame when it
// is not. With m_next 50 and 52, 53 (key) and 54 pending, 52 is dropped and 53 and 54 are decoded.
// Without a key frame among them a gap is left open for a while, in the hope of a retransmission.
void VideoReceiveStream::decodeReady(int64_t nowMs)
{
    while (!m_pending.empty()) {
        auto it = m_pending.begin();
        if (m_next && it->first < *m_next) {
            m_pending.erase(it); // older than what was decoded
            ++m_stats.frames_dropped;
            ++m_stats.frames_dropped_old;
            // The run is counted over successive old frames and starts again with each successful
            // decode, so a few late ones do no harm. Resetting m_next lets the following key frame
            // set a new count.
            if (++m_oldRun >= kOldFrameRun) {
                // Ids this far behind are not late frames: the count went astray.
                m_oldRun = 0;
                m_next.reset();
                restartFromKeyFrame(nowMs);
                break;
            }
            continue;
        }
        if (m_waitingForKey || !m_next || it->first != *m_next) {
            auto key = m_pending.begin();
            while (key != m_pending.end() && !key->second.keyFrame) ++key;
            if (key == m_pending.end()) {
                if (m_waitingForKey || !m_next) {
                    restartFromKeyFrame(nowMs);
                    break;
                }
                // A gap: wait for the missing frame about a round trip, then start again from a key frame.
                if (m_gapSinceMs < 0) m_gapSinceMs = nowMs;
                // The time runs from when the gap was first seen. The limit on pending frames ends
                // the wait early, so that the map cannot grow without bound.
                if (nowMs - m_gapSinceMs >= keyFrameWaitMs() || m_pending.size() > kMaxPendingFrames) {
                    m_gapSinceMs = -1;
                    restartFromKeyFrame(nowMs);
                }
                break;
            }
            m_stats.frames_dropped += uint32_t(std::distance(m_pending.begin(), key));
            m_pending.erase(m_pending.begin(), key);
            it = m_pending.begin();
        }
        m_gapSinceMs = -1;
        // Picture ids go up by one a frame. Sequence keys go up by the packets of the frame: one
        // that spans 200 to 204 makes 205 the next key. It is read before the frame is moved out
        // of the map.
        m_next = m_byPictureId ? it->first + 1 : it->second.lastSequence + 1;
        AssembledFrame frame = std::move(it->second);
        m_pending.erase(it);
        const bool more = !m_pending.empty() && m_pending.begin()->first == *m_next;
        decode(frame, more, nowMs);
    }
}

void VideoReceiveStream::decode(const AssembledFrame& frame, bool more, int64_t nowMs)
{
    if (m_waitingForKey && !frame.keyFrame) {
        ++m_stats.frames_dropped;
        requestKeyFrame(nowMs, false);
        return;
    }
    // Not shown when well past its time with a newer frame on its way (a repaired run); shown now
    // when due, with nothing before it waiting and no newer frame ready right behind it.
    // Without the render thread (another clock) a frame is not held for its time.
    const bool newer = int32_t(m_newestTimestamp - frame.rtpTimestamp) > 0;
    // In newer, the signed difference holds across the wrap of the 32-bit timestamp: 16 minus
    // 0xFFFFFFF0 is 32, so the frame at 16 is newer.
    int64_t due = m_renderQueue.Due(frame.rtpTimestamp, nowMs, !newer);
    if (!m_renderThread.joinable()) due = std::min(due, nowMs);
    const bool stale = newer && RenderQueue::Late(due, nowMs);
    const bool showNow = !stale && due <= nowMs && !more && m_renderQueue.empty();
    // A renderer that copies within OnFrame reads the decoder's own picture; the rest get a copy.
    const bool lend = stale || (showNow && m_config.renderer && m_config.renderer->ReadsOnlyInOnFrame());
    // A stale frame is still decoded, since later frames may refer to it, but its picture is
    // dropped and needs no copy. A queued picture must be a copy, as the next decode would end a
    // lent one.
    I420Buffer::Ptr picture = !m_decoder ? nullptr
                              : lend     ? m_decoder->DecodeLent(frame.data.data(), frame.data.size())
                                         : m_decoder->Decode(frame.data.data(), frame.data.size());
    if (!picture) {
        ++m_stats.decode_errors;
        m_waitingForKey = true;
        requestKeyFrame(nowMs, false);
        return;
    }
    m_waitingForKey = false;
    m_oldRun = 0;
    // From now on deliverMedia passes over packets up to this sequence.
    m_lastDecodedSequence = frame.lastSequence;
    // What lies before a key frame is needed no more.
    if (frame.keyFrame) m_missing.erase(m_missing.begin(), m_missing.lower_bound(frame.firstSequence));
    ++m_stats.frames_decoded;
    if (frame.keyFrame) ++m_stats.key_frames_decoded;
    m_stats.width = picture->width();
    m_stats.height = picture->height();
    if (!m_config.renderer) return;
    if (stale) {
        ++m_stats.frames_late;
        return;
    }
    VideoFrame out;
    out.buffer = std::move(picture);
    out.rtp_timestamp = frame.rtpTimestamp;
    out.timestamp_us = nowMs * 1000;
    if (showNow) {
        render(out);
        return;
    }
    // Taken before Push. Over a queue that is not empty the render thread already sleeps with a
    // timeout and wakes by itself; only one waiting on an empty queue needs the signal.
    const bool wake = m_renderQueue.empty();
    if (auto first = m_renderQueue.Push(std::move(out), due, nowMs, &m_stats.frames_late)) render(*first);
    if (wake) m_renderWake.notify_all();
}

void VideoReceiveStream::render(const VideoFrame& frame)
{
    ++m_stats.frames_rendered;
    m_config.renderer->OnFrame(frame);
}

// Called from the render thread and from each delivery that gets past the duplicate check, both
// under m_mutex, so two threads never release frames at once. Without a render thread the delivery
// call is the only one.
void VideoReceiveStream::renderDue(int64_t nowMs)
{
    while (auto frame = m_renderQueue.Release(nowMs, &m_stats.frames_late)) render(*frame);
}

// Begins each compound this stream sends, as RTCP wants a report ahead of the feedback. Until the
// statistics have started it carries no report block.
std::vector<uint8_t> VideoReceiveStream::receiverReport(int64_t nowMs)
{
    RTP::RtcpPacket rr;
    rr.senderSsrc = m_config.rtp.local_ssrc;
    rr.cname = m_cname;
    if (m_statistics.Started()) {
        RTP::ReportBlock b = m_statistics.MakeReportBlock(m_config.rtp.remote_ssrc);
        if (m_lastSrArrivalMs >= 0) {
            b.lastSenderReport = m_lastSrCompact;
            // The delay is in units of 1/65536 second: 500 ms become 32768.
            b.delaySinceLastSenderReport = uint32_t((nowMs - m_lastSrArrivalMs) * 65536 / 1000);
        }
        m_stats.fraction_lost = b.fractionLost;
        rr.reportBlocks.push_back(b);
    }
    return rr.serialize();
}

// Estimates the bandwidth from the bytes received within the window, plus a quarter when no gap
// was seen since the last REMB, which leaves the sender room to go up. A measured 1,000,000 bps is
// reported as 1,250,000, or unchanged after a loss.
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
    // A negative m_lastPliMs means that none was sent yet. Forced requests also set the time, so
    // they hold back the ordinary ones that follow.
    if (!force && m_lastPliMs >= 0 && nowMs - m_lastPliMs < keyFrameWaitMs()) return;
    m_lastPliMs = nowMs;
    std::vector<uint8_t> compound = receiverReport(nowMs);
    RtcpFeedback::writePli(compound, m_config.rtp.local_ssrc, m_config.rtp.remote_ssrc);
    ++m_stats.pli_sent;
    m_config.rtcp_send_transport->SendRtcp(compound.data(), compound.size());
}

// Goes through the missing sequences once, dropping those asked for too often and collecting those
// due for a request into a single NACK packet.
void VideoReceiveStream::sendNacks(int64_t nowMs)
{
    if (!m_config.rtp.nack || !m_config.rtcp_send_transport || m_missing.empty()) return;
    std::vector<uint16_t> sequences;
    bool spent = false;
    for (auto it = m_missing.begin(); it != m_missing.end();) {
        Missing& m = it->second;
        // The last request also gets its full kNackRetryMs to be answered before the sequence is
        // given up.
        if (m.tries >= kMaxNackTries && nowMs - m.lastSentMs >= kNackRetryMs) {
            // Given up: the frames from here on cannot be had but from a key frame.
            if (!m_lastDecodedSequence || it->first > *m_lastDecodedSequence) spent = true;
            it = m_missing.erase(it);
            continue;
        }
        // A fresh gap may be mere reordering. The first request waits until the gap is
        // kReorderPackets behind the highest sequence or kReorderMs old, whichever comes first.
        const bool reordered = m.tries == 0 && *m_highestSequence - it->first < kReorderPackets &&
                               nowMs - m.detectedMs < kReorderMs;
        if (m.tries < kMaxNackTries && !reordered && (m.lastSentMs < 0 || nowMs - m.lastSentMs >= kNackRetryMs)) {
            m.lastSentMs = nowMs;
            ++m.tries;
            // The cast brings back the 16-bit number used on the wire: 65537 goes out as 1.
            sequences.push_back(uint16_t(it->first));
        }
        ++it;
    }
    // Done once after the loop, however many sequences were given up.
    if (spent) restartFromKeyFrame(nowMs);
    if (sequences.empty()) return;
    std::vector<uint8_t> compound = receiverReport(nowMs);
    RtcpFeedback::writeNack(compound, m_config.rtp.local_ssrc, m_config.rtp.remote_ssrc, sequences);
    ++m_stats.nack_packets_sent;
    m_stats.nacked_sequences += uint32_t(sequences.size());
    m_config.rtcp_send_transport->SendRtcp(compound.data(), compound.size());
}

// The first report goes out with the first packet that gets here, and later ones at the first such
// packet after the interval, so a silent sender gets none. REMB travels only with these reports.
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
    // Parsed into a local before the lock is taken, so malformed packets and those of other
    // senders never hold up the media path.
    if (RTP::RtcpPacket::parse(packet, length, rtcp) != RTP::ParseError::None) return;
    if (rtcp.senderSsrc != m_config.rtp.remote_ssrc || !rtcp.senderInfo) return;
    Utils::MutexLock lock(m_mutex);
    // Kept for receiverReport, which returns this time and the delay since its arrival, so that
    // the sender can work out its round trip.
    m_lastSrCompact = Streams::Clock::CompactNtp(rtcp.senderInfo->ntpTimestamp);
    m_lastSrArrivalMs = arrivalMs;
    // Its report blocks about our own sending give the round trip to the peer.
    const uint32_t nowCompact = Streams::Clock::CompactNtp(Streams::Clock::NtpFromMs(m_clock.NowMs()));
    // A block that yields no round trip leaves m_rttMs as it was; with several, the last one
    // counts.
    for (const RTP::ReportBlock& b : rtcp.reportBlocks)
        if (const auto rtt = b.roundTripMs(nowCompact)) m_rttMs = *rtt;
}

} // namespace Media::Video
