#pragma once
// DevService::Media::ConferenceBridge: the conference media bridge on loopback. Each participant
// gets one UDP port for RTP and the next for RTCP and is answered from the port that received
// (the client's sockets are connected). Bridge pings (first word 0; 16, 40, 44, 52 or 80 bytes)
// are answered with the client's timestamp echoed and the bridge's counters of that flow, once
// their session id and media key match the participant's. Media is SRTP-unprotected with the
// client's key and protected with the bridge's; with two participants in a room RTP is relayed
// with one CSRC (sender's speaker id << 4 | level) and RTCP with it (each receiver's reports reach
// the sender), with three or more it is decoded, mixed per receiver
// and re-encoded every 20 ms (on a fixed schedule), each sender's audio queued in arrival order
// (at most 100 ms) and mixed 20 ms a tick. RFC 4733 events (payload type 101) are decoded into digits. A
// participant's video has a port pair and keys of its own (addVideo): its RTP is relayed to every
// other video participant of the room (no mixing), its RTCP (receive configurations,
// picture-loss requests) likewise, each protected with the receiver's video key. A receiver that
// announced its configuration (VEXA subtype 1) is served as a conference server does: each sender
// in one slot (locked by its conference session id; an open main slot without a lock takes the
// room's active speaker, the member whose audio level varied most lately, or else the first
// unmuted one; the other open slots no lock holds take the rest in join order), one layer (the
// flow asked), SSRC = the slot and bits 8-15 of the receiver's session id, CSRC = the sender's
// conference session id (speakerId); its feedback for a slot goes
// back to that sender's layer. A configured participant of a room of two is asked (VEXA subtype 2)
// for the flows its configured receiver takes of it: all three while none is configured, the
// smallest when none shows it; in a larger room for all three.
// The gateway path hands its packets in through onGatewayPacket (audio) and onGatewayVideoPacket
// (the video line); what the bridge sends a line goes back the way its last media came. A flow
// takes a new source (address or gateway connection) only after a packet from it authenticated:
// a ping with the participant's session id and media key, or SRTP/SRTCP that decrypts and is no
// replay. What a receiver's line is sent under its key carries, per SSRC, one sender's stream
// (OutboundStreams): another member's packets under that SSRC are not sent, so no packet index
// reaches a receiver twice; a mix or slot SSRC goes on with its own sequence numbers when its
// sender changes. Runs on a thread of its own; every operation may be called from any thread.
#include "CryptoParams.h"

#include <boost/asio/io_context.hpp>

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace DevService::Media {

class ConferenceBridge {
public:
    struct Keys {
        qv::CryptoSuite suite = qv::CS_NONE; // CS_NONE: plain RTP
        std::string clientKey;               // what the client protects with (its offer's key)
        std::string bridgeKey;               // what the bridge protects with (the answer's key)
    };

    // Counters of one participant, as tests read them.
    struct View {
        bool known = false;
        uint16_t rtpPort = 0;
        // Media packets: pings and their answers are counted apart (rtpPings, rtcpPings).
        uint32_t rtpRecv = 0, rtpRecvFail = 0, rtpSent = 0;
        uint32_t rtcpRecv = 0, rtcpRecvFail = 0, rtcpSent = 0;
        uint32_t rtpPings = 0, rtcpPings = 0, refusedPings = 0, oversize = 0;
        uint32_t shutOutPings = 0; // refused unchecked: their source guessed too often
        uint32_t gatewayPackets = 0;
        uint32_t replayed = 0; // audio RTP/RTCP refused as replays (counted in the failures too)
        uint16_t videoRtpPort = 0; // 0: no video
        uint32_t videoRtpRecv = 0, videoRtpRecvFail = 0, videoRtpSent = 0;
        uint32_t videoRtcpRecv = 0, videoRtcpRecvFail = 0, videoRtcpSent = 0;
        uint32_t videoGatewayPackets = 0;
        bool muted = false;                 // its audio reaches nobody (setMuted)
        uint32_t mutedPackets = 0;          // audio packets dropped while muted
        bool held = false;                  // held by the service: its audio reaches nobody (setHeld)
        uint32_t heldPackets = 0;           // audio packets dropped while held
        std::vector<int32_t> digits;        // events 0..15 in arrival order, one per event
        std::vector<uint32_t> lastCsrcs;    // of the last packet sent to this participant
        std::vector<uint8_t> lastPingReply; // the last ping record sent back
    };

    // Where a reply of the gateway path goes (rtcp flag, packet).
    using GatewayReply = std::function<void(bool rtcp, const uint8_t* data, size_t size)>;

    explicit ConferenceBridge(std::string host = "127.0.0.1");
    ~ConferenceBridge();
    ConferenceBridge(const ConferenceBridge&) = delete;
    ConferenceBridge& operator=(const ConferenceBridge&) = delete;

    // A participant of room; payloadType its negotiated audio codec (0 PCMU, 8 PCMA, 9 G722, 120 opus);
    // speakerId the id its CSRCs name (the conference session id; 0: sid), 28 bits kept.
    // Returns its RTP port (RTCP on port + 1). Throws when no port pair is free.
    uint16_t addParticipant(const std::string& room, uint32_t sid, uint32_t mediaKey, Keys keys,
                            int32_t payloadType = 0, uint32_t speakerId = 0);
    // The video line of participant sid, with its own keys; payloadType its negotiated video codec
    // (relayed packets of the sender's codec carry the receiver's). Replaces an earlier video line.
    // Returns its RTP port (RTCP on port + 1), 0 when sid is unknown. Throws when no pair is free.
    uint16_t addVideo(uint32_t sid, Keys keys, int32_t payloadType);
    // Closes the video line of participant sid (nothing without one); its audio stays as it is.
    void removeVideo(uint32_t sid);
    void removeParticipant(uint32_t sid);
    View view(uint32_t sid) const;
    // Whether sid is a participant whose media key is mediaKey (the gateway's upgrade check).
    bool admits(uint32_t sid, uint32_t mediaKey) const;
    const std::string& host() const noexcept { return m_host; }

    // A packet of sid that arrived through the RTP gateway; replies to that participant go to
    // reply from now on (until a datagram arrives on its UDP port again).
    void onGatewayPacket(uint32_t sid, bool rtcp, const uint8_t* data, size_t size, GatewayReply reply);
    // The same for the participant's video line (nothing without one).
    void onGatewayVideoPacket(uint32_t sid, bool rtcp, const uint8_t* data, size_t size, GatewayReply reply);
    // The gateway connection of sid's audio (or video line) went away.
    void dropGateway(uint32_t sid, bool video = false);

    // Knobs: answer pings or not (a channel falls back to pending); drop every datagram that
    // arrives on the UDP ports (UDP "blocked"; the gateway path still works); send raw bytes to
    // a participant's last UDP address.
    void setAnswerPings(bool on);
    void setBlockUdp(bool on);
    void sendRaw(uint32_t sid, const std::string& bytes, bool rtcp);
    // The same from the participant's video port pair (nothing without a video line).
    void sendRawVideo(uint32_t sid, const std::string& bytes, bool rtcp);

    // Drops that share (0..1) of the audio packets that arrive, before they are decoded or relayed;
    // events are kept. Each sender's packets are chosen by a generator of its own seeded with seed
    // (benchmarks).
    void setMediaLoss(double share, uint32_t seed = 7);

    // The clock (ms) refusals of a source are timed by, here and in the RTP gateway; a steady
    // clock unless set (tests freeze it).
    void setClock(std::function<uint64_t()> clock);
    uint64_t nowMs() const;

    // A muted participant's audio is neither relayed nor mixed (its DTMF events still count);
    // the SBC mutes and unmutes as the room's mute state changes.
    void setMuted(uint32_t sid, bool muted);
    // A participant the service holds (its media re-offered with "c=IN IP4 0.0.0.0") still sends,
    // as a client does while held, but its audio is neither relayed nor mixed until it is resumed;
    // apart from the mute, so a mute or unmute meanwhile leaves the hold as it is.
    void setHeld(uint32_t sid, bool held);

    // The recorded announcement of a line without a person (three information tones of 950, 1400
    // and 1800 Hz, 330 ms each, then a second of silence, again and again) plays into room, to
    // every member, until stopped; its CSRC names the id 0x0FFFFFF0, no conference session.
    // Starting it again in the same room does nothing. The announcer's sid (kAnnouncerSid + n)
    // shows in view while it plays.
    static constexpr uint32_t kAnnouncerSid = 0xFFFF0000u;
    static constexpr uint32_t kAnnouncerSpeaker = 0x0FFFFFF0u;
    uint32_t startAnnouncement(const std::string& room);
    void stopAnnouncement(const std::string& room);

    // Every datagram and gateway packet handled so far (benchmarks).
    uint64_t packetsHandled() const noexcept { return m_handled.load(); }

private:
    struct Participant;
    struct Flow;
    struct VideoLine;
    class Impl;

    uint16_t bindPair(Flow& rtp, Flow& rtcp);

    std::string m_host;
    std::unique_ptr<Impl> m_impl;
    std::atomic<uint64_t> m_handled{0};
};

} // namespace DevService::Media
