#pragma once
// Media::Video::VideoReceiveStream: one incoming VP8 (VP9, H.264) stream (one SSRC) of a call. RTP from
// the call (any one thread at a time) is counted, put back into frames and decoded in order; the
// decoded frames go to the renderer on that thread. A frame is decoded only when it follows the last
// one decoded (by picture id, unwrapped by the width its M bit gives, or, without picture ids, by
// its first sequence number following the last one's) or it is a key frame. A missing packet is
// asked for again by NACK once a reordering allowance has passed (kReorderPackets newer packets or
// kReorderMs), then every kNackRetryMs, at most kMaxNackTries times. A key frame is asked for by PLI
// when the NACKs for a packet not yet decoded are spent, when a gap in the frames is older than the
// round trip plus kKeyFrameMarginMs, after a decoding error, after kOldFrameRun frames in a row
// arrive older than the one decoded, and at a start without a key frame; PLIs are at least a round
// trip plus kKeyFrameMarginMs apart. The round trip is read from the remote SR's report blocks
// (kDefaultRttMs until then). An RR with our CNAME leaves about every rtcp_report_interval_ms, sent
// when packets arrive; with REMB on it carries the estimated maximum bitrate: the rate received over
// the last kRembWindowMs, plus a quarter while nothing is lost, so the sender can probe upwards.
// With an RTX SSRC configured, a packet on it of a configured RTX payload type is unwrapped (its
// first two payload bytes are the original sequence number) and taken as the original packet; the
// receive statistics and reports stay the media SSRC's.
// Decoded frames are shown at their RTP timestamps' pace (RenderQueue): a frame due now goes to the
// renderer at once, one due later waits in the render queue, and a frame well past its time when a
// newer one has begun to arrive (a run repaired at once after an outage) is decoded but not shown. On the real clock a render thread shows
// the waiting frames at their time; on another clock they are shown as packets arrive.
// Owned by its Call.

#include "Media/RTP/ReceiveStatistics.h"
#include "Media/RTP/RtpPacket.h"
#include "Media/Streams/Clock.h"
#include "Media/Streams/Transport.h"
#include "Media/Video/FrameAssembler.h"
#include "Media/Video/RenderQueue.h"
#include "Media/Video/VideoSinkInterface.h"
#include "Media/Video/VideoDecoder.h"
#include "Media/Video/VideoDecoderFactory.h"

#include "Utils/Mutex.h"

#include <condition_variable>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace Media::Video {

class VideoReceiveStream {
public:
    static constexpr int64_t kNackRetryMs = 50;
    static constexpr int kMaxNackTries = 10;
    static constexpr int64_t kReorderPackets = 3;
    static constexpr int64_t kReorderMs = 10;
    static constexpr int64_t kDefaultRttMs = 100;
    static constexpr int64_t kKeyFrameMarginMs = 100;
    static constexpr int kOldFrameRun = 3;
    static constexpr size_t kMaxPendingFrames = 60;
    static constexpr size_t kMaxMissing = 500;
    static constexpr int64_t kRembWindowMs = 1000;

    struct Config {
        struct Rtp {
            uint32_t remote_ssrc = 0;
            uint32_t local_ssrc = 0;
            int payload_type = 96;
            bool nack = true;
            bool remb = false;
            std::string c_name; // empty: the call's
            // The peer's retransmission stream (RFC 4588), where the offer or answer names `rtx`: its
            // SSRC (0: none) and its payload types, each to the media payload type it carries (apt).
            uint32_t rtx_ssrc = 0;
            std::map<int, int> rtx_associated_payload_types;
        } rtp;
        Streams::Transport* rtcp_send_transport = nullptr;
        VideoSinkInterface* renderer = nullptr;
        int rtcp_report_interval_ms = 1000;
        VideoCodecType codec = VideoCodecType::kVP8;
        // Lent: makes the stream's decoder (none: the built-in decoders).
        VideoDecoderFactory* decoder_factory = nullptr;
    };

    struct Stats {
        uint32_t remote_ssrc = 0;
        uint64_t packets_received = 0; // retransmissions (on the RTX SSRC too) and duplicates included
        uint64_t bad_packets = 0;      // wrong payload type or payload refused
        uint32_t frames_assembled = 0;
        uint32_t frames_decoded = 0;
        uint32_t key_frames_decoded = 0;
        uint32_t frames_dropped = 0; // complete frames thrown away while waiting for a key frame or as old
        uint32_t frames_dropped_old = 0; // of those: older than the last one decoded
        uint32_t frames_rendered = 0;
        uint32_t frames_late = 0; // decoded but not shown: well past their time, a newer one arriving
        uint32_t decode_errors = 0;
        uint32_t nack_packets_sent = 0;
        uint32_t nacked_sequences = 0;
        uint32_t packets_recovered = 0; // missing packets that came later
        uint32_t pli_sent = 0;
        int64_t packets_lost = 0;
        uint64_t bytes_received = 0;        // header, payload and padding
        uint64_t retransmitted_packets = 0; // missing packets that arrived after a NACK for them
        uint64_t retransmitted_bytes = 0;
        uint32_t jitter = 0;        // timestamp units
        uint32_t fraction_lost = 0; // 0-255, of the last report sent
        uint32_t remb_sent = 0;
        uint64_t remb_bps = 0;    // the last estimate sent
        uint64_t bitrate_bps = 0; // received over the last window, at the last REMB
        int width = 0;
        int height = 0;
    };

    VideoReceiveStream(const Config& config, Streams::Clock& clock, std::string callCname = {});
    ~VideoReceiveStream();
    VideoReceiveStream(const VideoReceiveStream&) = delete;
    VideoReceiveStream& operator=(const VideoReceiveStream&) = delete;

    const Config& GetConfig() const { return m_config; }
    void Start();
    void Stop();
    Stats GetStats() const;
    // Sends a PLI now (rate limits aside) and waits for a key frame.
    void RequestKeyFrame();

    void DeliverRtp(const RTP::RtpPacket& packet, int64_t arrivalMs);
    // An RTCP compound whose sender is the remote SSRC (its SR).
    void DeliverRtcp(const uint8_t* packet, size_t length, int64_t arrivalMs);

private:
    struct Missing {
        int64_t detectedMs = 0;
        int64_t lastSentMs = -1;
        int tries = 0;
    };

    void deliverMedia(const RTP::RtpPacket& packet, int64_t arrivalMs, bool rtx) TK_REQUIRES(m_mutex);
    void trackMissing(int64_t sequence, int64_t nowMs) TK_REQUIRES(m_mutex);
    void decodeReady(int64_t nowMs) TK_REQUIRES(m_mutex);
    // more: another frame is ready to be decoded right after this one.
    void decode(const AssembledFrame& frame, bool more, int64_t nowMs) TK_REQUIRES(m_mutex);
    void render(const VideoFrame& frame) TK_REQUIRES(m_mutex);
    void renderDue(int64_t nowMs) TK_REQUIRES(m_mutex);
    void renderLoop();
    void requestKeyFrame(int64_t nowMs, bool force) TK_REQUIRES(m_mutex);
    void sendNacks(int64_t nowMs) TK_REQUIRES(m_mutex);
    void maybeSendReport(int64_t nowMs) TK_REQUIRES(m_mutex);
    std::vector<uint8_t> receiverReport(int64_t nowMs) TK_REQUIRES(m_mutex);
    int64_t unwrapPictureId(uint16_t pictureId, bool longPictureId) TK_REQUIRES(m_mutex);
    int64_t keyFrameWaitMs() const TK_REQUIRES(m_mutex) { return m_rttMs + kKeyFrameMarginMs; }
    void restartFromKeyFrame(int64_t nowMs) TK_REQUIRES(m_mutex);
    void appendRemb(std::vector<uint8_t>& compound, int64_t nowMs) TK_REQUIRES(m_mutex);

    Config m_config;
    Streams::Clock& m_clock;
    mutable Utils::Mutex m_mutex;
    bool m_started TK_GUARDED_BY(m_mutex) = false;
    RTP::ReceiveStatistics m_statistics TK_GUARDED_BY(m_mutex){90000};
    FrameAssembler m_assembler TK_GUARDED_BY(m_mutex);
    std::unique_ptr<VideoDecoder> m_decoder TK_GUARDED_BY(m_mutex); // null for a codec this build does not have
    std::optional<int64_t> m_highestSequence TK_GUARDED_BY(m_mutex);
    std::map<int64_t, Missing> m_missing TK_GUARDED_BY(m_mutex);
    // By unwrapped picture id, or by first sequence number in a stream without picture ids.
    std::map<int64_t, AssembledFrame> m_pending TK_GUARDED_BY(m_mutex);
    bool m_byPictureId TK_GUARDED_BY(m_mutex) = true;
    std::optional<int64_t> m_lastPictureId TK_GUARDED_BY(m_mutex);
    std::optional<int64_t> m_next TK_GUARDED_BY(m_mutex); // the key of the frame that follows the last one decoded
    std::optional<int64_t> m_lastDecodedSequence TK_GUARDED_BY(m_mutex);
    int m_oldRun TK_GUARDED_BY(m_mutex) = 0;
    int64_t m_gapSinceMs TK_GUARDED_BY(m_mutex) = -1;
    int64_t m_rttMs TK_GUARDED_BY(m_mutex) = kDefaultRttMs;
    std::string m_cname TK_GUARDED_BY(m_mutex);
    bool m_waitingForKey TK_GUARDED_BY(m_mutex) = true;
    int64_t m_lastPliMs TK_GUARDED_BY(m_mutex) = -1;
    int64_t m_lastReportMs TK_GUARDED_BY(m_mutex) = -1;
    uint32_t m_lastSrCompact TK_GUARDED_BY(m_mutex) = 0;
    int64_t m_lastSrArrivalMs TK_GUARDED_BY(m_mutex) = -1;
    Stats m_stats TK_GUARDED_BY(m_mutex);
    std::map<int64_t, size_t> m_recentBytes TK_GUARDED_BY(m_mutex); // arrival ms -> bytes, for REMB
    bool m_lossSinceRemb TK_GUARDED_BY(m_mutex) = false;
    RenderQueue m_renderQueue TK_GUARDED_BY(m_mutex);
    uint32_t m_newestTimestamp TK_GUARDED_BY(m_mutex) = 0; // of the packet newest by sequence number
    std::condition_variable m_renderWake;
    bool m_stopRendering TK_GUARDED_BY(m_mutex) = false;
    std::thread m_renderThread; // on the real clock
};

} // namespace Media::Video
