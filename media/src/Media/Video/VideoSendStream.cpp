/*
 * Turns captured pictures into RTP packets for up to three simulcast layers and answers the peer's
 * RTCP about them. OnFrame drives sending: under m_encodeMutex a frame passes through encodeLayer
 * to sendFrame, which takes m_sendMutex for numbering, counters and history; sender reports follow
 * if due. DeliverRtcp works under m_sendMutex alone and reaches the encoders by setting a layer's
 * atomic keyFrameRequested, which the next encodeLayer consumes. Where both mutexes are held,
 * m_encodeMutex is taken first; the reverse order could deadlock. The set of layers is fixed by
 * the constructor, so finding one by SSRC needs no lock.
 */
#include "Media/Video/VideoSendStream.h"

#include "Media/RTP/RtpPacket.h"
#include "Media/Video/H264Payload.h"
#include "Media/Video/RtcpFeedback.h"
#include "Media/Video/VideoBitrateAllocatorFactory.h"
#include "Media/Video/VideoEncoderFactory.h"
#include "Media/Video/Vp8Packetizer.h"
#include "Media/Video/Vp9Packetizer.h"

#include <algorithm>
#include <random>

namespace Media::Video {

namespace {
constexpr size_t kRtpHeader = 12;

// Microseconds on the 90 kHz clock, to the nearest tick (capture times in whole microseconds would
// otherwise fall a tick short every other frame).
int64_t rtpTicks(int64_t us)
{
    // Adding 500 before the division rounds to nearest: 33333 us gives 3000470 / 1000 = 3000,
    // where plain truncation would give 2999.
    return (us * 90 + 500) / 1000;
}
} // namespace

// The layers must exist before configureLayers runs, since it walks m_layers and adds none itself.
VideoSendStream::VideoSendStream(const Config& config, const EncoderConfig& encoder, Streams::Clock& clock,
                                 std::string callCname)
    : m_config(config), m_clock(clock), m_cname(config.rtp.c_name.empty() ? std::move(callCname) : config.rtp.c_name)
{
    std::random_device random;
    // SSRCs beyond kMaxLayers get no layer, so layerOf does not find them.
    const size_t count = std::min(config.rtp.ssrcs.size(), kMaxLayers);
    for (size_t i = 0; i < count; ++i) {
        auto layer = std::make_unique<Layer>();
        layer->ssrc = config.rtp.ssrcs[i];
        layer->sequence = uint16_t(random());
        // Picture ids are kept to 15 bits, the width of the long form that sendFrame writes.
        layer->pictureId = uint16_t(random() & 0x7fff);
        layer->stats.ssrc = layer->ssrc;
        layer->history = PacketHistory(config.rtp.nack_history_ms);
        // Held by pointer because the atomic in Layer makes it impossible to move within a vector.
        m_layers.push_back(std::move(layer));
    }
    Utils::MutexLock lock(m_encodeMutex);
    configureLayers(encoder);
}

VideoSendStream::~VideoSendStream()
{
    // The source holds a bare pointer to this sink, so it has to be dropped before the members go.
    // The source must therefore still exist here.
    SetSource(nullptr, m_degradation);
}

// Setting the same source again skips RemoveSink and just updates the registration. m_source and
// m_degradation are under no mutex, so calls must not overlap.
void VideoSendStream::SetSource(VideoSourceInterface* source, DegradationPreference preference)
{
    if (m_source && m_source != source) m_source->RemoveSink(this);
    m_source = source;
    m_degradation = preference;
    if (m_source) m_source->AddOrUpdateSink(this, VideoSinkWants{});
}

std::vector<VideoStream> VideoSendStream::layers() const
{
    Utils::MutexLock lock(m_encodeMutex);
    std::vector<VideoStream> out;
    for (const auto& layer : m_layers) out.push_back(layer->stream);
    return out;
}

// Gives back the configuration as it was passed in, whereas layers() shows the outcome after the
// stream factory and the bitrate allocator.
VideoSendStream::EncoderConfig VideoSendStream::encoderConfig() const
{
    Utils::MutexLock lock(m_encodeMutex);
    return m_encoderConfig;
}

// Works out the wanted streams (list, then factory, then allocator) and matches them to m_layers
// by index. An encoder is kept where it still fits, so that a mere rate change does not cost a key
// frame.
void VideoSendStream::configureLayers(const EncoderConfig& encoder)
{
    m_encoderConfig = encoder;
    // The factory is asked with the largest layer's size, the one the source's frames come in.
    std::vector<VideoStream> streams = encoder.streams;
    if (encoder.video_stream_factory) {
        const VideoStream top = streams.empty() ? VideoStream{} : streams.back();
        streams = encoder.video_stream_factory->CreateEncoderStreams(top.width, top.height, encoder);
    }
    if (m_config.bitrate_allocator_factory) {
        // No estimate of the path: the rate shared out is what the active layers aim at together.
        int total = 0;
        // Targets of 150000 and 500000 on active layers plus 1700000 on an inactive one give a
        // total of 650000.
        for (const VideoStream& s : streams)
            if (s.active) total += std::max(0, s.target_bitrate_bps);
        const auto rates =
            m_config.bitrate_allocator_factory->CreateVideoBitrateAllocator(streams)->Allocate(total);
        // The allocator's answer replaces the configured target; a layer given 0 here loses its
        // encoder in the loop below. Layers past the end of a shorter answer keep their target.
        for (size_t i = 0; i < streams.size() && i < rates.size(); ++i) streams[i].target_bitrate_bps = rates[i];
    }
    for (size_t i = 0; i < m_layers.size(); ++i) {
        Layer& layer = *m_layers[i];
        const VideoStream wanted = i < streams.size() ? streams[i] : VideoStream{};
        const bool resize = !layer.encoder || wanted.width != layer.stream.width ||
                            wanted.height != layer.stream.height || wanted.max_framerate != layer.stream.max_framerate;
        layer.stream = wanted;
        // Without a size or a rate there is nothing to encode: OnFrame passes over a layer that
        // has no encoder. A later usable configuration finds the encoder null and builds a new
        // one.
        if (wanted.width <= 0 || wanted.height <= 0 || wanted.target_bitrate_bps <= 0) {
            layer.encoder.reset();
            continue;
        }
        if (resize) {
            auto e = m_config.encoder_factory ? m_config.encoder_factory->CreateVideoEncoder(m_config.codec)
                                              : VideoEncoder::Create(m_config.codec);
            VideoEncoder::Settings s;
            s.width = wanted.width;
            s.height = wanted.height;
            s.max_framerate = wanted.max_framerate;
            s.target_bitrate_bps = wanted.target_bitrate_bps;
            s.max_qp = wanted.max_qp;
            s.threads = m_config.encoder_threads;
            s.codec = m_config.codec;
            // A failed encoder is counted and dropped, which silences this layer but not the
            // others. The next configuration tries again.
            if (!e || !e->Init(s)) {
                ++m_encoderErrors;
                e.reset();
            }
            layer.encoder = std::move(e);
            // A new encoder shares no reference pictures with the previous one, so the receiver
            // can follow it only from a key frame.
            layer.keyFrameRequested = true;
        } else if (layer.encoder->settings().target_bitrate_bps != wanted.target_bitrate_bps) {
            layer.encoder->SetBitrate(wanted.target_bitrate_bps);
        }
    }
}

void VideoSendStream::Start()
{
    m_started = true;
}

void VideoSendStream::Stop()
{
    // The exchange lets one call through per Start, so a repeated Stop, or one without a Start,
    // sends no second BYE. The source registration stays; OnFrame drops what still arrives.
    if (!m_started.exchange(false)) return;
    Utils::MutexLock lock(m_sendMutex);
    const int64_t now = m_clock.NowMs();
    for (auto& layer : m_layers) {
        if (layer->packetCount == 0 || !m_config.send_transport) continue;
        const auto bye = makeReport(*layer, now, true);
        m_config.send_transport->SendRtcp(bye.data(), bye.size());
    }
}

void VideoSendStream::ReconfigureVideoEncoder(const EncoderConfig& encoder)
{
    Utils::MutexLock lock(m_encodeMutex);
    configureLayers(encoder);
}

// Layers beyond the end of the vector are switched off: with three layers, {true, false} leaves
// just the lowest on. The flags last until the next configureLayers, which overwrites the layer's
// whole stream entry.
void VideoSendStream::UpdateActiveSimulcastLayers(const std::vector<bool>& active)
{
    Utils::MutexLock lock(m_encodeMutex);
    for (size_t i = 0; i < m_layers.size(); ++i) {
        const bool on = i < active.size() && active[i];
        // An inactive layer keeps its encoder but skips frames, so it resumes with a key frame
        // instead of a difference from an old picture.
        if (on && !m_layers[i]->stream.active) m_layers[i]->keyFrameRequested = true;
        m_layers[i]->stream.active = on;
    }
}

void VideoSendStream::OnFrame(const VideoFrame& frame)
{
    if (!m_started || !frame.buffer) return;
    // Computed once, so that all layers of this frame carry the same RTP timestamp.
    const uint32_t rtpTimestamp = uint32_t(rtpTicks(frame.timestamp_us));
    {
        Utils::MutexLock lock(m_encodeMutex);
        ++m_framesInput;
        // The largest layer first: the one a receiver shows full size is on its way before the
        // smaller ones are scaled and encoded. Each layer has its own encoder, so the order changes
        // no layer's bitstream.
        std::vector<Layer*> order;
        order.reserve(m_layers.size());
        for (auto& layer : m_layers)
            if (layer->encoder && layer->stream.active) order.push_back(layer.get());
        // 1280x720 (921600 pixels) goes before 640x360 (230400); layers of equal size stay in
        // layer order. The 64-bit product cannot overflow for int sizes.
        std::stable_sort(order.begin(), order.end(), [](const Layer* a, const Layer* b) {
            return int64_t(a->stream.width) * a->stream.height > int64_t(b->stream.width) * b->stream.height;
        });
        for (Layer* layer : order) encodeLayer(*layer, frame, rtpTimestamp);
    }
    // Called after m_encodeMutex is released. Frames are what drives the reports: while none
    // arrive, no periodic SR leaves.
    maybeSendReports(m_clock.NowMs());
}

void VideoSendStream::encodeLayer(Layer& layer, const VideoFrame& frame, uint32_t rtpTimestamp)
{
    I420Buffer::Ptr picture = frame.buffer->Scaled(layer.stream.width, layer.stream.height);
    // Leaving before the exchange below keeps a pending key frame request for the next frame.
    if (!picture) return;
    // Taken and cleared in one step before encoding, so a PLI that arrives while Encode runs sets
    // the flag anew and is honoured on the following frame.
    const bool key = layer.keyFrameRequested.exchange(false);
    std::vector<EncodedFrame> encoded;
    if (!layer.encoder->Encode(*picture, rtpTicks(frame.timestamp_us), key, encoded)) {
        ++m_encoderErrors;
        // The exchange has already used up the request, so it is put back; the next frame that
        // encodes starts the receiver afresh.
        layer.keyFrameRequested = true;
        return;
    }
    for (const EncodedFrame& e : encoded) sendFrame(layer, e, rtpTimestamp);
}

// Splits one encoded frame into payloads for the codec, then numbers, counts, sends and stores
// each packet. Numbering and sending share one hold of m_sendMutex, which keeps a layer's packets
// in sequence order.
void VideoSendStream::sendFrame(Layer& layer, const EncodedFrame& encoded, uint32_t rtpTimestamp)
{
    Utils::MutexLock lock(m_sendMutex);
    // The default 1200 leaves 1188 bytes of payload. The sizes are unsigned, so a limit below 12
    // would wrap to a huge value without the check.
    const size_t room = m_config.rtp.max_packet_size > kRtpHeader ? m_config.rtp.max_packet_size - kRtpHeader : 0;
    std::vector<std::vector<uint8_t>> payloads;
    if (m_config.codec == VideoCodecType::kH264) {
        payloads = H264Packetizer::Packetize(encoded.data.data(), encoded.data.size(), room);
    } else if (m_config.codec == VideoCodecType::kVP9) {
        Vp9Descriptor descriptor;
        descriptor.pictureId = layer.pictureId;
        descriptor.interPicture = !encoded.keyFrame;
        if (encoded.keyFrame) {
            descriptor.width = encoded.width;
            descriptor.height = encoded.height;
        }
        payloads = Vp9Packetizer::Packetize(encoded.data.data(), encoded.data.size(), descriptor, room);
    } else {
        Vp8Descriptor descriptor;
        descriptor.pictureId = layer.pictureId;
        descriptor.longPictureId = true;
        descriptor.nonReference = encoded.droppable;
        payloads = Vp8Packetizer::Packetize(encoded.data.data(), encoded.data.size(), descriptor, room);
    }
    // Advances once per encoded frame, not per packet, and wraps from 32767 to 0.
    layer.pictureId = uint16_t((layer.pictureId + 1) & 0x7fff);
    ++layer.stats.frames_encoded;
    if (encoded.keyFrame) ++layer.stats.key_frames;
    layer.stats.width = encoded.width;
    layer.stats.height = encoded.height;
    layer.lastRtpTimestamp = rtpTimestamp;
    const int64_t now = m_clock.NowMs();
    // This is the clock at sending, not the frame's own timestamp. It pairs with lastRtpTimestamp
    // so that makeReport can extrapolate.
    layer.lastCaptureMs = now;
    for (size_t i = 0; i < payloads.size(); ++i) {
        RTP::RtpPacket p;
        // The marker bit goes on the last packet of the frame.
        p.marker = i + 1 == payloads.size();
        p.payloadType = uint8_t(m_config.rtp.payload_type);
        p.sequenceNumber = layer.sequence++;
        p.timestamp = rtpTimestamp;
        p.ssrc = layer.ssrc;
        // The RTP header counts CSRCs in four bits, hence the cap of 15.
        p.csrcs.assign(m_config.rtp.csrcs.begin(),
                       m_config.rtp.csrcs.begin() + std::min<size_t>(m_config.rtp.csrcs.size(), 15));
        p.payload = std::move(payloads[i]);
        std::vector<uint8_t> bytes = p.serialize();
        ++layer.packetCount;
        layer.octetCount += uint32_t(p.payload.size());
        ++layer.stats.packets_sent;
        layer.stats.payload_bytes_sent += p.payload.size();
        layer.stats.bytes_sent += bytes.size();
        if (m_config.send_transport) m_config.send_transport->SendRtp(bytes.data(), bytes.size(), {});
        // Stored last because the bytes are moved away here; SendRtp and the byte counts need them
        // first.
        layer.history.Put(p.sequenceNumber, std::move(bytes), now);
    }
}

// Callers skip layers with packetCount 0, since lastRtpTimestamp and lastCaptureMs mean nothing
// before the first frame.
std::vector<uint8_t> VideoSendStream::makeReport(Layer& layer, int64_t nowMs, bool bye)
{
    RTP::RtcpPacket report;
    report.senderSsrc = layer.ssrc;
    RTP::SenderInfo info;
    info.ntpTimestamp = Streams::Clock::NtpFromMs(nowMs);
    // Carries the RTP clock on to the moment of the report: 40 ms after the last frame adds 3600
    // ticks, so the NTP and RTP times name the same instant.
    info.rtpTimestamp = layer.lastRtpTimestamp + uint32_t((nowMs - layer.lastCaptureMs) * 90);
    info.packetCount = layer.packetCount;
    info.octetCount = layer.octetCount;
    report.senderInfo = info;
    report.cname = m_cname;
    if (bye) report.byeSsrcs.push_back(layer.ssrc);
    return report.serialize();
}

void VideoSendStream::maybeSendReports(int64_t nowMs)
{
    Utils::MutexLock lock(m_sendMutex);
    if (!m_config.send_transport || nowMs - m_lastReportMs < m_config.rtcp_report_interval_ms) return;
    // One timestamp serves all layers, and it moves on even if none has sent anything yet.
    m_lastReportMs = nowMs;
    for (auto& layer : m_layers) {
        if (layer->packetCount == 0) continue;
        const auto sr = makeReport(*layer, nowMs, false);
        m_config.send_transport->SendRtcp(sr.data(), sr.size());
    }
}

int VideoSendStream::layerOf(uint32_t ssrc) const
{
    for (size_t i = 0; i < m_layers.size(); ++i)
        if (m_layers[i]->ssrc == ssrc) return int(i);
    return -1;
}

std::vector<VideoSendStream::Numbering> VideoSendStream::numbering() const
{
    Utils::MutexLock lock(m_sendMutex);
    std::vector<Numbering> out;
    for (const auto& layer : m_layers) out.push_back({layer->ssrc, layer->sequence, layer->pictureId});
    return out;
}

// If the earlier stream's last packet was 999, numbering() gave 1000 and this layer starts there,
// so the receiver sees no jump. Packet history and counters are not carried over.
void VideoSendStream::continueFrom(const Numbering& earlier)
{
    const int i = layerOf(earlier.ssrc);
    if (i < 0) return;
    Utils::MutexLock lock(m_sendMutex);
    m_layers[size_t(i)]->sequence = earlier.sequence;
    m_layers[size_t(i)]->pictureId = earlier.pictureId;
}

bool VideoSendStream::HasSsrc(uint32_t ssrc) const
{
    return layerOf(ssrc) >= 0;
}

// The same bytes are parsed twice, once for report blocks and once for feedback, and a failure of
// the first parse does not prevent the second. m_encodeMutex is never taken, so a running encode
// does not hold up a resend.
bool VideoSendStream::DeliverRtcp(const uint8_t* packet, size_t length)
{
    bool about = false;
    const int64_t now = m_clock.NowMs();
    RTP::RtcpPacket reports;
    if (RTP::RtcpPacket::parse(packet, length, reports) == RTP::ParseError::None) {
        Utils::MutexLock lock(m_sendMutex);
        for (const RTP::ReportBlock& b : reports.reportBlocks) {
            const int i = layerOf(b.ssrc);
            if (i < 0) continue;
            about = true;
            SubstreamStats& s = m_layers[size_t(i)]->stats;
            ++s.reports_received;
            s.packets_lost = b.cumulativeLost;
            // The wire value is in 256ths: 64 becomes 0.25.
            s.fraction_lost = float(b.fractionLost) / 256.0f;
            s.jitter = b.jitter;
            // When no round trip can be worked out from the block, the previous rtt_ms stays.
            if (const auto rtt = b.roundTripMs(Streams::Clock::CompactNtp(Streams::Clock::NtpFromMs(now))))
                s.rtt_ms = *rtt;
        }
    }
    RtcpFeedback feedback;
    if (RtcpFeedback::parse(packet, length, feedback) != RTP::ParseError::None) return about;
    for (const RtcpPli& pli : feedback.plis) {
        const int i = layerOf(pli.mediaSsrc);
        if (i < 0) continue;
        about = true;
        m_layers[size_t(i)]->keyFrameRequested = true;
        Utils::MutexLock lock(m_sendMutex);
        ++m_layers[size_t(i)]->stats.pli_received;
    }
    for (const RtcpFir& fir : feedback.firs) {
        const int i = layerOf(fir.mediaSsrc);
        if (i < 0) continue;
        about = true;
        Layer& layer = *m_layers[size_t(i)];
        Utils::MutexLock lock(m_sendMutex);
        // A requester's first FIR is inserted and counts as new; after that a changed number does.
        // Numbers 7, 7, 8 from one sender make two requests.
        auto [last, fresh] = layer.firSequences.try_emplace(fir.senderSsrc, fir.sequence);
        if (!fresh && last->second == fir.sequence) continue; // a repeat of a request answered
        last->second = fir.sequence;
        layer.keyFrameRequested = true;
        ++layer.stats.fir_received;
    }
    for (const RtcpNack& nack : feedback.nacks) {
        const int i = layerOf(nack.mediaSsrc);
        if (i < 0) continue;
        about = true;
        Layer& layer = *m_layers[size_t(i)];
        Utils::MutexLock lock(m_sendMutex);
        ++layer.stats.nack_packets_received;
        layer.stats.nacked_sequences += uint32_t(nack.sequences.size());
        for (uint16_t sequence : nack.sequences) {
            auto bytes = layer.history.Get(sequence, now);
            // Sequences no longer available are passed over; they still count in nacked_sequences
            // but not as retransmitted.
            if (!bytes || !m_config.send_transport) continue;
            ++layer.stats.retransmitted_packets;
            ++layer.stats.packets_sent;
            layer.stats.retransmitted_bytes += bytes->size();
            layer.stats.bytes_sent += bytes->size();
            // The stored bytes go out unchanged, with the original SSRC, sequence number and
            // timestamp.
            m_config.send_transport->SendRtp(bytes->data(), bytes->size(), {});
        }
    }
    return about;
}

// The two mutexes are taken one after the other, so a frame finished in between can show in the
// substreams but not in frames_input. The first lock may wait for a frame being encoded.
VideoSendStream::Stats VideoSendStream::GetStats() const
{
    Stats stats;
    {
        Utils::MutexLock lock(m_encodeMutex);
        stats.frames_input = m_framesInput;
        stats.encoder_errors = m_encoderErrors;
    }
    Utils::MutexLock lock(m_sendMutex);
    for (auto& layer : m_layers) stats.substreams.push_back(layer->stats);
    return stats;
}

} // namespace Media::Video
