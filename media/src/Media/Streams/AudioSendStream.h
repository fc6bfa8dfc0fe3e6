#pragma once
// Media::Streams::AudioSendStream: one outgoing audio RTP stream of a call. Capture hands it 10 ms
// frames (sendAudioData, on the capture thread, which is also where its packets leave through the
// transport); it encodes them, sends a packet per packet time, RFC 4733 events in place of audio
// while one plays, and an SR compound about every five seconds. With the call's audio state it is
// one of the state's send sinks from Start to Stop. Other calls from any thread, Start, Stop and
// destruction on the owner's. Owned by its Call.

#include "Media/Audio/AudioSendSink.h"
#include "Media/Audio/AudioState.h"
#include "Media/Audio/Frame.h"
#include "Media/Audio/Resampler.h"
#include "Media/Codecs/AudioEncoder.h"
#include "Media/Codecs/SdpAudioFormat.h"
#include "Media/RTP/RtcpPacket.h"
#include "Media/Streams/AudioLevel.h"
#include "Media/Streams/Clock.h"
#include "Media/Streams/Transport.h"

#include "Utils/Mutex.h"
#include "Utils/ThreadChecker.h"

#include <deque>
#include <memory>
#include <optional>
#include <string>

namespace Media::Streams {

class AudioSendStream final : public Audio::AudioSendSink {
public:
    struct Config {
        struct Rtp {
            uint32_t ssrc = 0;
            std::string c_name; // empty: the call's
        } rtp;
        Transport* send_transport = nullptr;
        struct SendCodecSpec {
            int payload_type = -1;
            Codecs::SdpAudioFormat format;
        };
        std::optional<SendCodecSpec> send_codec_spec;
        int packet_time_ms = 20;
        int rtcp_report_interval_ms = 5000;
    };

    struct Stats {
        uint32_t local_ssrc = 0;
        uint64_t bytes_sent = 0; // payload bytes
        uint32_t packets_sent = 0;
        int codec_payload_type = -1;
        int audio_level = 0; // 0..32767
        // From the last reception report about this stream.
        int32_t packets_lost = -1;
        float fraction_lost = -1.0f;
        int32_t jitter_ms = -1;
        int64_t rtt_ms = -1;
        uint32_t reports_received = 0;
    };

    // audioState may be null: capture then calls sendAudioData itself.
    AudioSendStream(const Config& config, Clock& clock, std::string callCname, Audio::AudioState* audioState = nullptr);
    ~AudioSendStream() override;
    AudioSendStream(const AudioSendStream&) = delete;
    AudioSendStream& operator=(const AudioSendStream&) = delete;

    // Where a stream's RTP numbering stands: its next sequence number and the timestamp of its
    // next packet at a time on the call's clock, in the timestamp rate it was counted in.
    struct Numbering {
        uint32_t ssrc = 0;
        uint16_t sequence = 0;
        uint32_t timestamp = 0;
        int64_t atMs = 0;
        int timestampRateHz = 0;
    };

    const Config& GetConfig() const { return m_config; }
    void Reconfigure(const Config& config);
    Numbering numbering() const;
    // Before Start: goes on from an earlier stream of the same SSRC, as one source whose packets
    // are only paused. The timestamp goes on by the time passed when the rate is the same.
    void continueFrom(const Numbering& earlier);
    void Start();
    void Stop(); // sends BYE when it has sent anything
    void SetMuted(bool muted);
    // event 0..15, duration 40..8000 ms; queued behind any event still playing. False when the
    // stream is not started or the arguments are out of range.
    bool SendTelephoneEvent(int payload_type, int payload_frequency, int event, int duration_ms);
    void sendAudioData(const Audio::Frame& frame) override;
    int sendSampleRate() const override;
    Stats GetStats() const;

    // From the call: an RTCP compound with a report block about this stream.
    void DeliverRtcp(const RTP::RtcpPacket& packet);

private:
    struct PendingEvent {
        int payloadType;
        int frequency;
        int event;
        int durationMs;
    };

    void applyConfig(const Config& config) TK_REQUIRES(m_mutex);
    void sendPacket(uint8_t payloadType, bool marker, uint32_t timestamp, const std::vector<uint8_t>& payload) TK_REQUIRES(m_mutex);
    void sendEventSlot() TK_REQUIRES(m_mutex);
    void maybeSendReport() TK_REQUIRES(m_mutex);
    void sendReport(bool bye) TK_REQUIRES(m_mutex);

    Utils::ThreadChecker m_owner;
    mutable Utils::Mutex m_mutex;
    Config m_config TK_GUARDED_BY(m_mutex);
    Clock& m_clock;
    std::string m_callCname;
    Audio::AudioState* m_audioState;
    bool m_sinkAdded TK_GUARDED_BY(m_owner) = false;
    std::unique_ptr<Codecs::AudioEncoder> m_encoder TK_GUARDED_BY(m_mutex);
    Audio::Resampler m_resampler TK_GUARDED_BY(m_mutex);
    std::vector<int16_t> m_pending TK_GUARDED_BY(m_mutex); // samples at the encoder rate waiting for a packet
    bool m_started TK_GUARDED_BY(m_mutex) = false;
    bool m_muted TK_GUARDED_BY(m_mutex) = false;
    bool m_markNext TK_GUARDED_BY(m_mutex) = true;
    uint16_t m_sequence TK_GUARDED_BY(m_mutex);
    uint32_t m_timestamp TK_GUARDED_BY(m_mutex); // of the next packet time
    std::deque<PendingEvent> m_events TK_GUARDED_BY(m_mutex);
    bool m_eventActive TK_GUARDED_BY(m_mutex) = false;
    uint32_t m_eventTimestamp TK_GUARDED_BY(m_mutex) = 0;
    int m_eventElapsedMs TK_GUARDED_BY(m_mutex) = 0;
    AudioLevel m_level TK_GUARDED_BY(m_mutex);
    Stats m_stats TK_GUARDED_BY(m_mutex);
    int64_t m_lastReportMs TK_GUARDED_BY(m_mutex) = 0;
    bool m_sentReport TK_GUARDED_BY(m_mutex) = false;
    uint32_t m_lastRtpTimestamp TK_GUARDED_BY(m_mutex) = 0;
};

} // namespace Media::Streams
