/*
 * Accepts WebSocket connections on one I/O thread and turns each, by the target of its upgrade
 * request, into a media line to the conference bridge, a bandwidth test or a TCP tunnel to a
 * loopback port. A connection goes from reading the request head to a check of session and keys,
 * then loops over frames until it ends. Bridge replies come from other threads and are posted to
 * the I/O thread, which alone touches sockets and queues. Counters, sessions and refusals are
 * shared with the public methods under one mutex. That mutex is not held while the bridge is
 * called.
 */
#include "DevService/Media/RtpGateway.h"

#include "DevService/Sbc/HelloStrikes.h"
#include "Protocols/WEBSocket.h"

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/read_until.hpp>
#include <boost/asio/streambuf.hpp>
#include <boost/asio/write.hpp>

#include <openssl/rand.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <deque>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace DevService::Media {

namespace {

using tcp = boost::asio::ip::tcp;
using WS = Protocols::WEBSocket;
// The gateway's media frames: RTP (and the bridge pings) in opcode 3, RTCP in opcode 4.
constexpr uint32_t kRtpOpcode = 3;
constexpr uint32_t kRtcpOpcode = 4;
// What a connection holds unread (the upgrade request's head, else a frame): a frame is at most
// 64 KiB and its header.
constexpr size_t kMaxBuffered = 80 * 1024;
// What a connection holds unsent, either way: past it the connection is ended.
constexpr size_t kMaxQueued = 4 * 1024 * 1024;

// The query gets a leading '&' so that its first parameter is found like the others and a name
// matches only as a whole. For "?ses=7&ch=1&key=9" and "ch" the match is at 6, the value starts at
// 6 + 2 + 2 = 10 and stops before the '&' at 11, giving "1". A missing parameter gives an empty
// string, which decimal then refuses; escapes are not decoded.
std::string queryValue(const std::string& target, const std::string& name)
{
    size_t q = target.find('?');
    if (q == std::string::npos) return {};
    std::string query = "&" + target.substr(q + 1);
    size_t at = query.find("&" + name + "=");
    if (at == std::string::npos) return {};
    size_t start = at + name.size() + 2;
    return query.substr(start, query.find('&', start) - start);
}

// Takes digits only, no sign or blank. Ten characters at most keep the sum far inside 64 bits, so
// the range test after the loop is exact: 4294967295 passes, 4294967296 does not. On failure out
// keeps its old value.
bool decimal(const std::string& s, uint32_t& out)
{
    if (s.empty() || s.size() > 10) return false;
    uint64_t v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + static_cast<uint64_t>(c - '0');
    }
    if (v > UINT32_MAX) return false;
    out = static_cast<uint32_t>(v);
    return true;
}

// Builds one complete, unmasked frame, as a server sends it. The length takes the shortest form: 5
// bytes are written as 5, 300 bytes as 126 followed by 0x01 0x2C, and from 65536 on as 127
// followed by eight bytes, high byte first.
std::string frame(uint32_t opcode, const uint8_t* data, size_t size)
{
    std::string out;
    out += static_cast<char>(0x80 | opcode);
    if (size < 126) {
        out += static_cast<char>(size);
    } else if (size < 65536) {
        out += static_cast<char>(126);
        out += static_cast<char>(size >> 8);
        out += static_cast<char>(size & 0xFF);
    } else {
        out += static_cast<char>(127);
        for (int i = 7; i >= 0; --i) out += static_cast<char>((static_cast<uint64_t>(size) >> (8 * i)) & 0xFF);
    }
    out.append(reinterpret_cast<const char*>(data), size);
    return out;
}

// The knob's frame: four bytes of the given opcode.
std::string extraFrame(uint32_t opcode)
{
    const uint8_t payload[4] = {1, 2, 3, 4};
    return frame(opcode, payload, sizeof payload);
}

} // namespace

class RtpGateway::Impl {
public:
    // One client connection. The owner's links map and the self captured by each pending handler
    // keep it alive, so end() may erase it from the map while a handler still runs. Apart from
    // post(), its methods belong to the I/O thread and use its fields without a lock.
    class Link : public std::enable_shared_from_this<Link> {
    public:
        Link(Impl& owner, tcp::socket socket) : owner(owner), socket(std::move(socket)) {}

        void start()
        {
            auto self = shared_from_this();
            // The read may bring in more than the head, such as the client's first frames. Only
            // the n bytes up to and including the blank line are consumed and the rest waits for
            // parse(). A head that does not fit in kMaxBuffered comes back as an error and ends
            // the connection.
            boost::asio::async_read_until(socket, in, "\r\n\r\n", [self](boost::system::error_code ec, size_t n) {
                if (ec) return self->end();
                std::string head(boost::asio::buffers_begin(self->in.data()),
                                 boost::asio::buffers_begin(self->in.data()) + static_cast<std::ptrdiff_t>(n));
                self->in.consume(n);
                self->upgrade(head);
            });
        }

        // Decides from the request head what the connection is and whether it is let in. The
        // target is the second word of the request line; refusals are answered with 403 and closed
        // once that answer is written.
        void upgrade(const std::string& head)
        {
            std::string target = head.substr(head.find(' ') + 1);
            target = target.substr(0, target.find(' '));
            std::string key;
            // Walks the header lines from one line break to the next, beginning after the request
            // line. Names are compared in lower case, but the key is cut from the line as it was
            // sent, since the accept value is computed over its exact characters; 18 is the length
            // of "sec-websocket-key:".
            for (size_t at = head.find("\r\n"); at != std::string::npos;) {
                size_t next = head.find("\r\n", at + 2);
                std::string line = head.substr(at + 2, next == std::string::npos ? std::string::npos : next - at - 2);
                at = next;
                std::string lower = line;
                for (auto& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                if (lower.rfind("sec-websocket-key:", 0) == 0) {
                    key = line.substr(18);
                    while (!key.empty() && key.front() == ' ') key.erase(0, 1);
                }
            }
            uint32_t ses = 0, ch = 0, mediaKey = 0;
            bwm = target.find("bwm.gw") != std::string::npos && !key.empty();
            const std::string path = target.substr(0, target.find('?'));
            // The tunnel is recognised by the end of the path alone, so a query that contains
            // "tcp.gw" does not select it.
            tunnel = path.size() >= 6 && path.compare(path.size() - 6, 6, "tcp.gw") == 0 && !key.empty();
            // An address that keeps naming a wrong session or media key is refused unchecked for
            // a while (HelloStrikes): the key is not to be guessed.
            boost::system::error_code ec;
            const auto peer = socket.remote_endpoint(ec);
            const std::string source = ec ? std::string() : peer.address().to_string();
            const uint64_t now = owner.bridge.nowMs();
            bool shutOut = false, session = true;
            uint32_t sessionSid = 0;
            {
                std::lock_guard<std::mutex> guard(owner.lock);
                shutOut = owner.strikes.shutOut(source, now);
                if (owner.sessionsRequired) {
                    const auto* open = owner.sessionOf(path, sessionSid);
                    session = open != nullptr;
                    // The targets are copied while the lock is held, so a running tunnel does not
                    // depend on the session entry, which closeSession may erase at any time.
                    if (open) tunnelTargets = open->tunnelTargets;
                    limitTunnels = true;
                }
            }
            // The order matters: a shut-out address or a missing session stops the check before
            // the bridge is asked about the media key. With sessions required, the ses of the
            // query must also be the sid of the path: "/gw/42/<token>/rtp.gw?ses=43" is refused
            // even if 43 and its key are right. The lock is released before admits is called.
            bool ok = !shutOut && session &&
                      (bwm || tunnel ||
                       (target.find("rtp.gw?") != std::string::npos && decimal(queryValue(target, "ses"), ses) &&
                        decimal(queryValue(target, "ch"), ch) && decimal(queryValue(target, "key"), mediaKey) &&
                        !key.empty() && (!limitTunnels || ses == sessionSid) && owner.bridge.admits(ses, mediaKey)));
            {
                std::lock_guard<std::mutex> guard(owner.lock);
                ++(ok ? owner.stats.upgrades : owner.stats.refused);
                if (ok && !bwm) owner.stats.channels.push_back(ch);
                // A shut-out attempt is counted but adds no further strike, because nothing about
                // it was checked; other refusals do add one.
                if (shutOut)
                    ++owner.stats.shutOut;
                else if (!ok)
                    owner.strikes.refused(source, now);
            }
            if (!ok) {
                write("HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
                closing = true;
                return;
            }
            // Set only after the request was accepted. A refused connection keeps 0, so its end()
            // does not drop the gateway path of the participant it named; bandwidth and tunnel
            // connections keep 0 as well.
            sid = ses;
            write("HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                  "Sec-WebSocket-Accept: " +
                  Protocols::WEBSocket::acceptValue(key) + "\r\n\r\n");
            // Goes to parse() and not to readFrame(), because a frame that arrived together with
            // the head is already buffered, and a read would wait for further bytes first.
            parse();
        }

        // Waits for at least one more byte and lets parse() decide whether a frame is complete.
        // The buffer cannot be full here: the largest accepted frame is 65536 bytes plus a header
        // of at most 14, below kMaxBuffered.
        void readFrame()
        {
            auto self = shared_from_this();
            boost::asio::async_read(socket, in, boost::asio::transfer_at_least(1),
                                    [self](boost::system::error_code ec, size_t) {
                                        if (ec) return self->end();
                                        self->parse();
                                    });
        }

        // Handles each complete frame in the buffer and then starts a single new read, so no two
        // reads are pending on the socket. As an example, 0x81 0x85 announces a masked text frame
        // of 5 bytes, which needs 2 + 4 + 5 = 11 bytes in the buffer before it is handled.
        void parse()
        {
            for (;;) {
                auto* p = static_cast<const uint8_t*>(in.data().data());
                size_t have = in.size();
                if (have < 2) break;
                uint32_t opcode = p[0] & 0x0F;
                bool masked = p[1] & 0x80;
                uint64_t len = p[1] & 0x7F;
                size_t at = 2;
                if (len == 126) {
                    if (have < 4) break;
                    len = (uint64_t(p[2]) << 8) | p[3];
                    at = 4;
                } else if (len == 127) {
                    if (have < 10) break;
                    len = 0;
                    for (int i = 0; i < 8; ++i) len = (len << 8) | p[2 + i];
                    at = 10;
                }
                // Tested before waiting for the payload, so an announced huge length ends the
                // connection at once and the sum in the next test cannot overflow. Frames from a
                // client must be masked.
                if (!masked || len > 65536) return end();
                if (have < at + 4 + len) break;
                const uint8_t* mask = p + at;
                // The payload is copied and unmasked before consume(), since p and mask point into
                // the buffer that consume() releases.
                std::vector<uint8_t> payload(p + at + 4, p + at + 4 + len);
                for (size_t i = 0; i < payload.size(); ++i) payload[i] ^= mask[i % 4];
                in.consume(at + 4 + len);
                onFrame(opcode, payload);
                // Once closing or ended is set no further read is started; what is already queued
                // still goes out, and pump() ends the connection after it.
                if (closing || ended) return;
            }
            readFrame();
        }

        // Dispatches one unmasked frame. Bandwidth connections take every opcode for themselves, a
        // tunnel takes text and binary only, so its Ping and Close frames are answered by the
        // common code further down.
        void onFrame(uint32_t opcode, const std::vector<uint8_t>& payload)
        {
            {
                std::lock_guard<std::mutex> guard(owner.lock);
                ++owner.stats.frames;
            }
            if (bwm) {
                onBandwidth(opcode, payload);
                return;
            }
            if (tunnel && (opcode == WS::Text || opcode == WS::Binary)) {
                onTunnel(opcode, payload);
                return;
            }
            if (opcode == WS::Text) {
                std::string text(payload.begin(), payload.end());
                const bool setdst = text.rfind("SETDST ", 0) == 0;
                if (setdst) {
                    // A destination on the participant's video port makes this its video line's link
                    // (asked before the gateway's lock: the bridge calls back under its own).
                    const size_t colon = text.rfind(':');
                    uint32_t port = 0;
                    // The port after the last colon is compared with the participant's video RTP
                    // port. The test for 0 is needed because that port reads 0 for a participant
                    // without video. Each SETDST decides anew, so a later one can turn the link
                    // back to audio.
                    video = colon != std::string::npos && decimal(text.substr(colon + 1), port) && port != 0 &&
                            port == owner.bridge.view(sid).videoRtpPort;
                }
                std::lock_guard<std::mutex> guard(owner.lock);
                if (setdst) {
                    owner.stats.setdst.push_back(text.substr(7));
                    ++owner.stats.ready;
                    // post() and not write(): write() may call end(), which takes the lock held
                    // here. The extra frame is posted first so that it goes out ahead of READY.
                    if (owner.frameBeforeAnswer != 0) post(extraFrame(owner.frameBeforeAnswer));
                    post(frame(WS::Text, reinterpret_cast<const uint8_t*>("READY"), 5));
                } else if (text == "ACTIVATE") {
                    ++owner.stats.activates;
                } else if (text == "DEACTIVATE") {
                    ++owner.stats.deactivates;
                }
                return;
            }
            if (opcode == kRtpOpcode || opcode == kRtcpOpcode) {
                if (payload.empty()) return;
                bool rtcp = opcode == kRtcpOpcode;
                bool ping =
                    payload.size() >= 4 && payload[0] == 0 && payload[1] == 0 && payload[2] == 0 && payload[3] == 0;
                // Pings for both ports may arrive in the RTP opcode, so they are told apart by
                // turn: the first counts as RTP, the second as RTCP, the third as RTP again. A
                // ping in the RTCP opcode stays RTCP and does not advance the count.
                if (ping && !rtcp) rtcp = (pingCount++ % 2) == 1;
                // The bridge keeps the reply for later packets, so it holds the link weakly: once
                // the connection is gone a reply does nothing, and the bridge does not prolong the
                // link's life.
                std::weak_ptr<Link> weak = shared_from_this();
                auto reply = [weak](bool isRtcp, const uint8_t* data, size_t size) {
                    if (auto link = weak.lock()) link->post(frame(isRtcp ? kRtcpOpcode : kRtpOpcode, data, size));
                };
                if (video)
                    owner.bridge.onGatewayVideoPacket(sid, rtcp, payload.data(), payload.size(), reply);
                else
                    owner.bridge.onGatewayPacket(sid, rtcp, payload.data(), payload.size(), reply);
                return;
            }
            if (opcode == WS::Ping) {
                post(frame(WS::Pong, payload.data(), payload.size()));
                return;
            }
            if (opcode == WS::Close) {
                post(frame(WS::Close, payload.data(), payload.size()));
                closing = true;
            }
        }

        // The bandwidth gateway: PING n → PONG n; START_SEND → START_SEND, the test data in binary
        // frames, STOP_SEND; UPLOAD_REQUEST → UPLOAD_STAT with the bytes the client sent since the
        // upgrade and the milliseconds since (at least 1).
        void onBandwidth(uint32_t opcode, const std::vector<uint8_t>& payload)
        {
            if (opcode != WS::Text) {
                // Anything but text counts as upload; the sum runs over the whole connection and
                // is not reset by a report.
                uploaded += payload.size();
                return;
            }
            std::string text(payload.begin(), payload.end());
            auto textFrame = [](const std::string& t) {
                return frame(WS::Text, reinterpret_cast<const uint8_t*>(t.data()), t.size());
            };
            if (text.rfind("PING ", 0) == 0) {
                write(textFrame("PONG " + text.substr(5)));
            } else if (text == "START_SEND") {
                write(textFrame("START_SEND"));
                std::vector<uint8_t> data(16384, 0x5A);
                // The frames are all queued at once, 64 of 16384 bytes or 1 MiB by default, which
                // fits under kMaxQueued. The loop checks ended because write() ends the connection
                // when that limit is passed.
                for (int i = 0; i < owner.bandwidthFrames && !ended; ++i) write(frame(WS::Binary, data.data(), data.size()));
                write(textFrame("STOP_SEND"));
            } else if (text == "UPLOAD_REQUEST") {
                auto ms =
                    std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - opened)
                        .count();
                write(textFrame("UPLOAD_STAT " + std::to_string(uploaded) + " " + std::to_string(ms > 0 ? ms : 1)));
            }
        }

        // The TCP tunnel: "CONNECT host:port" (loopback only) → "CONNECTED" once the TCP connection
        // stands; binary frames are the stream's bytes both ways.
        void onTunnel(uint32_t opcode, const std::vector<uint8_t>& payload)
        {
            if (opcode == WS::Binary) {
                // Stream bytes that arrive before a CONNECT have no destination and are dropped.
                if (!target) return;
                {
                    std::lock_guard<std::mutex> guard(owner.lock);
                    owner.stats.tunnelBytesIn += payload.size();
                }
                if (targetOutBytes + payload.size() > kMaxQueued) return end();
                targetOutBytes += payload.size();
                targetOut.emplace_back(payload.begin(), payload.end());
                // A size of 1 means that nothing was being written. Otherwise the running
                // pumpTarget() picks the new entry up when its write completes, which keeps the
                // bytes in order with one write at a time.
                if (targetOut.size() == 1) pumpTarget();
                return;
            }
            std::string text(payload.begin(), payload.end());
            if (text == "FORWARD_MY_IP") {
                std::lock_guard<std::mutex> guard(owner.lock);
                ++owner.stats.forwardMyIp;
                return;
            }
            // target is set from the first accepted CONNECT on, even while it is still connecting,
            // so a second one is ignored and cannot replace the socket.
            if (text.rfind("CONNECT ", 0) != 0 || target) return;
            const std::string where = text.substr(8);
            {
                std::lock_guard<std::mutex> guard(owner.lock);
                owner.stats.tunnels.push_back(where);
            }
            const size_t colon = where.rfind(':');
            uint32_t port = 0;
            boost::system::error_code ec;
            boost::asio::ip::address address;
            // Only a literal address is parsed; a host name sets ec and is refused below, with no
            // name lookup.
            if (colon != std::string::npos) address = boost::asio::ip::make_address(where.substr(0, colon), ec);
            // A session's tunnel goes to its own peers only.
            const bool allowed =
                !limitTunnels || std::find(tunnelTargets.begin(), tunnelTargets.end(), where) != tunnelTargets.end();
            if (!allowed || colon == std::string::npos || ec || !address.is_loopback() ||
                !decimal(where.substr(colon + 1), port) || port == 0 || port > 65535) {
                refuseTunnel();
                return;
            }
            target = std::make_unique<tcp::socket>(socket.get_executor());
            auto self = shared_from_this();
            target->async_connect(tcp::endpoint(address, static_cast<uint16_t>(port)),
                                  [self](boost::system::error_code error) {
                                      // end() closes target, which completes a pending connect
                                      // with an error; without this test that would be counted as
                                      // a refused tunnel.
                                      if (self->ended) return;
                                      if (error) return self->refuseTunnel();
                                      std::string reply;
                                      uint32_t before = 0;
                                      {
                                          std::lock_guard<std::mutex> guard(self->owner.lock);
                                          ++self->owner.stats.tunnelsConnected;
                                          reply = self->owner.tunnelReply;
                                          before = self->owner.frameBeforeAnswer;
                                      }
                                      if (before != 0) self->write(extraFrame(before));
                                      self->write(frame(WS::Text, reinterpret_cast<const uint8_t*>(reply.data()),
                                                        reply.size()));
                                      self->readTarget();
                                  });
        }

        void refuseTunnel()
        {
            {
                std::lock_guard<std::mutex> guard(owner.lock);
                ++owner.stats.tunnelsRefused;
            }
            // The close code is sent high byte first. closing is set after write() without losing
            // the frame, because the write completes in a later handler on this same thread.
            const uint8_t policy[2] = {0x03, 0xF0}; // 1008
            write(frame(WS::Close, policy, sizeof policy));
            closing = true;
        }

        void readTarget()
        {
            auto self = shared_from_this();
            // targetIn is reused for each read. That works because frame() copies the bytes and
            // the next read starts only after that copy.
            target->async_read_some(boost::asio::buffer(targetIn), [self](boost::system::error_code ec, size_t n) {
                if (self->ended) return;
                if (ec) {
                    // The far end closed: so does the tunnel.
                    static const uint8_t none = 0;
                    self->write(frame(WS::Close, &none, 0));
                    self->closing = true;
                    return;
                }
                {
                    std::lock_guard<std::mutex> guard(self->owner.lock);
                    self->owner.stats.tunnelBytesOut += n;
                }
                self->write(frame(WS::Binary, self->targetIn.data(), n));
                self->readTarget();
            });
        }

        void pumpTarget()
        {
            auto self = shared_from_this();
            // The buffer refers to the front entry's own memory. Adding to the back of a deque
            // leaves that entry in place, so it stays valid until the handler pops it.
            boost::asio::async_write(*target, boost::asio::buffer(targetOut.front()),
                                     [self](boost::system::error_code ec, size_t) {
                                         if (ec || self->ended) return self->end();
                                         self->targetOutBytes -= self->targetOut.front().size();
                                         self->targetOut.pop_front();
                                         if (!self->targetOut.empty()) self->pumpTarget();
                                     });
        }

        // Any thread: queues bytes for the socket.
        void post(std::string bytes)
        {
            auto self = shared_from_this();
            boost::asio::post(socket.get_executor(),
                              [self, bytes = std::move(bytes)]() mutable { self->write(std::move(bytes)); });
        }

        // Runs on the I/O thread, without owner.lock held, since passing the queue limit calls
        // end(). Bytes offered after the end are dropped.
        void write(std::string bytes)
        {
            if (ended) return;
            // A client that reads nothing (or asks for more than it reads) is not queued for.
            if (outBytes + bytes.size() > kMaxQueued) return end();
            outBytes += bytes.size();
            out.push_back(std::move(bytes));
            if (out.size() == 1) pump();
        }

        // Writes one entry at a time. closing takes effect only when the queue is empty, so a 403
        // answer or a Close frame is written before the socket is closed.
        void pump()
        {
            auto self = shared_from_this();
            boost::asio::async_write(socket, boost::asio::buffer(out.front()),
                                     [self](boost::system::error_code ec, size_t) {
                                         if (ec) return self->end();
                                         self->outBytes -= self->out.front().size();
                                         self->out.pop_front();
                                         if (!self->out.empty())
                                             self->pump();
                                         else if (self->closing)
                                             self->end();
                                     });
        }

        // May be reached from several handlers; the flag lets only the first call do the work.
        // Closing the sockets completes their pending operations with an error, and those handlers
        // then release their hold on the link. The bridge is told before owner.lock is taken, so
        // the two locks are not nested here.
        void end()
        {
            if (ended) return;
            ended = true;
            boost::system::error_code ignored;
            socket.close(ignored);
            if (target) target->close(ignored);
            if (sid) owner.bridge.dropGateway(sid, video);
            std::lock_guard<std::mutex> guard(owner.lock);
            owner.links.erase(this);
        }

        Impl& owner;
        tcp::socket socket;
        boost::asio::streambuf in{kMaxBuffered};
        std::deque<std::string> out;
        size_t outBytes = 0;
        uint32_t sid = 0;
        uint32_t pingCount = 0;
        bool video = false; // SETDST named the participant's video port
        bool bwm = false;
        bool tunnel = false;
        // The tunnel targets of the session its path named, when sessions are required.
        bool limitTunnels = false;
        std::vector<std::string> tunnelTargets;
        std::unique_ptr<tcp::socket> target; // the tunnel's TCP connection
        std::array<uint8_t, 16384> targetIn{};
        std::deque<std::string> targetOut;
        size_t targetOutBytes = 0;
        uint64_t uploaded = 0;
        // Taken when the connection is accepted, before its request is read.
        std::chrono::steady_clock::time_point opened = std::chrono::steady_clock::now();
        bool closing = false;
        bool ended = false;
    };

    Impl(ConferenceBridge& bridge, const std::string& host)
        : bridge(bridge),
          work(boost::asio::make_work_guard(io)),
          acceptor(io, tcp::endpoint(boost::asio::ip::make_address(host), 0))
    {
        // The first accept is queued before the thread starts, so run() finds work at once and the
        // constructor touches the acceptor alone.
        accept();
        thread = std::thread([this] { io.run(); });
    }
    ~Impl()
    {
        // The sockets belong to the I/O thread, so closing is posted there. Dropping the work
        // guard lets run() return once the remaining handlers have finished, and join() waits for
        // that before the members are destroyed.
        boost::asio::post(io, [this] {
            boost::system::error_code ignored;
            acceptor.close(ignored);
            endAll();
        });
        work.reset();
        thread.join();
    }

    // On the I/O thread.
    void endAll()
    {
        // Works on a copy, because end() takes the lock and erases its entry from links; the copy
        // also keeps the links alive through the loop.
        std::map<Link*, std::shared_ptr<Link>> all;
        {
            std::lock_guard<std::mutex> guard(lock);
            all = links;
        }
        for (auto& entry : all) entry.second->end();
    }

    void accept()
    {
        acceptor.async_accept([this](boost::system::error_code ec, tcp::socket socket) {
            // Closing the acceptor arrives here as an error and ends the chain of accepts.
            if (ec) return;
            auto link = std::make_shared<Link>(*this, std::move(socket));
            {
                std::lock_guard<std::mutex> guard(lock);
                // Entered before start(), so that endAll() and view() know the connection while it
                // is still sending its request.
                links[link.get()] = link;
            }
            link->start();
            accept();
        });
    }

    // Held by reference: the bridge must outlive the gateway, whose connections call it until the
    // thread has been joined.
    ConferenceBridge& bridge;
    // Declared ahead of the acceptor and the links, so it is destroyed after the sockets that use
    // it.
    boost::asio::io_context io;
    boost::asio::executor_work_guard<boost::asio::io_context::executor_type> work;
    tcp::acceptor acceptor;
    // Guards links, stats, strikes, sessions, sessionsRequired, tunnelReply and frameBeforeAnswer.
    mutable std::mutex lock;
    std::map<Link*, std::shared_ptr<Link>> links;
    View stats;
    Sbc::HelloStrikes strikes; // refused upgrades by source address
    struct Session {
        std::string token;
        std::vector<std::string> tunnelTargets;
    };
    std::map<uint32_t, Session> sessions;
    bool sessionsRequired = false;

    // The open session a path's "/gw/<sid>/<token>/" names, nullptr when none (under lock).
    const Session* sessionOf(const std::string& path, uint32_t& sid) const
    {
        // In "/gw/42/ab12/rtp.gw" the sid lies between index 4 and the slash at 6, the token
        // between 7 and the slash at 11. The slash after the token is required. The result points
        // into sessions and is valid only while the lock is held.
        if (path.rfind("/gw/", 0) != 0) return nullptr;
        const size_t slash = path.find('/', 4);
        if (slash == std::string::npos || !decimal(path.substr(4, slash - 4), sid)) return nullptr;
        const size_t end = path.find('/', slash + 1);
        if (end == std::string::npos) return nullptr;
        auto it = sessions.find(sid);
        if (it == sessions.end() || path.compare(slash + 1, end - slash - 1, it->second.token) != 0) return nullptr;
        return &it->second;
    }
    int bandwidthFrames = 64;
    std::string tunnelReply = "CONNECTED";
    uint32_t frameBeforeAnswer = 0;
    std::thread thread;
};

RtpGateway::RtpGateway(ConferenceBridge& bridge, const std::string& host) : m_impl(std::make_unique<Impl>(bridge, host))
{
    // The acceptor is bound to port 0, so the system chose the port and it can only be read back
    // here.
    m_port = m_impl->acceptor.local_endpoint().port();
}

RtpGateway::~RtpGateway() = default;

std::string RtpGateway::url() const
{
    return "ws://127.0.0.1:" + std::to_string(m_port) + "/";
}

RtpGateway::View RtpGateway::view() const
{
    std::lock_guard<std::mutex> guard(m_impl->lock);
    View v = m_impl->stats;
    // Counts accepted connections that have not ended, including those whose upgrade is still
    // being read.
    v.open = static_cast<uint32_t>(m_impl->links.size());
    return v;
}

void RtpGateway::setTunnelReply(const std::string& text)
{
    std::lock_guard<std::mutex> guard(m_impl->lock);
    m_impl->tunnelReply = text;
}

void RtpGateway::setFrameBeforeAnswer(uint32_t opcode)
{
    std::lock_guard<std::mutex> guard(m_impl->lock);
    m_impl->frameBeforeAnswer = opcode;
}

std::string RtpGateway::openSession(uint32_t sid, std::vector<std::string> tunnelTargets)
{
    uint8_t random[16];
    // Fails before anything is stored, so no session with a predictable token comes to exist.
    if (RAND_bytes(random, sizeof random) != 1) throw std::runtime_error("no random bytes for a gateway session");
    std::string token;
    // Two digits a byte, high half first: 0xA7 becomes "a7", and 16 bytes make a token of 32
    // characters.
    for (uint8_t b : random) token += "0123456789abcdef"[b >> 4], token += "0123456789abcdef"[b & 15];
    std::lock_guard<std::mutex> guard(m_impl->lock);
    // Opening a session again for the same sid replaces token and targets; the earlier URL then
    // opens no new connection.
    m_impl->sessions[sid] = {token, std::move(tunnelTargets)};
    return url() + "gw/" + std::to_string(sid) + "/" + token + "/";
}

void RtpGateway::closeSession(uint32_t sid)
{
    std::lock_guard<std::mutex> guard(m_impl->lock);
    // Affects later upgrades only; connections already made through the session stay open.
    m_impl->sessions.erase(sid);
}

void RtpGateway::requireSessions(bool on)
{
    std::lock_guard<std::mutex> guard(m_impl->lock);
    m_impl->sessionsRequired = on;
}

void RtpGateway::dropAll()
{
    // Returns before the connections are closed. The plain pointer stays valid because the
    // destructor waits for the I/O thread to finish its queued work.
    boost::asio::post(m_impl->io, [impl = m_impl.get()] { impl->endAll(); });
}

} // namespace DevService::Media
