#include "DevService/Media/ConferenceBridge.h"

#include "DevService/Media/OutboundStreams.h"
#include "DevService/Sbc/HelloStrikes.h"

#include "MTE/RTPHeader.h"
#include "MTE/Wire.h"
#include "Media/Codecs/AudioCodecFactory.h"
#include "Media/RTP/TelephoneEvent.h"
#include "MediaEncryption.h"
#include "Utils/Clock.h"

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/ip/udp.hpp>
#include <boost/asio/steady_timer.hpp>

#include <algorithm>
#include <cmath>
#include <deque>
#include <future>
#include <random>
#include <set>
#include <stdexcept>

namespace DevService::Media {

namespace {

using boost::asio::ip::udp;
using qv::MTE::getLE32;
using qv::MTE::putLE32;

constexpr uint32_t kWork = 1520;

uint32_t getBE32(const uint8_t* p)
{
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}
uint16_t getBE16(const uint8_t* p)
{
    return static_cast<uint16_t>((p[0] << 8) | p[1]);
}
void putBE16(uint8_t* p, uint16_t v)
{
    p[0] = static_cast<uint8_t>(v >> 8);
    p[1] = static_cast<uint8_t>(v);
}
constexpr int32_t kEventPayload = 101;
constexpr int kMixMs = 20;
// A sender's decoded audio queued for the mix beyond this many frames is dropped, oldest first.
constexpr size_t kMaxQueuedFrames = 5;

bool isPing(const uint8_t* data, size_t n)
{
    return n >= 4 && getLE32(data) == 0 && (n == 16 || n == 40 || n == 44 || n == 52 || n == 80);
}

::Media::Codecs::SdpAudioFormat formatOf(int32_t pt)
{
    switch (pt) {
    case 8: return {"PCMA", 8000, 1, {}};
    case 9: return {"G722", 8000, 1, {}};
    case 120: return {"opus", 48000, 2, {}};
    default: return {"PCMU", 8000, 1, {}};
    }
}

// 0..15 from the loudness of the samples (15 loud): 4 dB a step of their RMS, from -60 dBFS and
// below (0) to full scale, so that a voice the client's noise suppression left quiet still ranks
// above silence.
int32_t levelOf(const std::vector<int16_t>& pcm)
{
    if (pcm.empty()) return 0;
    double squares = 0;
    for (int16_t s : pcm) squares += double(s) * double(s);
    const double rms = std::sqrt(squares / static_cast<double>(pcm.size()));
    if (rms < 1.0) return 0;
    const double dbfs = 20.0 * std::log10(rms / 32768.0);
    return std::clamp(static_cast<int32_t>(std::lround((dbfs + 60.0) / 4.0)), 0, 15);
}

// resends: the line relays a sender's retransmissions (video), which go out as first protected.
std::unique_ptr<qv::MediaEncryption> encryptionOf(const ConferenceBridge::Keys& keys, bool resends)
{
    if (keys.suite == qv::CS_NONE) return nullptr;
    return std::make_unique<qv::MediaEncryption>(qv::CryptoList{{1, keys.suite, keys.bridgeKey}},
                                                 qv::CryptoList{{1, keys.suite, keys.clientKey}}, resends);
}

} // namespace

struct ConferenceBridge::Flow {
    explicit Flow(boost::asio::io_context& io) : socket(io) {}
    udp::socket socket;
    udp::endpoint sender, peer;
    bool peerKnown = false;
    uint8_t buffer[2048];
    uint32_t recv = 0, recvFail = 0, sent = 0, sentFail = 0, pings = 0;
    uint32_t pingReplies = 0; // of sent: answers to pings, not media
};

struct ConferenceBridge::VideoLine {
    explicit VideoLine(boost::asio::io_context& io) : rtp(io), rtcp(io) {}
    std::unique_ptr<qv::MediaEncryption> srtp;
    int32_t payloadType = 0;
    uint32_t oversize = 0;
    Flow rtp, rtcp;
    // The gateway connection of the video line, and whether its last media came that way (then
    // what the line sends goes there too, until a datagram arrives on its port again).
    GatewayReply gateway;
    bool viaGateway = false;
    // The receive configuration its client announced (VEXA subtype 1): the slots it shows, the
    // session locked to each and the picture quality (flow code) asked for it.
    bool configured = false;
    uint32_t slots = 0;
    std::map<uint32_t, uint32_t> locks; // slot -> session id (entries with a lock)
    std::map<uint32_t, uint32_t> codes; // slot -> flow code asked (0: any)
    std::set<uint32_t> open;            // slots it shows (an SSRC named)

    // The flow code a slot asks for: 3 720p, 9 360p, 12 180p (also when it names none).
    uint32_t flowOf(uint32_t slot) const
    {
        const auto code = codes.find(slot);
        return code != codes.end() && code->second ? code->second : 12;
    }
    std::vector<uint8_t> flowsAsked;    // the entries of the last flow request sent it (VEXA subtype 2)
    OutboundStreams out;                // the streams sent it, one sender an SSRC
};

struct ConferenceBridge::Participant {
    Participant(boost::asio::io_context& io) : rtp(io), rtcp(io) {}
    std::string room;
    uint32_t sid = 0, mediaKey = 0;
    uint32_t speakerId = 0; // the upper 28 bits of its CSRC
    int32_t payloadType = 0;
    std::unique_ptr<qv::MediaEncryption> srtp;
    Flow rtp, rtcp;
    GatewayReply gateway;
    bool mediaViaGateway = false; // where its last media came from, so where its media goes
    std::unique_ptr<VideoLine> video;
    std::unique_ptr<::Media::Codecs::AudioDecoder> decoder;
    std::unique_ptr<::Media::Codecs::AudioEncoder> encoder;
    std::vector<int16_t> pending; // decoded and not mixed yet, oldest first
    int32_t level = 0;
    std::deque<int32_t> recentLevels; // of its last packets (2 s), the newest last
    uint16_t seq = 1;
    uint32_t timestamp = 0;
    uint32_t ssrc = 0;
    OutboundStreams audioOut; // the streams sent it: its mix (ssrc) and a relayed member's
    uint32_t lastEventTimestamp = 0;
    bool eventSeen = false;
    View view;
    // An announcer: its 16 kHz clip, played in a loop into the room's mix.
    std::vector<int16_t> clip;
    size_t clipAt = 0;
};

class ConferenceBridge::Impl {
public:
    Impl(ConferenceBridge& owner)
        : owner(owner), work(boost::asio::make_work_guard(io)), mixTimer(io), thread([this] { io.run(); })
    {
        armMix();
    }
    ~Impl()
    {
        io.post([this] { mixTimer.cancel(); });
        work.reset();
        io.stop();
        thread.join();
    }

    // On a fixed 20 ms schedule: a timer set from the end of each mix would fall behind the
    // senders' clocks and their queues would grow.
    void armMix(bool first = true)
    {
        if (first)
            mixTimer.expires_after(std::chrono::milliseconds(kMixMs));
        else
            mixTimer.expires_at(mixTimer.expiry() + std::chrono::milliseconds(kMixMs));
        mixTimer.async_wait([this](const boost::system::error_code& ec) {
            if (ec) return;
            mix();
            armMix(false);
        });
    }

    // Where a packet came from: a UDP address, or else the gateway connection it arrived on.
    // A flow moves to a new source only once a packet from it authenticated (SRTP or SRTCP that
    // decrypts and is no replay), so a stranger's datagrams never divert a participant's media; a
    // ping naming the participant's session and media key only sets a path of its kind (address,
    // gateway connection) not known yet and never moves the media.
    struct Source {
        const udp::endpoint* address = nullptr;
        GatewayReply* gateway = nullptr;
        bool viaGateway() const noexcept { return address == nullptr; }
    };

    // media: the participant's media follows the source (pings only set the flow's address).
    static void latch(Participant& p, Flow& f, Source& from, bool media)
    {
        if (!from.viaGateway()) {
            f.peer = *from.address;
            f.peerKnown = true;
        } else if (from.gateway && *from.gateway) {
            p.gateway = std::move(*from.gateway);
        }
        if (media) p.mediaViaGateway = from.viaGateway();
    }

    static void latch(VideoLine& line, Flow& f, Source& from)
    {
        if (!from.viaGateway()) {
            f.peer = *from.address;
            f.peerKnown = true;
        } else if (from.gateway && *from.gateway) {
            line.gateway = std::move(*from.gateway);
        }
        line.viaGateway = from.viaGateway();
    }

    // A ping's path: the address or gateway connection it came by, where the flow has none of
    // that kind yet (the path the media take is left as it is).
    static void pingPath(Participant& p, Flow& f, Source& from)
    {
        if (!from.viaGateway()) {
            if (!f.peerKnown) latch(p, f, from, false);
        } else if (!p.gateway) {
            latch(p, f, from, false);
        }
    }

    // A line that has no path yet takes the ping's way too.
    static void pingPath(VideoLine& line, Flow& f, Source& from)
    {
        const bool hadPath = f.peerKnown || line.gateway;
        const bool via = line.viaGateway;
        if (from.viaGateway() ? !line.gateway : !f.peerKnown) latch(line, f, from);
        if (hadPath) line.viaGateway = via;
    }

    static Flow* flowOf(Participant& p, bool video, bool rtcp)
    {
        if (!video) return rtcp ? &p.rtcp : &p.rtp;
        if (!p.video) return nullptr;
        return rtcp ? &p.video->rtcp : &p.video->rtp;
    }

    // line: the video line the flow belongs to (nullptr: audio), so a replaced line's reads end.
    void receive(Participant* p, bool video, bool rtcp)
    {
        Flow& f = *flowOf(*p, video, rtcp);
        uint32_t sid = p->sid;
        const VideoLine* line = video ? p->video.get() : nullptr;
        f.socket.async_receive_from(boost::asio::buffer(f.buffer, sizeof(f.buffer)), f.sender,
                                    [this, sid, video, rtcp, line](const boost::system::error_code& ec, size_t n) {
                                        if (ec == boost::asio::error::operation_aborted) return;
                                        std::lock_guard<std::mutex> guard(lock);
                                        auto it = participants.find(sid);
                                        if (it == participants.end()) return;
                                        Participant& p = *it->second;
                                        if (video && p.video.get() != line) return;
                                        Flow& f = *flowOf(p, video, rtcp);
                                        if (!ec && !blockUdp) {
                                            Source from{&f.sender, nullptr};
                                            if (video)
                                                onVideoPacket(p, rtcp, f.buffer, n, from);
                                            else
                                                onPacket(p, rtcp, f.buffer, n, from);
                                        }
                                        receive(&p, video, rtcp);
                                    });
    }

    // Sends from the participant's own port, or through its gateway connection.
    void sendTo(Participant& p, bool rtcp, const uint8_t* data, size_t n, bool viaGateway)
    {
        Flow& f = rtcp ? p.rtcp : p.rtp;
        if (!viaGateway) {
            sendUdp(f, data, n);
            return;
        }
        if (!p.gateway) {
            ++f.sentFail;
            return;
        }
        p.gateway(rtcp, data, n);
        ++f.sent;
    }

    static void sendUdp(Flow& f, const uint8_t* data, size_t n)
    {
        if (!f.peerKnown) {
            ++f.sentFail;
            return;
        }
        boost::system::error_code ec;
        f.socket.send_to(boost::asio::buffer(data, n), f.peer, 0, ec);
        if (ec)
            ++f.sentFail;
        else
            ++f.sent;
    }

    void sendMedia(Participant& p, bool rtcp, const uint8_t* data, size_t n)
    {
        sendTo(p, rtcp, data, n, p.mediaViaGateway && p.gateway);
    }

    // Answered on the path it came by.
    void answerPing(Participant& p, bool rtcp, const uint8_t* data, size_t n, Source& from)
    {
        Flow& f = rtcp ? p.rtcp : p.rtp;
        answerPing(
            p, f, rtcp, data, n, from, [&] { pingPath(p, f, from); },
            [&](const uint8_t* reply, size_t size) { sendTo(p, rtcp, reply, size, from.viaGateway()); });
    }

    // accepted: the ping names the participant (its source is then taken). A UDP source whose
    // pings keep naming a wrong session or media key is shut out (pingStrikes), the right key's
    // pings included: the key travels in the clear, but it is not to be guessed either. A gateway
    // connection proved the key at its upgrade.
    template <typename Accepted, typename Send>
    void answerPing(Participant& p, Flow& f, bool rtcp, const uint8_t* data, size_t n, const Source& from,
                    Accepted accepted, Send send)
    {
        const std::string source = from.address ? from.address->address().to_string() : std::string();
        const uint64_t now = clock();
        if (!source.empty() && pingStrikes.shutOut(source, now)) {
            ++p.view.refusedPings;
            ++p.view.shutOutPings;
            return;
        }
        if (getLE32(data + 4) != p.sid || getLE32(data + 8) != p.mediaKey) {
            ++p.view.refusedPings;
            if (!source.empty()) pingStrikes.refused(source, now);
            return;
        }
        accepted();
        ++f.pings;
        ++(rtcp ? p.view.rtcpPings : p.view.rtpPings);
        ++f.recv;
        if (!answerPings) return;
        uint8_t reply[52] = {};
        putLE32(reply + 4, p.sid);
        putLE32(reply + 8, p.mediaKey);
        putLE32(reply + 16, n >= 20 ? getLE32(data + 16) : 0);
        putLE32(reply + 20, n >= 24 ? getLE32(data + 20) : 0);
        putLE32(reply + 24, f.recv);
        putLE32(reply + 28, f.sentFail);
        putLE32(reply + 32, f.sent + 1);
        putLE32(reply + 36, f.recvFail);
        putLE32(reply + 40, 0);
        p.view.lastPingReply.assign(reply, reply + sizeof(reply));
        const uint32_t before = f.sent;
        send(reply, sizeof(reply));
        f.pingReplies += f.sent - before;
    }

    // Into clear (kWork bytes): decrypted, or copied when the media is plain; false (counted) when
    // it fails or does not fit.
    static bool unprotect(qv::MediaEncryption* srtp, Flow& f, bool rtcp, const uint8_t* data, size_t n, uint8_t* clear,
                          uint32_t& size, uint32_t& oversize)
    {
        if (srtp) {
            if (srtp->decrypt(data, static_cast<uint32_t>(n), clear, kWork, size, rtcp)) return true;
            ++f.recvFail;
            oversize = srtp->oversizeDrops();
            return false;
        }
        if (n > kWork) {
            ++f.recvFail;
            ++oversize;
            return false;
        }
        std::copy(data, data + n, clear);
        size = static_cast<uint32_t>(n);
        return true;
    }

    // Video is relayed, never decoded. RTP goes to every other video participant of the room; RTCP
    // compounds likewise, whole. A receiver that announced its configuration (VEXA subtype 1)
    // gets, as a conference server sends them, only the senders it shows, one layer each (the
    // flow asked for the slot, else the lowest): the SSRC rewritten to its slot and its prefix
    // (bits 8-15 of its session id), the sender's conference session id as the one CSRC. A slot
    // carries the session locked to it, a main slot without a lock the room's active speaker; the
    // others take the open slots no lock holds, in the room's join order.
    // Its picture-loss requests and NACKs for such a slot go back to the sender's layer. A
    // configured participant is asked for the flows its receivers take (VEXA subtype 2, askFlows).
    void onVideoPacket(Participant& p, bool rtcp, const uint8_t* data, size_t n, Source from)
    {
        owner.m_handled.fetch_add(1, std::memory_order_relaxed);
        VideoLine& v = *p.video;
        Flow& f = rtcp ? v.rtcp : v.rtp;
        if (isPing(data, n)) {
            // Pings too set the path: a receiving-only line learns it from them.
            answerPing(
                p, f, rtcp, data, n, from, [&] { pingPath(v, f, from); },
                [&](const uint8_t* reply, size_t size) { sendOnLine(v, rtcp, reply, size, from.viaGateway()); });
            return;
        }
        ++f.recv;
        uint8_t clear[kWork];
        uint32_t size = 0;
        if (!unprotect(v.srtp.get(), f, rtcp, data, n, clear, size, v.oversize)) return;
        latch(v, f, from);
        if (size < (rtcp ? 8u : 12u) || (clear[0] >> 6) != 2) {
            ++f.recvFail;
            return;
        }
        if (rtcp) {
            readVideoRtcp(p, clear, size);
            askFlows(p.room);
        }
        for (uint32_t other : rooms[p.room]) {
            if (other == p.sid) continue;
            Participant& to = *participants[other];
            if (!to.video) continue;
            uint8_t packet[kWork];
            uint32_t length = size;
            bool slotted = false;
            if (!rtcp && to.video->configured) {
                length = rewriteForReceiver(p, to, clear, size, packet, slotted);
                if (length == 0) continue;
            } else {
                std::copy(clear, clear + size, packet);
            }
            if (!rtcp) {
                // A slot's SSRC is the bridge's own and goes on when its sender changes.
                const auto seq = to.video->out.sequenceFor(getBE32(packet + 8), {p.sid, getBE32(clear + 8)},
                                                           getBE16(clear + 2), slotted);
                if (!seq) continue;
                putBE16(packet + 2, *seq);
            }
            if (!rtcp && static_cast<int32_t>(packet[1] & 0x7F) == v.payloadType)
                packet[1] = static_cast<uint8_t>((packet[1] & 0x80) | (to.video->payloadType & 0x7F));
            sendVideo(to, rtcp, packet, length);
        }
    }

    void sendVideo(Participant& to, bool rtcp, const uint8_t* packet, uint32_t size)
    {
        Flow& out = rtcp ? to.video->rtcp : to.video->rtp;
        uint8_t wire[kWork];
        uint32_t wireSize = size;
        const uint8_t* send = packet;
        if (to.video->srtp) {
            if (!to.video->srtp->encrypt(packet, size, wire, kWork, wireSize, rtcp)) {
                ++out.sentFail;
                return;
            }
            send = wire;
        }
        sendOnLine(*to.video, rtcp, send, wireSize, to.video->viaGateway);
    }

    // From the video line's own port, or through its gateway connection.
    static void sendOnLine(VideoLine& line, bool rtcp, const uint8_t* data, size_t n, bool viaGateway)
    {
        Flow& f = rtcp ? line.rtcp : line.rtp;
        if (!viaGateway) {
            sendUdp(f, data, n);
        } else if (line.gateway) {
            line.gateway(rtcp, data, n);
            ++f.sent;
        } else {
            ++f.sentFail;
        }
    }

    // How much a run of levels varies: their sum less the smallest times their count. A steady
    // tone scores nothing, a voice a lot (the clients rank their speakers so).
    static int64_t variation(const std::deque<int32_t>& levels)
    {
        if (levels.empty()) return 0;
        int64_t sum = 0;
        for (int32_t l : levels) sum += l;
        return sum - int64_t(*std::min_element(levels.begin(), levels.end())) * int64_t(levels.size());
    }

    // p's level of its latest packet into its window; p becomes the room's active speaker when its
    // level varied more over the window than the active speaker's did.
    void noteSpeaker(Participant& p)
    {
        p.recentLevels.push_back(p.level);
        if (p.recentLevels.size() > kSpeakerPackets) p.recentLevels.pop_front();
        auto& order = speakers[p.room];
        if (!order.empty() && order.front() == p.sid) return;
        const int64_t mine = variation(p.recentLevels);
        if (mine <= 0) return;
        if (!order.empty()) {
            auto current = participants.find(order.front());
            if (current != participants.end() && variation(current->second->recentLevels) >= mine) return;
        }
        order.erase(std::remove(order.begin(), order.end(), p.sid), order.end());
        order.insert(order.begin(), p.sid);
    }

    // A muted or held member no longer speaks: its queued audio goes, and its speaker window
    // starts again when it is heard again. Lock held.
    void silence(Participant& p)
    {
        p.pending.clear();
        p.recentLevels.clear();
        auto& spoke = speakers[p.room];
        spoke.erase(std::remove(spoke.begin(), spoke.end(), p.sid), spoke.end());
    }

    // The sender of receiver to's main slot when to leaves it to the bridge (open, no lock), as a
    // conference server puts it there: the room's latest active speaker with video other than to
    // (muted members are no longer speakers), else the first member in join order with video that
    // is neither muted, held nor locked to another of to's slots; 0 when there is none.
    uint32_t mainSlotSpeaker(Participant& to)
    {
        const VideoLine& line = *to.video;
        if (line.slots == 0 || line.locks.count(0) || !line.open.count(0)) return 0;
        auto shown = [&](uint32_t sid) {
            auto it = participants.find(sid);
            return sid != to.sid && it != participants.end() && it->second->room == to.room && it->second->video &&
                   !it->second->view.muted && !it->second->view.held;
        };
        for (uint32_t sid : speakers[to.room])
            if (shown(sid)) return sid;
        for (uint32_t sid : rooms[to.room]) {
            bool locked = false;
            for (const auto& [slot, id] : line.locks) locked = locked || participants[sid]->speakerId == id;
            if (shown(sid) && !locked) return sid;
        }
        return 0;
    }

    // Receiver to's slots and their senders (by sid): the ones locked to a slot by the id the
    // receiver knows them by (their conference session id), the main slot when it holds no lock
    // the active speaker (mainSlotSpeaker, even when locked to another slot: the receiver then
    // moves it), then the other video participants of the room in join order in the open slots no
    // lock holds.
    std::map<uint32_t, uint32_t> slotsOf(Participant& to)
    {
        VideoLine& line = *to.video;
        std::map<uint32_t, uint32_t> slots;
        std::vector<uint32_t> placed;
        if (const uint32_t speaker = mainSlotSpeaker(to)) {
            slots[0] = speaker;
            placed.push_back(speaker);
        }
        for (const auto& [slot, id] : line.locks) {
            if (slot >= line.slots) continue;
            slots[slot] = 0;
            for (uint32_t sid : rooms[to.room])
                if (sid != to.sid && participants[sid]->video && participants[sid]->speakerId == id) {
                    slots[slot] = sid;
                    placed.push_back(sid);
                }
        }
        uint32_t next = 0;
        auto taken = [&](uint32_t slot) { return slots.count(slot) || !line.open.count(slot); };
        for (uint32_t sid : rooms[to.room]) {
            if (sid == to.sid || !participants[sid]->video) continue;
            if (std::find(placed.begin(), placed.end(), sid) != placed.end()) continue;
            while (next < line.slots && taken(next)) ++next;
            if (next >= line.slots) break;
            slots[next++] = sid;
        }
        return slots;
    }

    int32_t slotFor(Participant& to, uint32_t sender)
    {
        for (const auto& [slot, sid] : slotsOf(to))
            if (sid != 0 && sid == sender) return int32_t(slot);
        return -1;
    }

    // p's layer RTP rewritten for receiver to into out; 0 when to does not get it.
    // slotted: whether the packet went into one of to's slots (else it is as it came).
    // Whether source is the CSRC (speaker id) of a member of p's room other than p.
    bool namesAnotherMember(const Participant& p, uint32_t source) const
    {
        const auto room = rooms.find(p.room);
        if (room == rooms.end()) return false;
        for (uint32_t sid : room->second) {
            const auto it = participants.find(sid);
            if (sid != p.sid && it != participants.end() && it->second->speakerId == source) return true;
        }
        return false;
    }

    uint32_t rewriteForReceiver(Participant& p, Participant& to, const uint8_t* in, uint32_t size, uint8_t* out,
                                bool& slotted)
    {
        const uint32_t cc = in[0] & 0x0F;
        const uint32_t header = 12 + 4 * cc;
        if (size < header || size - header + 16 > kWork) return 0;
        // The sender's layer SSRC, read least significant byte first: the flow code, its session id.
        const uint32_t word = getLE32(in + 8);
        if ((word & 0x0FFFFFFFu) != (p.sid & 0x0FFFFFFFu)) {
            // Not a layer of the sender's own scheme (a test sender writing slots itself): as it
            // is, unless its CSRCs name another member of the room, whose tile the receiver would
            // fill with this sender's pictures.
            for (uint32_t i = 0; i < cc; ++i)
                if (namesAnotherMember(p, getBE32(in + 12 + 4 * i) & 0x0FFFFFFFu)) return 0;
            std::copy(in, in + size, out);
            return size;
        }
        const int32_t slot = slotFor(to, p.sid);
        if (slot < 0) return 0;
        if ((word >> 28) != to.video->flowOf(uint32_t(slot))) return 0;
        std::copy(in, in + 8, out);
        out[0] = static_cast<uint8_t>((in[0] & 0xF0) | 1);
        out[8] = static_cast<uint8_t>(slot);
        out[9] = static_cast<uint8_t>(to.sid >> 8);
        out[10] = static_cast<uint8_t>(p.sid >> 8);
        out[11] = static_cast<uint8_t>(p.sid);
        const uint32_t owner = p.speakerId;
        out[12] = static_cast<uint8_t>(owner >> 24);
        out[13] = static_cast<uint8_t>(owner >> 16);
        out[14] = static_cast<uint8_t>(owner >> 8);
        out[15] = static_cast<uint8_t>(owner);
        std::copy(in + header, in + size, out + 16);
        slotted = true;
        return size - header + 16;
    }

    // The flows of p that its receivers take, as request entries (requested bit and flow code:
    // 0x13 720p, 0x19 360p, 0x1C 180p): the flow each configured receiver showing p asks for its
    // slot (180p when it names none); all three while no receiver is configured, 180p alone when
    // none shows p, so a sender is never asked for nothing.
    std::vector<uint8_t> flowsWanted(Participant& p)
    {
        // A room of more than two keeps every flow asked, as before: its receivers' slots move with
        // each join and speaker, and asking its senders again at each change left receivers without
        // pictures of some senders.
        if (rooms[p.room].size() > 2) return {0x13, 0x19, 0x1C};
        bool receivers = false, top = false, middle = false, small = false;
        for (uint32_t other : rooms[p.room]) {
            if (other == p.sid) continue;
            Participant& to = *participants[other];
            if (!to.video || !to.video->configured) continue;
            receivers = true;
            const int32_t slot = slotFor(to, p.sid);
            if (slot < 0) continue;
            const uint32_t wanted = to.video->flowOf(uint32_t(slot));
            (wanted == 3 ? top : wanted == 9 ? middle : small) = true;
        }
        if (!receivers) return {0x13, 0x19, 0x1C};
        std::vector<uint8_t> entries;
        if (top) entries.push_back(0x13);
        if (middle) entries.push_back(0x19);
        if (small || entries.empty()) entries.push_back(0x1C);
        return entries;
    }

    // Each configured video participant of room whose receivers now take other flows of it than it
    // was last asked for is asked for those (an APP "VEXA" packet of subtype 2), so that no layer
    // nobody receives is encoded. Runs with every video RTCP packet: configurations, slot senders
    // (the active speaker, a muted member) and members change between them.
    void askFlows(const std::string& room)
    {
        for (uint32_t sid : rooms[room]) {
            Participant& p = *participants[sid];
            if (!p.video || !p.video->configured) continue;
            std::vector<uint8_t> entries = flowsWanted(p);
            if (entries == p.video->flowsAsked) continue;
            std::vector<uint8_t> packet = {0x82, 0xcc, 0, 0, 0, 0, 0, 1, 'V', 'E', 'X', 'A', uint8_t(entries.size())};
            packet.insert(packet.end(), entries.begin(), entries.end());
            packet.resize((packet.size() + 3) / 4 * 4, 0);
            packet[3] = uint8_t(packet.size() / 4 - 1);
            sendVideo(p, true, packet.data(), uint32_t(packet.size()));
            p.video->flowsAsked = std::move(entries);
        }
    }

    // A receiver's RTCP: its configuration, and feedback for its slots sent on to their senders.
    void readVideoRtcp(Participant& p, const uint8_t* c, uint32_t size)
    {
        VideoLine& v = *p.video;
        for (uint32_t at = 0; at + 8 <= size;) {
            const uint32_t length = ((uint32_t(c[at + 2]) << 8) | c[at + 3]) * 4 + 4;
            if (at + length > size) return;
            const uint8_t type = c[at + 1], count = c[at] & 0x1F;
            if (type == 204 && count == 1 && length >= 32 && std::equal(c + at + 8, c + at + 12, "VEXA")) {
                const uint32_t slots = std::min<uint32_t>(c[at + 15], 25);
                v.slots = 0;
                v.locks.clear();
                v.codes.clear();
                v.open.clear();
                for (uint32_t k = 0; k < slots && at + 40 + 8 * k <= at + length; ++k) {
                    const uint32_t ssrc = getLE32(c + at + 32 + 8 * k), value = getLE32(c + at + 36 + 8 * k);
                    v.slots = k + 1;
                    if (!ssrc) continue;
                    v.open.insert(k);
                    if (value & 0x0FFFFFFFu) v.locks[k] = value & 0x0FFFFFFFu;
                    v.codes[k] = value >> 28;
                }
                v.configured = true;
            } else if ((type == 205 || type == 206) && count == 1 && length >= 12) {
                // Feedback about a slot stream of ours: on to the sender's layer, as the sender knows it.
                const uint32_t media = (uint32_t(c[at + 8]) << 24) | (uint32_t(c[at + 9]) << 16) |
                                       (uint32_t(c[at + 10]) << 8) | c[at + 11];
                const uint32_t slot = media >> 24;
                if (((media >> 16) & 0xFF) == ((p.sid >> 8) & 0xFF) && slot < 25) {
                    const auto slots = slotsOf(p);
                    const auto named = slots.find(slot);
                    const uint32_t sender = named == slots.end() ? 0 : named->second;
                    auto it = sender ? participants.find(sender) : participants.end();
                    if (it != participants.end() && it->second->video && length + 8 <= kWork) {
                        const uint32_t wanted = v.flowOf(slot);
                        uint8_t out[kWork] = {0x80, 201, 0, 1};
                        std::copy(c + 4, c + 8, out + 4);
                        std::copy(c + at, c + at + length, out + 8);
                        putLE32(out + 16, (wanted << 28) | (sender & 0x0FFFFFFFu));
                        // A NACK names the numbers the slot was sent: the sender's own, as it sent them.
                        if (type == 205)
                            for (uint32_t fci = 20; fci + 4 <= length + 8; fci += 4)
                                putBE16(out + fci, v.out.sourceSequence(media, getBE16(out + fci)));
                        sendVideo(*it->second, true, out, length + 8);
                    }
                }
            }
            at += length;
        }
    }

    void onPacket(Participant& p, bool rtcp, const uint8_t* data, size_t n, Source from)
    {
        owner.m_handled.fetch_add(1, std::memory_order_relaxed);
        if (isPing(data, n)) {
            answerPing(p, rtcp, data, n, from);
            return;
        }
        Flow& f = rtcp ? p.rtcp : p.rtp;
        ++f.recv;
        uint8_t clear[kWork];
        uint32_t size = 0;
        if (!unprotect(p.srtp.get(), f, rtcp, data, n, clear, size, p.view.oversize)) return;
        latch(p, f, from, true);
        if (rtcp) {
            relayRtcp(p, clear, size);
            return;
        }
        qv::MTE::RTPHeader header;
        if (!header.parse(clear, size)) {
            ++f.recvFail;
            return;
        }
        if (header.payloadType == kEventPayload) {
            onEvent(p, header);
            return;
        }
        if (!header.payload) return;
        if (p.view.held || p.view.muted) {
            ++(p.view.held ? p.view.heldPackets : p.view.mutedPackets);
            p.level = 0;
            return;
        }
        if (mediaLoss > 0) {
            auto& random = lossRandom.try_emplace(p.sid, lossSeed).first->second;
            if (std::uniform_real_distribution<double>(0.0, 1.0)(random) < mediaLoss) return;
        }
        std::vector<int16_t> pcm;
        if (p.decoder && p.decoder->Decode(header.payload, header.payloadSize, pcm)) p.level = levelOf(pcm);
        noteSpeaker(p);
        auto& room = rooms[p.room];
        if (relays(room)) {
            p.pending.clear();
            for (uint32_t other : room)
                if (other != p.sid) relay(*participants[other], p, clear[1] & 0x80, header);
            return;
        }
        p.pending.insert(p.pending.end(), pcm.begin(), pcm.end());
        const size_t limit = kMaxQueuedFrames * frameSamples(p);
        if (p.pending.size() > limit) p.pending.erase(p.pending.begin(), p.pending.end() - std::ptrdiff_t(limit));
    }

    void onEvent(Participant& p, const qv::MTE::RTPHeader& header)
    {
        ::Media::RTP::TelephoneEvent event;
        if (!header.payload || ::Media::RTP::TelephoneEvent::parse(header.payload, header.payloadSize, event) !=
                                   ::Media::RTP::ParseError::None)
            return;
        if (p.eventSeen && p.lastEventTimestamp == header.timestamp) return;
        p.eventSeen = true;
        p.lastEventTimestamp = header.timestamp;
        p.view.digits.push_back(event.event);
    }

    void protectAndSend(Participant& to, const uint8_t* packet, uint32_t size, bool rtcp = false)
    {
        uint8_t out[kWork];
        uint32_t outSize = size;
        const uint8_t* wire = packet;
        if (to.srtp) {
            if (!to.srtp->encrypt(packet, size, out, kWork, outSize, rtcp)) {
                ++(rtcp ? to.rtcp : to.rtp).sentFail;
                return;
            }
            wire = out;
        }
        sendMedia(to, rtcp, wire, outSize);
    }

    // In a room whose RTP is relayed, a member's RTCP (its receiver reports on the other's SSRC,
    // which relaying keeps) goes to the other member as it came: the sender learns the loss its
    // receiver sees. Mixed rooms keep their RTCP (the mix has SSRCs of its own).
    // Whether a compound's BYE packets name only its sender (the first packet's SSRC): a member may
    // not say goodbye for another.
    static bool byesOfItsSender(const uint8_t* clear, uint32_t size)
    {
        const uint32_t sender = getBE32(clear + 4);
        for (uint32_t at = 0; at + 4 <= size;) {
            const uint32_t length = (((uint32_t(clear[at + 2]) << 8) | clear[at + 3]) + 1) * 4;
            if (at + length > size) return false;
            if (clear[at + 1] == 203) {
                const uint32_t count = clear[at] & 0x1F;
                if (4 + 4 * count > length) return false;
                for (uint32_t i = 0; i < count; ++i)
                    if (getBE32(clear + at + 4 + 4 * i) != sender) return false;
            }
            at += length;
        }
        return true;
    }

    void relayRtcp(Participant& from, const uint8_t* clear, uint32_t size)
    {
        if (size < 8 || (clear[0] >> 6) != 2 || !byesOfItsSender(clear, size)) return;
        auto& room = rooms[from.room];
        if (!relays(room)) return;
        for (uint32_t other : room)
            if (other != from.sid) protectAndSend(*participants[other], clear, size, true);
    }

    void relay(Participant& to, Participant& from, uint8_t marker, const qv::MTE::RTPHeader& in)
    {
        qv::MTE::RTPHeader h = in;
        const auto seq = to.audioOut.sequenceFor(in.ssrc, {from.sid, in.ssrc}, in.sequenceNumber, false);
        if (!seq) return;
        h.sequenceNumber = *seq;
        h.payloadType = in.payloadType | marker;
        h.csrcs.assign(1, (from.speakerId << 4) | static_cast<uint32_t>(from.level & 0x0F));
        uint8_t packet[kWork];
        uint32_t head = h.serialize(packet, kWork).value();
        if (head + in.payloadSize > kWork) return;
        std::copy(in.payload, in.payload + in.payloadSize, packet + head);
        to.view.lastCsrcs = h.csrcs;
        protectAndSend(to, packet, head + in.payloadSize);
    }

    bool announced(const std::vector<uint32_t>& members) const
    {
        for (uint32_t sid : members) {
            auto it = participants.find(sid);
            if (it != participants.end() && !it->second->clip.empty()) return true;
        }
        return false;
    }

    // Whether the room's packets go from one member to the other as they came: two members who
    // speak one codec and no announcer. Members of different codecs are mixed, which transcodes.
    bool relays(const std::vector<uint32_t>& members) const
    {
        if (members.size() > 2 || announced(members)) return false;
        int32_t payload = -1;
        for (uint32_t sid : members) {
            auto it = participants.find(sid);
            if (it == participants.end()) continue;
            if (payload >= 0 && it->second->payloadType != payload) return false;
            payload = it->second->payloadType;
        }
        return true;
    }

    // Samples of 20 ms of a participant's decoded audio (an announcer's clip is 16 kHz).
    static size_t frameSamples(const Participant& p)
    {
        const int rate = !p.clip.empty() ? 16000 : p.decoder ? p.decoder->SampleRateHz() : 0;
        return static_cast<size_t>(rate / 1000 * kMixMs);
    }

    void mix()
    {
        std::lock_guard<std::mutex> guard(lock);
        for (auto& [name, members] : rooms) {
            if (relays(members)) continue;
            // Each sender's next 20 ms, in the order they arrived: packets that came in one tick
            // wait for the next instead of being squeezed into one frame (which raises their pitch
            // and leaves the next frame empty). Announcers speak the next 20 ms of their clip.
            std::map<uint32_t, std::vector<int16_t>> frames;
            for (uint32_t sid : members) {
                Participant& s = *participants[sid];
                const size_t n = frameSamples(s);
                if (!s.clip.empty()) {
                    std::vector<int16_t>& frame = frames[sid];
                    frame.resize(n);
                    for (int16_t& sample : frame) {
                        sample = s.clip[s.clipAt];
                        s.clipAt = (s.clipAt + 1) % s.clip.size();
                    }
                } else if (n != 0 && s.pending.size() >= n) {
                    frames[sid].assign(s.pending.begin(), s.pending.begin() + std::ptrdiff_t(n));
                    s.pending.erase(s.pending.begin(), s.pending.begin() + std::ptrdiff_t(n));
                }
            }
            for (uint32_t rid : members) {
                Participant& r = *participants[rid];
                if (!r.encoder) continue;
                size_t samples = static_cast<size_t>(r.encoder->SampleRateHz() / 1000 * kMixMs);
                std::vector<int32_t> sum(samples, 0);
                std::vector<uint32_t> csrcs;
                for (uint32_t sid : members) {
                    Participant& s = *participants[sid];
                    const auto frame = frames.find(sid);
                    if (sid == rid || frame == frames.end()) continue;
                    const std::vector<int16_t>& from = frame->second;
                    const size_t have = from.size();
                    for (size_t i = 0; i < samples; ++i) sum[i] += from[i * have / samples];
                    if (csrcs.size() < 15) csrcs.push_back((s.speakerId << 4) | static_cast<uint32_t>(s.level & 0x0F));
                }
                if (csrcs.empty()) continue;
                std::vector<int16_t> pcm(samples);
                // A frame louder than full scale is scaled down whole: clipping it would add
                // harmonics and intermodulation products, at other members' own tones among them.
                int32_t peak = 0;
                for (int32_t v : sum) peak = std::max(peak, std::abs(v));
                for (size_t i = 0; i < samples; ++i)
                    pcm[i] = static_cast<int16_t>(peak > 32767 ? int64_t(sum[i]) * 32767 / peak : sum[i]);
                std::vector<uint8_t> payload;
                r.encoder->Encode(pcm.data(), pcm.size(), payload);
                qv::MTE::RTPHeader h;
                h.payloadType = r.payloadType;
                h.sequenceNumber = r.audioOut.sequenceFor(r.ssrc, {0, r.ssrc}, r.seq++, true).value_or(0);
                h.timestamp = (r.timestamp += static_cast<uint32_t>(r.encoder->RtpTimestampRateHz() / 1000 * kMixMs));
                h.ssrc = r.ssrc;
                h.csrcs = csrcs;
                uint8_t packet[kWork];
                uint32_t head = h.serialize(packet, kWork).value();
                if (head + payload.size() > kWork) continue;
                std::copy(payload.begin(), payload.end(), packet + head);
                r.view.lastCsrcs = csrcs;
                protectAndSend(r, packet, head + static_cast<uint32_t>(payload.size()));
            }
        }
    }

    ConferenceBridge& owner;
    boost::asio::io_context io;
    boost::asio::executor_work_guard<boost::asio::io_context::executor_type> work;
    boost::asio::steady_timer mixTimer;
    mutable std::mutex lock;
    std::map<uint32_t, std::unique_ptr<Participant>> participants;
    std::map<std::string, std::vector<uint32_t>> rooms;
    // Per room, who was its active speaker, the latest first.
    std::map<std::string, std::vector<uint32_t>> speakers;
    static constexpr size_t kSpeakerPackets = 100; // 2 s of 20 ms packets
    bool answerPings = true;
    bool blockUdp = false;
    double mediaLoss = 0;
    uint32_t lossSeed = 0;
    std::map<uint32_t, std::mt19937> lossRandom; // per sender: its losses follow its own packets
    Sbc::HelloStrikes pingStrikes;               // refused pings by source address
    std::function<uint64_t()> clock = [] { return Utils::monotonicMs(); };


    std::thread thread;
};

ConferenceBridge::ConferenceBridge(std::string host) : m_host(std::move(host)), m_impl(std::make_unique<Impl>(*this))
{
    qv::MediaEncryption::initSRTP();
}

ConferenceBridge::~ConferenceBridge() = default;

uint16_t ConferenceBridge::addParticipant(const std::string& room, uint32_t sid, uint32_t mediaKey, Keys keys,
                                          int32_t payloadType, uint32_t speakerId)
{
    auto p = std::make_unique<Participant>(m_impl->io);
    const uint16_t port = bindPair(p->rtp, p->rtcp);
    p->room = room;
    p->sid = sid;
    p->mediaKey = mediaKey;
    p->speakerId = (speakerId ? speakerId : sid) & 0x0FFFFFFF;
    p->payloadType = payloadType;
    p->ssrc = 0x42000000u | (sid & 0xFFFFFF);
    // The mix's SSRC is the bridge's before any member sends under it.
    p->audioOut.sequenceFor(p->ssrc, {0, p->ssrc}, p->seq, true);
    p->srtp = encryptionOf(keys, false);
    p->decoder = ::Media::Codecs::AudioCodecFactory::MakeAudioDecoder(formatOf(payloadType));
    p->encoder = ::Media::Codecs::AudioCodecFactory::MakeAudioEncoder(formatOf(payloadType));
    p->view.known = true;
    p->view.rtpPort = port;
    std::lock_guard<std::mutex> guard(m_impl->lock);
    Participant* raw = p.get();
    m_impl->participants[sid] = std::move(p);
    m_impl->rooms[room].push_back(sid);
    m_impl->io.post([impl = m_impl.get(), raw, sid] {
        std::lock_guard<std::mutex> guard(impl->lock);
        if (!impl->participants.count(sid) || impl->participants[sid].get() != raw) return;
        impl->receive(raw, false, false);
        impl->receive(raw, false, true);
    });
    return port;
}

uint16_t ConferenceBridge::bindPair(Flow& rtp, Flow& rtcp)
{
    auto address = boost::asio::ip::make_address(m_host);
    for (int attempt = 0; attempt < 64; ++attempt) {
        boost::system::error_code ec;
        rtp.socket = udp::socket(m_impl->io);
        rtcp.socket = udp::socket(m_impl->io);
        rtp.socket.open(address.is_v6() ? udp::v6() : udp::v4());
        rtp.socket.bind(udp::endpoint(address, 0));
        uint16_t candidate = rtp.socket.local_endpoint().port();
        if (candidate == 65535) continue;
        rtcp.socket.open(address.is_v6() ? udp::v6() : udp::v4());
        rtcp.socket.bind(udp::endpoint(address, static_cast<uint16_t>(candidate + 1)), ec);
        if (!ec) return candidate;
    }
    throw std::runtime_error("no free RTP/RTCP port pair");
}

uint16_t ConferenceBridge::addVideo(uint32_t sid, Keys keys, int32_t payloadType)
{
    auto line = std::make_unique<VideoLine>(m_impl->io);
    const uint16_t port = bindPair(line->rtp, line->rtcp);
    line->srtp = encryptionOf(keys, true);
    line->payloadType = payloadType;
    std::lock_guard<std::mutex> guard(m_impl->lock);
    auto it = m_impl->participants.find(sid);
    if (it == m_impl->participants.end()) return 0;
    Participant* raw = it->second.get();
    const VideoLine* added = line.get();
    // The line replaced is closed on the bridge's thread, where its reads run.
    std::shared_ptr<VideoLine> old(std::move(raw->video));
    m_impl->io.post([old] {});
    raw->video = std::move(line);
    raw->view.videoRtpPort = port;
    m_impl->io.post([impl = m_impl.get(), raw, sid, added] {
        std::lock_guard<std::mutex> guard(impl->lock);
        auto found = impl->participants.find(sid);
        if (found == impl->participants.end() || found->second.get() != raw || raw->video.get() != added) return;
        impl->receive(raw, true, false);
        impl->receive(raw, true, true);
    });
    return port;
}

void ConferenceBridge::removeVideo(uint32_t sid)
{
    std::lock_guard<std::mutex> guard(m_impl->lock);
    auto it = m_impl->participants.find(sid);
    if (it == m_impl->participants.end() || !it->second->video) return;
    // Closed on the bridge's thread, where its reads run.
    std::shared_ptr<VideoLine> old(std::move(it->second->video));
    m_impl->io.post([old] {});
    it->second->view.videoRtpPort = 0;
    for (auto& [other, q] : m_impl->participants)
        if (q->video) q->video->out.release(sid);
}

void ConferenceBridge::removeParticipant(uint32_t sid)
{
    std::promise<void> done;
    m_impl->io.post([impl = m_impl.get(), sid, &done] {
        {
            std::lock_guard<std::mutex> guard(impl->lock);
            auto it = impl->participants.find(sid);
            if (it != impl->participants.end()) {
                auto& members = impl->rooms[it->second->room];
                members.erase(std::remove(members.begin(), members.end(), sid), members.end());
                auto& spoke = impl->speakers[it->second->room];
                spoke.erase(std::remove(spoke.begin(), spoke.end(), sid), spoke.end());
                impl->participants.erase(it);
                for (auto& [other, q] : impl->participants) {
                    q->audioOut.release(sid);
                    if (q->video) q->video->out.release(sid);
                }
            }
        }
        done.set_value();
    });
    done.get_future().wait();
}

ConferenceBridge::View ConferenceBridge::view(uint32_t sid) const
{
    std::lock_guard<std::mutex> guard(m_impl->lock);
    auto it = m_impl->participants.find(sid);
    if (it == m_impl->participants.end()) return {};
    const Participant& p = *it->second;
    View v = p.view;
    v.rtpRecv = p.rtp.recv - p.rtp.pings;
    v.rtpRecvFail = p.rtp.recvFail;
    v.rtpSent = p.rtp.sent - p.rtp.pingReplies;
    v.rtcpRecv = p.rtcp.recv - p.rtcp.pings;
    v.rtcpRecvFail = p.rtcp.recvFail;
    v.rtcpSent = p.rtcp.sent - p.rtcp.pingReplies;
    v.replayed = p.srtp ? p.srtp->replayDrops() : 0;
    if (p.video) {
        v.videoRtpRecv = p.video->rtp.recv - p.video->rtp.pings;
        v.videoRtpRecvFail = p.video->rtp.recvFail;
        v.videoRtpSent = p.video->rtp.sent - p.video->rtp.pingReplies;
        v.videoRtcpRecv = p.video->rtcp.recv - p.video->rtcp.pings;
        v.videoRtcpRecvFail = p.video->rtcp.recvFail;
        v.videoRtcpSent = p.video->rtcp.sent - p.video->rtcp.pingReplies;
    }
    return v;
}

bool ConferenceBridge::admits(uint32_t sid, uint32_t mediaKey) const
{
    std::lock_guard<std::mutex> guard(m_impl->lock);
    auto it = m_impl->participants.find(sid);
    return it != m_impl->participants.end() && it->second->clip.empty() && it->second->mediaKey == mediaKey;
}

void ConferenceBridge::onGatewayPacket(uint32_t sid, bool rtcp, const uint8_t* data, size_t size, GatewayReply reply)
{
    std::lock_guard<std::mutex> guard(m_impl->lock);
    auto it = m_impl->participants.find(sid);
    if (it == m_impl->participants.end()) return;
    ++it->second->view.gatewayPackets;
    m_impl->onPacket(*it->second, rtcp, data, size, {nullptr, &reply});
}

void ConferenceBridge::onGatewayVideoPacket(uint32_t sid, bool rtcp, const uint8_t* data, size_t size,
                                            GatewayReply reply)
{
    std::lock_guard<std::mutex> guard(m_impl->lock);
    auto it = m_impl->participants.find(sid);
    if (it == m_impl->participants.end() || !it->second->video) return;
    ++it->second->view.videoGatewayPackets;
    m_impl->onVideoPacket(*it->second, rtcp, data, size, {nullptr, &reply});
}

void ConferenceBridge::dropGateway(uint32_t sid, bool video)
{
    std::lock_guard<std::mutex> guard(m_impl->lock);
    auto it = m_impl->participants.find(sid);
    if (it == m_impl->participants.end()) return;
    if (!video)
        it->second->gateway = nullptr;
    else if (it->second->video)
        it->second->video->gateway = nullptr;
}

void ConferenceBridge::setClock(std::function<uint64_t()> clock)
{
    std::lock_guard<std::mutex> guard(m_impl->lock);
    m_impl->clock = std::move(clock);
}

uint64_t ConferenceBridge::nowMs() const
{
    std::function<uint64_t()> clock;
    {
        std::lock_guard<std::mutex> guard(m_impl->lock);
        clock = m_impl->clock;
    }
    return clock();
}

void ConferenceBridge::setAnswerPings(bool on)
{
    std::lock_guard<std::mutex> guard(m_impl->lock);
    m_impl->answerPings = on;
}

void ConferenceBridge::setBlockUdp(bool on)
{
    std::lock_guard<std::mutex> guard(m_impl->lock);
    m_impl->blockUdp = on;
}

void ConferenceBridge::setMediaLoss(double share, uint32_t seed)
{
    std::lock_guard<std::mutex> guard(m_impl->lock);
    m_impl->mediaLoss = share;
    m_impl->lossSeed = seed;
    m_impl->lossRandom.clear();
}

namespace {

// The announcement: three information tones, then silence (16 kHz).
std::vector<int16_t> announcementClip()
{
    constexpr int kRate = 16000;
    std::vector<int16_t> clip;
    for (double hz : {950.0, 1400.0, 1800.0}) {
        const int n = kRate * 330 / 1000;
        for (int i = 0; i < n; ++i) clip.push_back(int16_t(8000 * std::sin(2 * M_PI * hz * i / kRate)));
    }
    clip.resize(clip.size() + kRate, 0);
    return clip;
}

} // namespace

uint32_t ConferenceBridge::startAnnouncement(const std::string& room)
{
    std::lock_guard<std::mutex> guard(m_impl->lock);
    for (uint32_t sid : m_impl->rooms[room])
        if (!m_impl->participants[sid]->clip.empty()) return sid;
    uint32_t sid = kAnnouncerSid;
    while (m_impl->participants.count(sid)) ++sid;
    auto p = std::make_unique<Participant>(m_impl->io);
    p->room = room;
    p->sid = sid;
    p->speakerId = kAnnouncerSpeaker;
    p->clip = announcementClip();
    p->view.known = true;
    m_impl->participants[sid] = std::move(p);
    m_impl->rooms[room].push_back(sid);
    return sid;
}

void ConferenceBridge::stopAnnouncement(const std::string& room)
{
    uint32_t announcer = 0;
    {
        std::lock_guard<std::mutex> guard(m_impl->lock);
        for (uint32_t sid : m_impl->rooms[room])
            if (!m_impl->participants[sid]->clip.empty()) announcer = sid;
    }
    if (announcer) removeParticipant(announcer);
}

void ConferenceBridge::setMuted(uint32_t sid, bool muted)
{
    std::lock_guard<std::mutex> guard(m_impl->lock);
    auto it = m_impl->participants.find(sid);
    if (it == m_impl->participants.end()) return;
    it->second->view.muted = muted;
    if (muted) m_impl->silence(*it->second);
}

void ConferenceBridge::setHeld(uint32_t sid, bool held)
{
    std::lock_guard<std::mutex> guard(m_impl->lock);
    auto it = m_impl->participants.find(sid);
    if (it == m_impl->participants.end()) return;
    it->second->view.held = held;
    if (held) m_impl->silence(*it->second);
}

void ConferenceBridge::sendRaw(uint32_t sid, const std::string& bytes, bool rtcp)
{
    std::lock_guard<std::mutex> guard(m_impl->lock);
    auto it = m_impl->participants.find(sid);
    if (it == m_impl->participants.end()) return;
    m_impl->sendTo(*it->second, rtcp, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), false);
}

void ConferenceBridge::sendRawVideo(uint32_t sid, const std::string& bytes, bool rtcp)
{
    std::lock_guard<std::mutex> guard(m_impl->lock);
    auto it = m_impl->participants.find(sid);
    if (it == m_impl->participants.end() || !it->second->video) return;
    VideoLine& line = *it->second->video;
    Impl::sendOnLine(line, rtcp, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), line.viaGateway);
}

} // namespace DevService::Media
