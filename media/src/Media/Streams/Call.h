#pragma once
// Media::Streams::Call: the media of one call: its audio and video send and receive streams and the
// packet receiver that demultiplexes what arrives, RTP by SSRC and RTCP by packet type. With one
// audio receive stream, audio of an SSRC no stream knows (a sender that chose its own, or changed
// it) moves the stream to that SSRC once two packets of it arrive in sequence. Video goes to the
// receive stream of its SSRC or of its retransmission (RTX) SSRC. Streams are created
// and destroyed on one thread (the voice engine's); DeliverPacket may run on any thread.

#include "Media/Audio/AudioState.h"
#include "Media/RTP/RtpPacket.h"
#include "Media/Streams/AudioReceiveStream.h"
#include "Media/Streams/AudioSendStream.h"
#include "Media/Streams/Clock.h"
#include "Media/Streams/PacketReceiver.h"
#include "Media/Video/VideoReceiveStream.h"
#include "Media/Video/VideoSendStream.h"

#include "Utils/Mutex.h"

#include <atomic>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Media::Streams {

class Call final : private PacketReceiver {
public:
    struct BitrateConfig {
        int min_bitrate_bps = 30000;
        int start_bitrate_bps = 300000;
        int max_bitrate_bps = 2000000;
    };

    struct Config {
        BitrateConfig bitrate_config; // kept; audio uses fixed-rate codecs
        Clock* clock = nullptr;       // the system clock when none
        // When set, started send streams take its capture and started receive streams play
        // through its mixer; a stream leaves it when stopped or destroyed.
        RefObj::Ptr<Audio::AudioState> audio_state;
    };

    struct Stats {
        uint64_t rtp_packets = 0;
        uint64_t rtcp_packets = 0;
        uint64_t malformed_packets = 0; // refused by the parsers and dropped
        uint64_t unknown_ssrc_packets = 0;
    };

    static std::unique_ptr<Call> Create(const Config& config);
    explicit Call(const Config& config);
    ~Call() override;

    const BitrateConfig& GetBitrateConfig() const { return m_config.bitrate_config; }
    AudioSendStream* CreateAudioSendStream(const AudioSendStream::Config& config);
    void DestroyAudioSendStream(AudioSendStream* stream);
    AudioReceiveStream* CreateAudioReceiveStream(const AudioReceiveStream::Config& config);
    void DestroyAudioReceiveStream(AudioReceiveStream* stream);
    Video::VideoSendStream* CreateVideoSendStream(const Video::VideoSendStream::Config& config,
                                                  const Video::VideoSendStream::EncoderConfig& encoder);
    void DestroyVideoSendStream(Video::VideoSendStream* stream);
    Video::VideoReceiveStream* CreateVideoReceiveStream(const Video::VideoReceiveStream::Config& config);
    void DestroyVideoReceiveStream(Video::VideoReceiveStream* stream);

    PacketReceiver* Receiver() { return this; }
    Stats GetStats() const;

private:
    DeliveryStatus DeliverPacket(MediaType media_type, const uint8_t* packet, size_t length,
                                 int64_t packet_time_us) override;
    DeliveryStatus deliverVideo(const uint8_t* packet, size_t length, int64_t arrivalMs, bool rtcp)
        TK_REQUIRES_SHARED(m_streamsMutex);
    // The receive stream that takes this packet of an unknown SSRC, when it confirms a new source.
    AudioReceiveStream* follow(const RTP::RtpPacket& rtp) TK_REQUIRES_SHARED(m_streamsMutex);

    Config m_config;
    Clock& m_clock;
    std::string m_cname;
    mutable Utils::SharedMutex m_streamsMutex;
    std::vector<std::unique_ptr<AudioSendStream>> m_sendStreams TK_GUARDED_BY(m_streamsMutex);
    // Where each SSRC's numbering stood when its last send stream went: a stream made again under
    // that SSRC goes on from there, so a receiver and the sender's SRTP never see its indexes go back.
    std::unordered_map<uint32_t, AudioSendStream::Numbering> m_sentNumbering TK_GUARDED_BY(m_streamsMutex);
    std::vector<std::unique_ptr<AudioReceiveStream>> m_receiveStreams TK_GUARDED_BY(m_streamsMutex);
    std::vector<std::unique_ptr<Video::VideoSendStream>> m_videoSendStreams TK_GUARDED_BY(m_streamsMutex);
    // The same for each video layer's SSRC: a receiver that heard the earlier stream would take a
    // new stream's packets, numbered from anywhere, as too late and drop them.
    std::unordered_map<uint32_t, Video::VideoSendStream::Numbering> m_sentVideoNumbering TK_GUARDED_BY(m_streamsMutex);
    std::vector<std::unique_ptr<Video::VideoReceiveStream>> m_videoReceiveStreams TK_GUARDED_BY(m_streamsMutex);
    std::atomic<uint64_t> m_rtp{0}, m_rtcp{0}, m_malformed{0}, m_unknownSsrc{0};
    Utils::Mutex m_probeMutex TK_ACQUIRED_AFTER(m_streamsMutex); // an unknown SSRC's packet, waiting for the next
    bool m_haveProbe TK_GUARDED_BY(m_probeMutex) = false;
    uint32_t m_probeSsrc TK_GUARDED_BY(m_probeMutex) = 0;
    uint16_t m_probeSequence TK_GUARDED_BY(m_probeMutex) = 0;
};

} // namespace Media::Streams
