#pragma once
// Media::Video::VideoSendStream: the outgoing video of a call in up to three VP8 (VP9, H.264) simulcast
// layers, lowest first, one SSRC each. Frames come in through OnFrame (the capture side's thread): each
// active layer scales the frame to its size, encodes it and sends it in RFC 7741 (RFC 9628, RFC 6184
// packetization mode 1) packets; every
// packet stays nack_history_ms (5 s) in the layer's history and is sent again on NACK. A PLI, and a FIR whose request
// number differs from its sender's last one, make the next frame of its layer a key frame. RTP
// timestamps are the capture time on the 90 kHz clock, rounded to the nearest tick. An SR compound per layer leaves about every rtcp_report_interval_ms.
// Frames come from the source it is set on (as that source's sink) or straight through OnFrame;
// the layers are the encoder config's, or its stream factory's answer where one is set.
// DeliverRtcp from any thread. Owned by its Call.

#include "Media/RTP/RtcpPacket.h"
#include "Media/Streams/Clock.h"
#include "Media/Streams/Transport.h"
#include "Media/Video/PacketHistory.h"
#include "Media/Video/VideoSinkInterface.h"
#include "Media/Video/VideoSourceInterface.h"
#include "Media/Video/VideoEncoder.h"
#include "Media/Video/VideoStream.h"

#include "RefObj.h"
#include "Utils/Mutex.h"

#include <array>
#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Media::Video {

class VideoBitrateAllocatorFactory;
class VideoEncoderFactory;

// What the source's frames go through before the encoder: DISABLED keeps size and rate.
enum class DegradationPreference { DISABLED, MAINTAIN_FRAMERATE, MAINTAIN_RESOLUTION, BALANCED };

enum class VideoContentType { kRealtimeVideo, kScreen };

class VideoSendStream final : public VideoSinkInterface {
public:
    static constexpr size_t kMaxLayers = 3;

    struct Config {
        struct Rtp {
            std::vector<uint32_t> ssrcs; // one per layer, lowest layer first
            int payload_type = 96;
            std::string payload_name = "VP8";
            int nack_history_ms = PacketHistory::kWindowMs; // how long a packet stays for a resend
            size_t max_packet_size = 1200; // RTP header included
            std::string c_name;            // empty: the call's
            std::vector<uint32_t> csrcs;   // written into every RTP packet (at most 15)
        } rtp;
        Streams::Transport* send_transport = nullptr;
        int rtcp_report_interval_ms = 1000;
        int encoder_threads = 1;
        VideoCodecType codec = VideoCodecType::kVP8;
        // Lent by the owner, who keeps them beyond the stream. Without an encoder factory the
        // layers' encoders are the built-in ones; without an allocator each layer runs at its target.
        VideoEncoderFactory* encoder_factory = nullptr;
        VideoBitrateAllocatorFactory* bitrate_allocator_factory = nullptr;
    };

    struct EncoderConfig {
        // Makes the layers the stream encodes, from the frame size and this configuration.
        class VideoStreamFactoryInterface : public RefObj {
        public:
            virtual std::vector<VideoStream> CreateEncoderStreams(int width, int height,
                                                                  const EncoderConfig& config) = 0;
        };

        std::vector<VideoStream> streams; // the simulcast layers: as many as ssrcs, lowest first
        // When set, the layers are the factory's answer rather than streams.
        RefObj::Ptr<VideoStreamFactoryInterface> video_stream_factory;
        std::string sdp_format_name; // the SDP video format (empty: the codec's name)
        VideoContentType content_type = VideoContentType::kRealtimeVideo;
        int max_bitrate_bps = 0; // stream-wide figure as given; the layers' own rates rule
        size_t number_of_streams = 0;
    };

    struct SubstreamStats {
        uint32_t ssrc = 0;
        int width = 0;
        int height = 0;
        uint32_t frames_encoded = 0;
        uint32_t key_frames = 0;
        uint64_t packets_sent = 0; // retransmissions included
        uint64_t payload_bytes_sent = 0;
        uint64_t bytes_sent = 0; // whole packets (header, payload, padding), retransmissions included
        uint64_t retransmitted_packets = 0;
        uint64_t retransmitted_bytes = 0; // whole packets
        uint32_t nack_packets_received = 0;
        uint32_t nacked_sequences = 0;
        uint32_t pli_received = 0;
        uint32_t fir_received = 0; // new requests only, not repeats
        // From the last reception report about this layer.
        int32_t packets_lost = -1;
        float fraction_lost = -1.0f;
        uint32_t jitter = 0; // RTP timestamp units
        int64_t rtt_ms = -1;
        uint32_t reports_received = 0;
    };

    struct Stats {
        std::vector<SubstreamStats> substreams;
        uint32_t frames_input = 0;
        uint32_t encoder_errors = 0;
    };

    VideoSendStream(const Config& config, const EncoderConfig& encoder, Streams::Clock& clock, std::string callCname);
    ~VideoSendStream() override;
    VideoSendStream(const VideoSendStream&) = delete;
    VideoSendStream& operator=(const VideoSendStream&) = delete;

    // Where a layer's RTP numbering stands: its next sequence number and picture id.
    struct Numbering {
        uint32_t ssrc = 0;
        uint16_t sequence = 0;
        uint16_t pictureId = 0;
    };

    const Config& GetConfig() const { return m_config; }
    // Each layer's numbering, lowest layer first.
    std::vector<Numbering> numbering() const;
    // Before Start: the layer of the earlier stream's SSRC goes on from its numbering, as one source
    // whose packets were only paused (nothing when no layer has that SSRC).
    void continueFrom(const Numbering& earlier);
    void Start();
    void Stop(); // sends BYE for the layers that sent anything
    // New layer sizes, rates or activity; a layer whose size changes restarts with a key frame.
    void ReconfigureVideoEncoder(const EncoderConfig& encoder);
    void UpdateActiveSimulcastLayers(const std::vector<bool>& active);
    // The stream registers as the source's sink (AddOrUpdateSink) and leaves it again on another
    // source or when it goes (RemoveSink). Frames the source hands over arrive in OnFrame.
    void SetSource(VideoSourceInterface* source, DegradationPreference preference);
    DegradationPreference degradationPreference() const { return m_degradation; }
    // The layers as the last configuration gave them (the stream factory's answer where one is set).
    std::vector<VideoStream> layers() const;
    EncoderConfig encoderConfig() const;
    void OnFrame(const VideoFrame& frame) override;
    Stats GetStats() const;

    bool HasSsrc(uint32_t ssrc) const;
    // An RTCP compound from the peer: reports, NACKs and PLIs about our SSRCs. True when any of it
    // was about this stream.
    bool DeliverRtcp(const uint8_t* packet, size_t length);

private:
    struct Layer {
        uint32_t ssrc = 0;
        VideoStream stream;
        std::unique_ptr<VideoEncoder> encoder;
        std::atomic<bool> keyFrameRequested{true};
        // Below under m_sendMutex.
        uint16_t sequence = 0;
        uint16_t pictureId = 0;
        uint32_t lastRtpTimestamp = 0;
        int64_t lastCaptureMs = 0;
        uint32_t packetCount = 0;
        uint32_t octetCount = 0;
        PacketHistory history;
        std::map<uint32_t, uint8_t> firSequences; // the last FIR number of each requester
        SubstreamStats stats;
    };

    void configureLayers(const EncoderConfig& encoder) TK_REQUIRES(m_encodeMutex);
    void encodeLayer(Layer& layer, const VideoFrame& frame, uint32_t rtpTimestamp) TK_REQUIRES(m_encodeMutex);
    void sendFrame(Layer& layer, const EncodedFrame& encoded, uint32_t rtpTimestamp);
    void maybeSendReports(int64_t nowMs) TK_EXCLUDES(m_sendMutex);
    std::vector<uint8_t> makeReport(Layer& layer, int64_t nowMs, bool bye) TK_REQUIRES(m_sendMutex);
    int layerOf(uint32_t ssrc) const;

    Config m_config;
    EncoderConfig m_encoderConfig TK_GUARDED_BY(m_encodeMutex);
    VideoSourceInterface* m_source = nullptr;
    DegradationPreference m_degradation = DegradationPreference::DISABLED;
    Streams::Clock& m_clock;
    std::string m_cname;
    std::vector<std::unique_ptr<Layer>> m_layers; // fixed after construction: one per SSRC
    mutable Utils::Mutex m_sendMutex;
    mutable Utils::Mutex m_encodeMutex TK_ACQUIRED_BEFORE(m_sendMutex); // encoders and layer settings
    std::atomic<bool> m_started{false};
    uint32_t m_framesInput TK_GUARDED_BY(m_encodeMutex) = 0;
    uint32_t m_encoderErrors TK_GUARDED_BY(m_encodeMutex) = 0;
    int64_t m_lastReportMs TK_GUARDED_BY(m_sendMutex) = 0;
};

} // namespace Media::Video
