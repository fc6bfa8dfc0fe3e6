/*
 * Turns captured 10 ms frames into numbered RTP packets and sends sender reports beside them.
 * sendAudioData mixes each frame to mono, then either advances a queued telephone event or
 * resamples into m_pending and encodes whole packet times from it. Audio and events share one
 * sequence counter and one timestamp line, so switching between them leaves the timing intact.
 * Control calls and capture meet in m_mutex, while joining and leaving the audio state happens
 * outside it. Incoming reception reports update the statistics and tell the encoder what loss to
 * expect.
 */
#include "Media/Streams/AudioSendStream.h"

#include "Media/Codecs/AudioCodecFactory.h"
#include "Media/RTP/RtpPacket.h"
#include "Media/RTP/TelephoneEvent.h"

#include <random>

namespace Media::Streams {

namespace {

// One generator serves all streams. The mutex is needed because std::mt19937 must not be advanced
// by two threads at once.
uint32_t randomWord()
{
    static std::mutex mutex;
    static std::mt19937 random{std::random_device{}()};
    std::lock_guard lock(mutex);
    return uint32_t(random());
}

// The closing event packet is sent this many times, so the end still arrives if one or two copies
// are lost.
constexpr int kEndPackets = 3;

} // namespace

AudioSendStream::AudioSendStream(const Config& config, Clock& clock, std::string callCname,
                                 Audio::AudioState* audioState)
    : m_clock(clock),
      m_callCname(std::move(callCname)),
      m_audioState(audioState),
      m_sequence(uint16_t(randomWord())),
      m_timestamp(randomWord())
{
    // Called without the lock, as no other thread can know the object yet.
    applyConfig(config);
}

AudioSendStream::~AudioSendStream()
{
    // Only leaves the audio state; the BYE is sent by Stop.
    if (m_sinkAdded) m_audioState->removeSendingStream(this);
}

void AudioSendStream::applyConfig(const Config& config)
{
    // With an unchanged format the encoder and the samples in m_pending live on, even if the
    // payload type or packet time differs. A missing encoder is tried again on each call.
    const bool codecChanged = !m_config.send_codec_spec || !config.send_codec_spec ||
                              m_config.send_codec_spec->format != config.send_codec_spec->format || !m_encoder;
    m_config = config;
    // Packet times must be whole 10 ms frames from 10 to 120, since events advance in 10 ms slots;
    // 25, for example, becomes 20.
    if (m_config.packet_time_ms < 10 || m_config.packet_time_ms > 120 || m_config.packet_time_ms % 10)
        m_config.packet_time_ms = 20;
    if (codecChanged) {
        m_encoder = m_config.send_codec_spec
                        ? Codecs::AudioCodecFactory::MakeAudioEncoder(m_config.send_codec_spec->format)
                        : nullptr;
        // The waiting samples are at the old encoder's rate and cannot be mixed with new ones.
        m_pending.clear();
    }
    m_stats.local_ssrc = m_config.rtp.ssrc;
    m_stats.codec_payload_type = m_config.send_codec_spec ? m_config.send_codec_spec->payload_type : -1;
}

void AudioSendStream::Reconfigure(const Config& config)
{
    Utils::MutexLock lock(m_mutex);
    applyConfig(config);
}

// Sequence, timestamp and clock time are read under one lock, so they describe the same moment for
// continueFrom.
AudioSendStream::Numbering AudioSendStream::numbering() const
{
    Utils::MutexLock lock(m_mutex);
    return {m_config.rtp.ssrc, m_sequence, m_timestamp, m_clock.NowMs(), m_encoder ? m_encoder->RtpTimestampRateHz() : 0};
}

void AudioSendStream::continueFrom(const Numbering& earlier)
{
    Utils::MutexLock lock(m_mutex);
    m_sequence = earlier.sequence;
    const int rate = m_encoder ? m_encoder->RtpTimestampRateHz() : 0;
    // At 48000 Hz, 250 ms since the earlier reading add 12000 to the timestamp. At a different
    // rate the old count has no meaning here, so the random start stays while the sequence still
    // goes on.
    if (rate > 0 && rate == earlier.timestampRateHz) {
        const int64_t passedMs = std::max<int64_t>(0, m_clock.NowMs() - earlier.atMs);
        m_timestamp = earlier.timestamp + uint32_t(passedMs * (rate / 1000));
    }
}

void AudioSendStream::Start()
{
    TK_DCHECK_RUN_ON(&m_owner);
    {
        Utils::MutexLock lock(m_mutex);
        // The marker is set only when going from stopped to started; a repeated Start does not
        // mark a new talk spurt.
        if (!m_started) m_markNext = true;
        m_started = true;
    }
    // Outside the stream's lock: the capture thread holds the state's sink lock while it sends.
    if (m_audioState && !m_sinkAdded) {
        m_sinkAdded = true;
        m_audioState->addSendingStream(this);
    }
}

void AudioSendStream::Stop()
{
    TK_DCHECK_RUN_ON(&m_owner);
    // Leaves the audio state before taking m_mutex, because the capture thread takes the locks in
    // that order.
    if (m_sinkAdded) {
        m_sinkAdded = false;
        m_audioState->removeSendingStream(this);
    }
    Utils::MutexLock lock(m_mutex);
    // A second Stop ends here, so BYE is not repeated.
    if (!m_started) return;
    if (m_stats.packets_sent > 0) sendReport(true);
    m_started = false;
    // Unsent audio and events are dropped, but m_sequence and m_timestamp stay, so a later Start
    // goes on with the same numbering.
    m_events.clear();
    m_eventActive = false;
    m_pending.clear();
}

void AudioSendStream::SetMuted(bool muted)
{
    Utils::MutexLock lock(m_mutex);
    m_muted = muted;
}

bool AudioSendStream::SendTelephoneEvent(int payload_type, int payload_frequency, int event, int duration_ms)
{
    Utils::MutexLock lock(m_mutex);
    if (!m_started || payload_type < 0 || payload_type > 127 || payload_frequency <= 0 || event < 0 || event > 15 ||
        duration_ms < 40 || duration_ms > 8000)
        return false;
    // The event being played stays at the front until it ends, so it counts toward the 64.
    if (m_events.size() >= 64) return false;
    m_events.push_back({payload_type, payload_frequency, event, duration_ms});
    return true;
}

AudioSendStream::Stats AudioSendStream::GetStats() const
{
    Utils::MutexLock lock(m_mutex);
    Stats s = m_stats;
    s.audio_level = m_level.Level();
    return s;
}

void AudioSendStream::sendPacket(uint8_t payloadType, bool marker, uint32_t timestamp,
                                 const std::vector<uint8_t>& payload)
{
    RTP::RtpPacket packet;
    packet.marker = marker;
    packet.payloadType = payloadType;
    // Each packet takes a new number, including repeated event ends; after 65535 it wraps to 0.
    packet.sequenceNumber = m_sequence++;
    packet.timestamp = timestamp;
    packet.ssrc = m_config.rtp.ssrc;
    packet.payload = payload;
    const auto wire = packet.serialize();
    ++m_stats.packets_sent;
    m_stats.bytes_sent += payload.size();
    m_lastRtpTimestamp = timestamp;
    if (m_config.send_transport) m_config.send_transport->SendRtp(wire.data(), wire.size(), PacketOptions{});
}

// Runs once per captured frame while an event plays, and needs a queued event and an encoder. With
// 20 ms packets, a 50 ms event at 8000 Hz sends duration 160 after 20 ms, 320 after 40 ms, and at
// 60 ms three end packets with 480.
void AudioSendStream::sendEventSlot()
{
    const PendingEvent& e = m_events.front();
    const uint32_t step = uint32_t(m_encoder->RtpTimestampRateHz() / 1000 * m_config.packet_time_ms);
    m_eventElapsedMs += 10;
    if (m_eventElapsedMs % m_config.packet_time_ms) return;
    // The audio timestamp moves on during the event, so the audio after it resumes at the right
    // time. The event's own packets keep m_eventTimestamp.
    m_timestamp += step;
    RTP::TelephoneEvent payload;
    payload.event = uint8_t(e.event);
    const bool end = m_eventElapsedMs >= e.durationMs;
    payload.end = end;
    // The field has 16 bits: 8000 ms at 8000 Hz is 64000 and fits, while higher frequencies can
    // reach the cap.
    payload.duration = uint16_t(std::min<int64_t>(0xffff, int64_t(m_eventElapsedMs) * e.frequency / 1000));
    const auto bytes = payload.serialize();
    const bool first = m_eventElapsedMs == m_config.packet_time_ms;
    for (int i = 0; i < (end ? kEndPackets : 1); ++i)
        sendPacket(uint8_t(e.payloadType), first && i == 0, m_eventTimestamp, bytes);
    if (end) {
        m_events.pop_front();
        m_eventActive = false;
        m_markNext = true; // the next audio starts a talk spurt
    }
}

void AudioSendStream::sendAudioData(const Audio::Frame& frame)
{
    Utils::MutexLock lock(m_mutex);
    if (!m_started || !m_encoder) return;
    // Interleaved channels are mixed down to mono.
    Audio::Frame mono;
    if (!mono.reset(frame.sampleRate(), 1)) return;
    // While muted the frame stays as reset left it and still goes through the encoder, so packets
    // and timestamps continue.
    if (!m_muted) Audio::Resampler::remix(frame.samples(), frame.channels(), mono.samples(), 1);
    m_level.Update(mono.samples().data(), mono.sampleCount());
    // An event starts only when no partly filled packet is waiting, so it begins on a packet
    // boundary. Once active it replaces the captured audio until its end is sent.
    if (!m_events.empty() && (m_eventActive || m_pending.empty())) {
        if (!m_eventActive) {
            m_eventActive = true;
            m_eventTimestamp = m_timestamp;
            m_eventElapsedMs = 0;
        }
        sendEventSlot();
        maybeSendReport();
        return;
    }
    const int rate = m_encoder->SampleRateHz();
    if (!Audio::Frame::validFormat(rate, 1)) return;
    // Converted straight onto the queue; a filter that cannot be made leaves the block silent, so
    // the packet flow goes on.
    const size_t queued = m_pending.size();
    m_pending.resize(queued + Audio::Frame::samplesPerChannelAt(rate));
    static_cast<void>(m_resampler.convert(mono.samples(), mono.sampleRate(), 1, std::span(m_pending).subspan(queued),
                                          rate, 1));
    const size_t packetSamples = size_t(rate / 1000 * m_config.packet_time_ms);
    // Samples and timestamps may run at different rates. G.722 takes 16000 samples a second but
    // counts timestamps at 8000, so a 20 ms packet holds 320 samples and advances by 160.
    const uint32_t step = uint32_t(m_encoder->RtpTimestampRateHz() / 1000 * m_config.packet_time_ms);
    // More than one packet can be due after Reconfigure shortens the packet time: 50 ms waiting
    // plus this frame gives three packets of 20 ms.
    while (m_pending.size() >= packetSamples) {
        std::vector<uint8_t> payload;
        m_encoder->Encode(m_pending.data(), packetSamples, payload);
        m_pending.erase(m_pending.begin(), m_pending.begin() + long(packetSamples));
        sendPacket(uint8_t(m_config.send_codec_spec->payload_type), m_markNext, m_timestamp, payload);
        m_markNext = false;
        m_timestamp += step;
    }
    maybeSendReport();
}

int AudioSendStream::sendSampleRate() const
{
    Utils::MutexLock lock(m_mutex);
    return m_encoder ? m_encoder->SampleRateHz() : 0;
}

void AudioSendStream::maybeSendReport()
{
    const int64_t now = m_clock.NowMs();
    if (m_stats.packets_sent == 0) return;
    // The first report goes out as soon as a packet has been sent; later ones keep to the
    // interval.
    if (!m_sentReport || now - m_lastReportMs >= m_config.rtcp_report_interval_ms) sendReport(false);
}

void AudioSendStream::sendReport(bool bye)
{
    RTP::RtcpPacket report;
    report.senderSsrc = m_config.rtp.ssrc;
    report.senderInfo =
        RTP::SenderInfo{m_clock.NtpNow(), m_lastRtpTimestamp, m_stats.packets_sent, uint32_t(m_stats.bytes_sent)};
    report.cname = m_config.rtp.c_name.empty() ? m_callCname : m_config.rtp.c_name;
    if (bye) report.byeSsrcs.push_back(m_config.rtp.ssrc);
    const auto wire = report.serialize();
    m_lastReportMs = m_clock.NowMs();
    m_sentReport = true;
    if (m_config.send_transport) m_config.send_transport->SendRtcp(wire.data(), wire.size());
}

void AudioSendStream::DeliverRtcp(const RTP::RtcpPacket& packet)
{
    Utils::MutexLock lock(m_mutex);
    for (const RTP::ReportBlock& block : packet.reportBlocks) {
        if (block.ssrc != m_config.rtp.ssrc) continue;
        const int clock = m_encoder ? m_encoder->RtpTimestampRateHz() : 8000;
        m_stats.packets_lost = block.cumulativeLost;
        m_stats.fraction_lost = float(block.fractionLost) / 256.0f;
        // Rounds up, so the smallest loss still counts: 1/256 gives 1 percent, 64/256 gives 25,
        // and zero stays 0.
        if (m_encoder) m_encoder->SetExpectedLossPercent((block.fractionLost * 100 + 255) / 256);
        m_stats.jitter_ms = int32_t(int64_t(block.jitter) * 1000 / clock);
        // Zero means the receiver has had no sender report to echo, so no round trip can be worked
        // out.
        if (block.lastSenderReport != 0) {
            const uint32_t now = Clock::CompactNtp(m_clock.NtpNow());
            const uint32_t rtt = now - block.lastSenderReport - block.delaySinceLastSenderReport;
            // Times are in 1/65536 second, and unsigned subtraction survives the wrap: 98304 since
            // the report less 65536 held by the receiver leaves 32768, or 500 ms. A negative
            // result is ignored and the previous value stays.
            if (int32_t(rtt) >= 0) m_stats.rtt_ms = int64_t(rtt) * 1000 / 65536;
        }
        ++m_stats.reports_received;
    }
}

} // namespace Media::Streams
