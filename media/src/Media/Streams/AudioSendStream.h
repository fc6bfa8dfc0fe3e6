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

#include <deque>
#include <memory>
#include <mutex>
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

    const Config& GetConfig() const { return m_config; }
    void Reconfigure(const Config& config);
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

    void applyConfig(const Config& config);
    void sendPacket(uint8_t payloadType, bool marker, uint32_t timestamp, const std::vector<uint8_t>& payload);
    void sendEventSlot();
    void maybeSendReport();
    void sendReport(bool bye);

    mutable std::mutex m_mutex;
    Config m_config;
    Clock& m_clock;
    std::string m_callCname;
    Audio::AudioState* m_audioState;
    bool m_sinkAdded = false; // owner thread only
    std::unique_ptr<Codecs::AudioEncoder> m_encoder;
    Audio::Resampler m_resampler;
    std::vector<int16_t> m_pending; // samples at the encoder rate waiting for a packet
    bool m_started = false;
    bool m_muted = false;
    bool m_markNext = true;
    uint16_t m_sequence;
    uint32_t m_timestamp; // of the next packet time
    std::deque<PendingEvent> m_events;
    bool m_eventActive = false;
    uint32_t m_eventTimestamp = 0;
    int m_eventElapsedMs = 0;
    AudioLevel m_level;
    Stats m_stats;
    int64_t m_lastReportMs = 0;
    bool m_sentReport = false;
    uint32_t m_lastRtpTimestamp = 0;
};

} // namespace Media::Streams
