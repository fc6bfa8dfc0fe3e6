#pragma once
// DevService::Media::RtpGateway: the session border controller's RTP gateway on a loopback TCP
// port: a WebSocket upgrade to "<prefix>rtp.gw?ses=<sid>&strm=<n>&ch=<1|2>&key=<media key>" for a
// participant the conference bridge knows by that session id and media key (others get 403; an
// address refused too often is refused unchecked for a while, Sbc::HelloStrikes), then "SETDST host:port" answered by "READY";
// "ACTIVATE" and "DEACTIVATE" are recorded. Frames of opcode 3 carry RTP and the bridge pings,
// opcode 4 RTCP; they reach the bridge as that participant's packets (its video line's when SETDST
// named the participant's video port) and its replies come back the same way. The client sends its two pings of a cycle back to back in opcode 3, so pings
// alternate RTP, RTCP on one connection. The same port serves the bandwidth gateway ("bwm.gw":
// PING/PONG, START_SEND … STOP_SEND with 64 frames of 16 KiB, UPLOAD_REQUEST/UPLOAD_STAT). Runs on
// a thread of its own. It also serves the TCP tunnel gateway ("tcp.gw"): "CONNECT host:port" to
// a loopback address (others are refused with a close frame) is answered "CONNECTED" once the TCP
// connection stands, "FORWARD_MY_IP" is recorded, and binary frames carry the stream both ways.
#include "DevService/Media/ConferenceBridge.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace DevService::Media {

class RtpGateway {
public:
    struct View {
        uint32_t open = 0; // connections open now
        uint32_t upgrades = 0, refused = 0, ready = 0, activates = 0, deactivates = 0, frames = 0;
        uint32_t shutOut = 0;             // rtp.gw upgrades refused unchecked: their address guessed too often
        std::vector<std::string> setdst;  // every SETDST target in order
        std::vector<uint32_t> channels;   // the ch of every accepted upgrade
        std::vector<std::string> tunnels; // every CONNECT target of tcp.gw, in order
        uint32_t tunnelsConnected = 0, tunnelsRefused = 0, forwardMyIp = 0;
        uint64_t tunnelBytesIn = 0, tunnelBytesOut = 0; // from the clients, to the clients
    };

    explicit RtpGateway(ConferenceBridge& bridge, const std::string& host = "127.0.0.1");
    ~RtpGateway();
    RtpGateway(const RtpGateway&) = delete;
    RtpGateway& operator=(const RtpGateway&) = delete;

    uint16_t port() const noexcept { return m_port; }
    // "ws://127.0.0.1:<port>/": the gateway URL a welcome announces.
    std::string url() const;
    View view() const;
    // Knob: ends every open connection at once (no closing handshake).
    void dropAll();
    // Knob: what tcp.gw answers a CONNECT with once connected ("CONNECTED" unless set).
    void setTunnelReply(const std::string& text);
    // Knob: one frame of this opcode (with a 4-byte payload) goes out just before each answer of
    // rtp.gw ("READY") and tcp.gw (the CONNECT reply); 0, the default, sends none.
    void setFrameBeforeAnswer(uint32_t opcode);

    // A session's gateway URL, "ws://127.0.0.1:<port>/gw/<sid>/<token>/": every path the client
    // builds on it (rtp.gw, tcp.gw, bwm.gw) carries the session's credential. tunnelTargets: the
    // "host:port" texts its tcp.gw may CONNECT to (its own peers). Once sessions are required, an
    // upgrade whose path names no open session is refused (403), an rtp.gw upgrade must name that
    // session's id, and a tunnel goes only to one of that session's targets.
    std::string openSession(uint32_t sid, std::vector<std::string> tunnelTargets);
    void closeSession(uint32_t sid);
    void requireSessions(bool on);

private:
    class Impl;
    std::unique_ptr<Impl> m_impl;
    uint16_t m_port = 0;
};

} // namespace DevService::Media
