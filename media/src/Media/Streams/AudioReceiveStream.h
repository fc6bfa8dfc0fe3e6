#pragma once
// Media::Streams::AudioReceiveStream: one incoming audio RTP stream of a call. The call hands it the
// packets of its remote SSRC (network thread); the mixer pulls 10 ms frames from it (render thread):
// jitter buffer, decoding, recovery from FEC or loss concealment, time stretching toward the
// jitter buffer's target delay, resampling to the rate asked for. Telephone events and
// comfort noise hold their place as silence; events are reported once each. An RR compound goes out
// about every five seconds. With the call's audio state it is a source of the state's mixer from
// Start to Stop. Start, Stop and destruction on the owner's thread. Owned by its Call.

#include "Media/Audio/AudioState.h"
#include "Media/Audio/Frame.h"
#include "Media/Audio/Mixer/AudioMixer.h"
#include "Media/Audio/Resampler.h"
#include "Media/Codecs/AudioDecoder.h"
#include "Media/Codecs/SdpAudioFormat.h"
#include "Media/Jitter/JitterBuffer.h"
#include "Media/RTP/ReceiveStatistics.h"
#include "Media/RTP/RtcpPacket.h"
#include "Media/RTP/RtpPacket.h"
#include "Media/Streams/AudioLevel.h"
#include "Media/Streams/Clock.h"
#include "Media/Streams/Transport.h"

#include "Media/Audio/TimeStretch.h"

#include "Utils/Mutex.h"
#include "Utils/ThreadChecker.h"

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace Media::Streams {

class AudioReceiveStream final : public Audio::Mixer::AudioMixer::Source {
public:
    struct Config {
        struct Rtp {
            uint32_t remote_ssrc = 0;
            uint32_t local_ssrc = 0; // the sender of this side's RR
            std::string c_name;      // empty: the call's
        } rtp;
        Transport* rtcp_send_transport = nullptr;
        std::map<int, Codecs::SdpAudioFormat> decoder_map; // payload type -> format
        int telephone_event_payload_type = 101;
        int rtcp_report_interval_ms = 5000;
        size_t jitter_buffer_max_packets = 50;
        int jitter_buffer_min_delay_ms = 20;
        int jitter_buffer_max_delay_ms = 400;
        // Called on the delivering thread once per received event, when its end arrives.
        std::function<void(int event, int duration_ms)> on_telephone_event;
    };

    struct Stats {
        uint32_t remote_ssrc = 0;
        uint64_t bytes_rcvd = 0; // payload bytes
        uint32_t packets_rcvd = 0;
        int32_t packets_lost = 0;
        float fraction_lost = 0.0f; // of the last report sent
        uint32_t jitter_ms = 0;
        uint32_t jitter_buffer_ms = 0;
        uint32_t jitter_buffer_preferred_ms = 0;
        int audio_level = 0;                 // 0..32767 of the playout
        uint64_t total_samples_received = 0; // played out, at the decoder rate
        uint64_t concealed_samples = 0;     // lost packet times concealed
        uint64_t fec_recovered_packets = 0; // lost packets rebuilt from the next one's FEC
        uint64_t stretched_samples = 0;     // added while waiting or to fill up to the target
        uint64_t shortened_samples = 0;     // taken out to come down to the target
        uint64_t packets_discarded = 0; // late, duplicate, refused or dropped by the jitter buffer
        uint32_t unknown_payload_packets = 0;
        int codec_payload_type = -1;
        uint32_t reports_sent = 0;
        uint32_t sender_reports_received = 0;
    };

    // audioState may be null: the owner then adds the stream to a mixer or pulls frames itself.
    AudioReceiveStream(const Config& config, Clock& clock, std::string callCname,
                       Audio::AudioState* audioState = nullptr);
    ~AudioReceiveStream() override;
    AudioReceiveStream(const AudioReceiveStream&) = delete;
    AudioReceiveStream& operator=(const AudioReceiveStream&) = delete;

    const Config& GetConfig() const { return m_config; }
    void Start();
    void Stop();
    Stats GetStats() const;

    // From the call.
    void DeliverRtp(const RTP::RtpPacket& packet, int64_t arrivalMs);
    void DeliverRtcp(const RTP::RtcpPacket& packet, int64_t arrivalMs);

    // 10 ms of mono playout at sampleRate (Error for a rate a frame cannot hold); Muted while
    // nothing is decoded.
    FrameKind getAudioFrame(int sampleRate, Audio::Frame& frame) override;
    uint32_t ssrc() const override { return m_remoteSsrc.load(); }
    uint32_t RemoteSsrc() const { return m_remoteSsrc.load(); }
    // The sender's SSRC changed (the call saw the new one confirmed): play the new source from here.
    void FollowSsrc(uint32_t ssrc);
    // Whether a packet of this payload type is one this stream plays (audio, event, comfort noise).
    bool Plays(int payloadType) const;
    int preferredSampleRate() const override;

private:
    Codecs::AudioDecoder* decoderFor(int payloadType) TK_REQUIRES(m_mutex);
    bool fillOneMore(int64_t nowMs) TK_REQUIRES(m_mutex);
    void maybeSendReport(int64_t nowMs) TK_REQUIRES(m_mutex);

    mutable Utils::Mutex m_mutex;
    Config m_config;
    Clock& m_clock;
    std::string m_callCname;
    Audio::AudioState* m_audioState;
    Utils::ThreadChecker m_owner;
    bool m_sourceAdded TK_GUARDED_BY(m_owner) = false;
    int m_clockRateHz TK_GUARDED_BY(m_mutex) = 8000;
    int m_sampleRateHz TK_GUARDED_BY(m_mutex) = 16000;
    // Fixed once constructed; each decoder is used under m_mutex.
    std::map<int, std::unique_ptr<Codecs::AudioDecoder>> m_decoders;
    Codecs::AudioDecoder* m_lastDecoder TK_GUARDED_BY(m_mutex) = nullptr;
    std::atomic<uint32_t> m_remoteSsrc;
    Jitter::JitterBuffer m_jitter TK_GUARDED_BY(m_mutex);
    Audio::TimeStretch m_stretch TK_GUARDED_BY(m_mutex);
    RTP::ReceiveStatistics m_statistics TK_GUARDED_BY(m_mutex);
    Audio::Resampler m_resampler TK_GUARDED_BY(m_mutex);
    std::vector<int16_t> m_decoded TK_GUARDED_BY(m_mutex); // at m_sampleRateHz, not yet played
    AudioLevel m_level TK_GUARDED_BY(m_mutex);
    bool m_started TK_GUARDED_BY(m_mutex) = false;
    Stats m_stats TK_GUARDED_BY(m_mutex);
    uint32_t m_lastEventTimestamp TK_GUARDED_BY(m_mutex) = 0;
    bool m_haveEvent TK_GUARDED_BY(m_mutex) = false;
    bool m_eventReported TK_GUARDED_BY(m_mutex) = false;
    uint32_t m_lastSrCompact TK_GUARDED_BY(m_mutex) = 0;
    int64_t m_lastSrArrivalMs TK_GUARDED_BY(m_mutex) = 0;
    int64_t m_lastReportMs TK_GUARDED_BY(m_mutex) = 0;
    bool m_haveReported TK_GUARDED_BY(m_mutex) = false;
};

} // namespace Media::Streams
