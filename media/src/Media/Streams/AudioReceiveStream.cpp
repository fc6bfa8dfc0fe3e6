/*
 * Takes in RTP and RTCP for one remote source and turns it into 10 ms playout frames. DeliverRtp
 * filters packets, counts them and puts them in the jitter buffer; getAudioFrame pops that buffer
 * through fillOneMore, gathers samples in m_decoded and resamples one frame's worth at a time.
 * Delivery and playout meet in m_mutex, which guards the buffer, the decoders and the counters,
 * and either side may send the periodic receiver report. Registration with the mixer is done
 * outside that lock, so Start and Stop take the two steps separately.
 */
#include "Media/Streams/AudioReceiveStream.h"

#include "Media/Codecs/AudioCodecFactory.h"
#include "Media/RTP/TelephoneEvent.h"

#include <algorithm>

namespace Media::Streams {

namespace {

Jitter::JitterBuffer::Config jitterConfig(const AudioReceiveStream::Config& config, int clockRateHz)
{
    Jitter::JitterBuffer::Config c;
    c.clockRateHz = clockRateHz;
    c.maxPackets = config.jitter_buffer_max_packets;
    c.minDelayMs = config.jitter_buffer_min_delay_ms;
    c.maxDelayMs = config.jitter_buffer_max_delay_ms;
    return c;
}

// The map is ordered by payload type, so the lowest type with a positive rate decides. The jitter
// buffer, the statistics and the event durations all count RTP timestamps in this one rate.
int firstClockRate(const AudioReceiveStream::Config& config)
{
    for (const auto& [type, format] : config.decoder_map) {
        if (format.clockrate_hz > 0) return format.clockrate_hz;
    }
    return 8000;
}

} // namespace

// m_clockRateHz is declared before m_jitter and m_statistics, so it is already set when their
// initializers read it. The 16000 given to m_stretch only holds until the decoders are known.
AudioReceiveStream::AudioReceiveStream(const Config& config, Clock& clock, std::string callCname,
                                       Audio::AudioState* audioState)
    : m_config(config),
      m_clock(clock),
      m_callCname(std::move(callCname)),
      m_audioState(audioState),
      m_clockRateHz(firstClockRate(config)),
      m_remoteSsrc(config.rtp.remote_ssrc),
      m_jitter(jitterConfig(config, m_clockRateHz)),
      m_stretch(16000),
      m_statistics(m_clockRateHz)
{
    m_stats.remote_ssrc = m_config.rtp.remote_ssrc;
    for (const auto& [type, format] : m_config.decoder_map) {
        auto decoder = Codecs::AudioCodecFactory::MakeAudioDecoder(format);
        if (!decoder) continue;
        // The first decoder that can be made sets the rate at which m_decoded is kept; formats
        // without a decoder are skipped, and their packets are later counted as unknown.
        if (m_decoders.empty()) {
            m_sampleRateHz = decoder->SampleRateHz();
            m_stats.codec_payload_type = type;
        }
        m_decoders.emplace(type, std::move(decoder));
    }
    m_stretch = Audio::TimeStretch(m_sampleRateHz);
}

AudioReceiveStream::~AudioReceiveStream()
{
    // Covers destruction without Stop. After Stop the flag is false, so the stream is not removed
    // twice.
    if (m_sourceAdded) m_audioState->removeReceivingStream(this);
}

void AudioReceiveStream::Start()
{
    TK_DCHECK_RUN_ON(&m_owner);
    {
        Utils::MutexLock lock(m_mutex);
        m_started = true;
    }
    // Outside the stream's lock: the playout thread holds the mixer's lock while it pulls.
    if (m_audioState && !m_sourceAdded) {
        m_sourceAdded = true;
        m_audioState->addReceivingStream(this);
    }
}

void AudioReceiveStream::Stop()
{
    TK_DCHECK_RUN_ON(&m_owner);
    // Leaves the mixer before m_mutex is taken, keeping the lock order that Start needs. The flag
    // makes a second Stop harmless to the registration.
    if (m_sourceAdded) {
        m_sourceAdded = false;
        m_audioState->removeReceivingStream(this);
    }
    Utils::MutexLock lock(m_mutex);
    m_started = false;
    // Queued packets and decoded samples go, so a later Start does not play old audio. m_stats and
    // m_statistics stay, and their counts go on.
    m_jitter.Reset();
    m_decoded.clear();
}

int AudioReceiveStream::preferredSampleRate() const
{
    Utils::MutexLock lock(m_mutex);
    return m_sampleRateHz;
}

AudioReceiveStream::Stats AudioReceiveStream::GetStats() const
{
    Utils::MutexLock lock(m_mutex);
    // m_stats holds only the running counters; the rest is filled in from the objects that keep
    // it. The SSRC is read afresh because FollowSsrc changes only the atomic.
    Stats s = m_stats;
    s.remote_ssrc = m_remoteSsrc.load();
    s.packets_rcvd = uint32_t(m_statistics.Received());
    s.packets_lost = int32_t(m_statistics.CumulativeLost());
    // Jitter is kept in timestamp units: 160 at 8000 Hz gives 20 ms. The 64-bit product keeps the
    // multiplication by 1000 from overflowing.
    s.jitter_ms = uint32_t(uint64_t(m_statistics.Jitter()) * 1000 / uint32_t(m_clockRateHz));
    const auto jitter = m_jitter.GetStats();
    s.jitter_buffer_ms = uint32_t(std::max(0, jitter.bufferedMs));
    s.jitter_buffer_preferred_ms = uint32_t(jitter.targetDelayMs);
    s.packets_discarded = jitter.late + jitter.duplicates + jitter.refused + jitter.discarded;
    s.audio_level = m_level.Level();
    return s;
}

Codecs::AudioDecoder* AudioReceiveStream::decoderFor(int payloadType)
{
    auto it = m_decoders.find(payloadType);
    return it == m_decoders.end() ? nullptr : it->second.get();
}

// Takes no lock: m_config and the set of decoders do not change after construction.
bool AudioReceiveStream::Plays(int payloadType) const
{
    return payloadType == m_config.telephone_event_payload_type ||
           payloadType == Codecs::AudioCodecFactory::kComfortNoisePayloadType || m_decoders.count(payloadType);
}

// Everything tied to the old source's numbering is dropped: its loss and jitter counts, its last
// event and the sender report that the next receiver report would have echoed. m_decoded is kept,
// so audio already decoded still plays out. The same SSRC again changes nothing.
void AudioReceiveStream::FollowSsrc(uint32_t ssrc)
{
    Utils::MutexLock lock(m_mutex);
    if (ssrc == m_remoteSsrc.load()) return;
    m_remoteSsrc = ssrc;
    m_statistics = RTP::ReceiveStatistics(m_clockRateHz);
    m_haveEvent = false;
    m_lastSrArrivalMs = 0;
    m_jitter.Reset(); // the next packet starts the new source's sequence
}

void AudioReceiveStream::DeliverRtp(const RTP::RtpPacket& packet, int64_t arrivalMs)
{
    Utils::MutexLock lock(m_mutex);
    if (!m_started || packet.ssrc != m_remoteSsrc.load()) return;
    const bool event = packet.payloadType == m_config.telephone_event_payload_type;
    const bool comfortNoise = packet.payloadType == Codecs::AudioCodecFactory::kComfortNoisePayloadType;
    // Types the stream cannot play are counted here and get no further, so neither the statistics
    // nor the jitter buffer sees them.
    if (!event && !comfortNoise && !decoderFor(packet.payloadType)) {
        ++m_stats.unknown_payload_packets;
        return;
    }
    // The last argument is false for event packets: their timestamp stays at the event's start
    // while their arrival times move on.
    m_statistics.Update(packet.sequenceNumber, packet.timestamp, arrivalMs, !event);
    m_stats.bytes_rcvd += packet.payload.size();
    if (event) {
        RTP::TelephoneEvent e;
        if (RTP::TelephoneEvent::parse(packet.payload.data(), packet.payload.size(), e) == RTP::ParseError::None) {
            // All packets of one event share a timestamp, so a new timestamp means a new event and
            // arms the report again. If the end arrives three times with timestamp 16000, the
            // first copy calls the callback and the other two find m_eventReported set.
            if (!m_haveEvent || packet.timestamp != m_lastEventTimestamp) {
                m_haveEvent = true;
                m_lastEventTimestamp = packet.timestamp;
                m_eventReported = false;
            }
            if (e.end && !m_eventReported) {
                m_eventReported = true;
                // Runs with m_mutex held, so playout waits for as long as the callback takes. A
                // duration of 800 at 8000 Hz is reported as 100 ms.
                if (m_config.on_telephone_event)
                    m_config.on_telephone_event(e.event, int(int64_t(e.duration) * 1000 / m_clockRateHz));
            }
        }
    }
    Jitter::JitterPacket j;
    j.ssrc = packet.ssrc;
    j.sequenceNumber = packet.sequenceNumber;
    j.timestamp = packet.timestamp;
    j.payloadType = packet.payloadType;
    // Events and comfort noise enter the buffer without payload, which keeps their sequence
    // numbers from looking lost; fillOneMore turns them into silence.
    j.audio = !event && !comfortNoise;
    if (j.audio) j.payload = packet.payload;
    (void)m_jitter.Insert(std::move(j), arrivalMs);
    maybeSendReport(arrivalMs);
}

void AudioReceiveStream::DeliverRtcp(const RTP::RtcpPacket& packet, int64_t arrivalMs)
{
    Utils::MutexLock lock(m_mutex);
    // Only a sender report from the source now being played counts. Its compact time and arrival
    // are what maybeSendReport echoes, letting the sender work out the round trip.
    if (packet.senderSsrc != m_remoteSsrc.load() || !packet.senderInfo) return;
    m_lastSrCompact = Clock::CompactNtp(packet.senderInfo->ntpTimestamp);
    m_lastSrArrivalMs = arrivalMs;
    ++m_stats.sender_reports_received;
}

// Appends the audio for one jitter buffer output to m_decoded, or returns false when there is
// none. It tries decoding first, then silence for packets without audio, then recovery from the
// following packet, then concealment.
bool AudioReceiveStream::fillOneMore(int64_t nowMs)
{
    using Kind = Jitter::JitterBuffer::Output::Kind;
    using Stretch = Jitter::JitterBuffer::Output::Stretch;
    auto out = m_jitter.Pop(nowMs);
    if (out.kind == Kind::Nothing) return false;
    // Converts timestamp units to samples at the decoder rate: 160 units at 8000 Hz become 320
    // samples at 16000 Hz.
    const size_t samples = size_t(uint64_t(out.durationTs) * uint32_t(m_sampleRateHz) / uint32_t(m_clockRateHz));
    const size_t start = m_decoded.size();
    // A packet that fails to decode falls through to the silence branch, so its time is still
    // filled.
    if (out.kind == Kind::Packet && out.packet.audio) {
        Codecs::AudioDecoder* decoder = decoderFor(out.packet.payloadType);
        if (decoder && decoder->Decode(out.packet.payload.data(), out.packet.payload.size(), m_decoded)) {
            m_lastDecoder = decoder;
            m_stats.codec_payload_type = out.packet.payloadType;
            if (out.stretch == Stretch::Shorten) m_stats.shortened_samples += m_stretch.Shorten(m_decoded, start);
            if (out.stretch == Stretch::Lengthen) m_stats.stretched_samples += m_stretch.Lengthen(m_decoded, start);
            return true;
        }
    }
    if (out.kind == Kind::Packet) {
        // Event or comfort noise: silence, and a loss right after it conceals with silence too
        // rather than repeating the speech from before.
        m_decoded.insert(m_decoded.end(), samples, int16_t(0));
        m_lastDecoder = nullptr;
        return true;
    }
    // The packet after the gap may carry a redundant copy of the lost one. Without it, or if that
    // fails, concealment takes over.
    if (out.kind == Kind::Lost && out.next) {
        Codecs::AudioDecoder* decoder = decoderFor(out.next->payloadType);
        if (decoder && decoder->DecodeRedundant(out.next->payload.data(), out.next->payload.size(), samples, m_decoded)) {
            m_lastDecoder = decoder;
            ++m_stats.fec_recovered_packets;
            return true;
        }
    }
    // Reached for a loss that was not recovered and for a wait. With no last decoder there is no
    // speech to continue, so silence is added. Waiting counts as stretched, the rest as concealed.
    if (m_lastDecoder)
        m_lastDecoder->Conceal(samples, m_decoded);
    else
        m_decoded.insert(m_decoded.end(), samples, int16_t(0));
    (out.kind == Kind::Wait ? m_stats.stretched_samples : m_stats.concealed_samples) += samples;
    return true;
}

AudioReceiveStream::FrameKind AudioReceiveStream::getAudioFrame(int sampleRate, Audio::Frame& frame)
{
    if (!frame.reset(sampleRate, 1)) return FrameKind::Error;
    Utils::MutexLock lock(m_mutex);
    if (!Audio::Frame::validFormat(m_sampleRateHz, 1)) return FrameKind::Error;
    // Ten milliseconds at the decoder rate, 160 samples at 16000 Hz, whatever rate the caller
    // asked for.
    const size_t need = Audio::Frame::samplesPerChannelAt(m_sampleRateHz);
    bool playing = m_started;
    // Each pop is asked for the moment its audio will play: with 80 samples waiting at 16000 Hz,
    // that is nowMs + 5.
    const int64_t nowMs = m_clock.NowMs();
    // What the jitter buffer gives out plays after the decoded audio still waiting.
    while (playing && m_decoded.size() < need)
        playing = fillOneMore(nowMs + int64_t(m_decoded.size()) * 1000 / m_sampleRateHz);
    FrameKind kind = FrameKind::Normal;
    if (m_decoded.size() >= need) {
        // Straight into the frame; a filter that cannot be made leaves it silent.
        static_cast<void>(
            m_resampler.convert({m_decoded.data(), need}, m_sampleRateHz, 1, frame.samples(), sampleRate, 1));
        frame.setTimestamp(0);
        // The remainder stays for the next pull; a 20 ms packet serves two frames.
        m_decoded.erase(m_decoded.begin(), m_decoded.begin() + long(need));
        m_stats.total_samples_received += need;
    } else {
        kind = FrameKind::Muted;
    }
    frame.setSsrc(m_remoteSsrc.load());
    // Muted frames are measured too, so the level falls once playout runs dry.
    m_level.Update(frame.samples().data(), frame.sampleCount());
    // Reporting from the playout side as well keeps reports going when packets stop arriving.
    maybeSendReport(nowMs);
    return kind;
}

void AudioReceiveStream::maybeSendReport(int64_t nowMs)
{
    if (!m_started || !m_statistics.Started()) return;
    if (m_haveReported && nowMs - m_lastReportMs < m_config.rtcp_report_interval_ms) return;
    if (!m_haveReported) {
        // The first report waits one interval so that it has something to say.
        m_haveReported = true;
        m_lastReportMs = nowMs;
        return;
    }
    m_lastReportMs = nowMs;
    RTP::RtcpPacket report;
    report.senderSsrc = m_config.rtp.local_ssrc ? m_config.rtp.local_ssrc : 1;
    RTP::ReportBlock block = m_statistics.MakeReportBlock(m_remoteSsrc.load());
    if (m_lastSrArrivalMs) {
        block.lastSenderReport = m_lastSrCompact;
        // The delay is in units of 1/65536 second: 500 ms becomes 32768. arrivalMs must come from
        // the same clock as nowMs; a negative difference counts as zero.
        block.delaySinceLastSenderReport = uint32_t(std::max<int64_t>(0, nowMs - m_lastSrArrivalMs) * 65536 / 1000);
    }
    // The fraction is in 256ths, so 64 means 0.25.
    m_stats.fraction_lost = float(block.fractionLost) / 256.0f;
    report.reportBlocks.push_back(block);
    report.cname = m_config.rtp.c_name.empty() ? m_callCname : m_config.rtp.c_name;
    const auto wire = report.serialize();
    ++m_stats.reports_sent;
    if (m_config.rtcp_send_transport) m_config.rtcp_send_transport->SendRtcp(wire.data(), wire.size());
}

} // namespace Media::Streams
