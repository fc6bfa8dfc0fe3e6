// What devservice's session border controller reads from its clients, in order on their links:
// each input is a conversation of two clients dialling one room. Each client's link opens with
// "ws2sip.new" and a hello the harness writes; then come the clients' records: raw messages,
// frames the harness numbers around fuzzed bodies, invites (the offer's text), RT text, responses,
// acknowledgements of what the server sent, a frame's id again, and a link's end with the session
// resumed (or taken over with "&mode=replace") on a new one. The links are in-process, driven
// through the server's own link handlers; the host runs no I/O thread, so everything runs here. At
// the end both links go and the sessions expire. Everything the server writes must be an
// acknowledgement, a frame its own reader reads, or one of the notices outside the frames.
// Input: an options byte (bit 0: the direct-path orchestration on; bit 1: the server whose answers
// place the callers' media in a conference bridge), then records of
// [kind][length, 2 bytes LE][payload]: the kind's bit 3 picks the client, its low 3 bits the record
// (0 raw, 1 frame, 2 invite, 3 RT message, 4 ack, 5 the last id again, 6 link ends and resumes,
// 7 response with the payload as its status); in RT text "@0" and "@1" stand for the two clients'
// session ids.
#include "DevService/Media/ConferenceBridge.h"
#include "DevService/Sbc/Link.h"
#include "DevService/Sbc/Server.h"
#include "DevService/Sbc/Xfl.h"
#include "DevService/Server.h"
#include "FuzzLog.h"
#include "TestSupport/TempDir.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace Sbc = DevService::Sbc;
namespace Xfl = DevService::Sbc::Xfl;

uint64_t g_now = 1000000;

// A link whose client is this harness: what the server sends is kept; a close ends it once the
// message being read is done, a drop at once (as the WebSocket link does).
class InProcessLink : public Sbc::Link {
public:
    explicit InProcessLink(Handlers h) : m_h(std::move(h)) {}

    void start() override
    {
        const Upgrade up = m_h.onUpgrade(*this, target);
        if (up.status != 101) return end();
        m_open = true;
    }
    void send(std::string message) override
    {
        if (!m_ended) sent.push_back(std::move(message));
    }
    void close() override { m_closing = true; }
    void drop() override { end(); }
    bool open() const override { return m_open; }

    void deliver(const std::string& message)
    {
        if (m_open && m_h.onMessage) m_h.onMessage(*this, message);
        if (m_closing) end();
    }
    void end()
    {
        m_open = false;
        endOnce(m_h);
    }
    bool ended() const { return m_ended; }

    std::vector<std::string> sent;

private:
    Handlers m_h;
    bool m_open = false, m_closing = false;
};

struct Harness {
    TestSupport::TempDir dir{"tk-fuzz-sbc"};
    DevService::Server host{{dir.path}};
    DevService::Media::ConferenceBridge bridge;
    std::unique_ptr<Sbc::Server> plain, bridged;

    Harness()
    {
        Sbc::Settings s;
        s.checkToken = false;
        s.gatewayUrl = "ws://127.0.0.1:1/";
        s.stunAddress = "127.0.0.1:3478";
        s.clock = [] { return g_now; };
        s.dataNet.address = "127.0.0.1";
        s.dataNet.port = 1;
        s.dataNet.fingerprint = "00";
        s.dataNet.commonName = "localhost";
        plain = std::make_unique<Sbc::Server>(host, s);
        s.bridge = &bridge;
        bridged = std::make_unique<Sbc::Server>(host, s);
    }
};

// One client of the conversation.
struct Client {
    std::string number, name;
    Sbc::Server* sbc = nullptr;
    std::shared_ptr<InProcessLink> link;
    size_t read = 0; // of link->sent
    uint32_t sid = 0, key = 0;
    uint32_t nextId = 0;  // the last frame id this client sent
    uint32_t received = 0; // the highest frame id the server sent it

    void checkSent()
    {
        for (; link && read < link->sent.size(); ++read) {
            const std::string& m = link->sent[read];
            if (Xfl::parseAck(m)) continue;
            if (m.rfind("<replaced", 0) == 0 || m.rfind("<redirect", 0) == 0) continue;
            auto f = Xfl::parseFrame(m);
            if (!f) std::abort(); // the server wrote what it cannot read itself
            received = std::max(received, f->id);
            for (const Xfl::Element& e : f->elements) {
                if (e.name != "welcome") continue;
                sid = static_cast<uint32_t>(std::strtoul(e.attr("sid").c_str(), nullptr, 10));
                key = static_cast<uint32_t>(std::strtoul(e.attr("key").c_str(), nullptr, 10));
            }
        }
    }
    void send(const std::string& message)
    {
        if (!link || link->ended()) return;
        link->deliver(message);
        checkSent();
    }
    void sendFrame(const std::string& body) { send(Xfl::frame(++nextId, received, body)); }
    // A new link: the session resumed when it has one (taken over with replace), else a new one
    // with its hello. The caller ends the link it replaces.
    void open(bool replace)
    {
        const bool resume = sid && key;
        auto l = std::make_shared<InProcessLink>(sbc->linkHandlers());
        l->target = resume ? "/ws2sip." + std::to_string(sid) + "?key=" + std::to_string(key) +
                                 (replace ? "&mode=replace" : "")
                           : "/ws2sip.new";
        if (!resume || replace) nextId = 0;
        if (!resume) received = 0;
        link = l;
        read = 0;
        sbc->adopt(l);
        if (l->ended()) { // refused: the next link starts a session
            sid = key = 0;
            return;
        }
        checkSent();
        if (!resume)
            sendFrame(Xfl::element("hello", {{"userNumber", number},
                                             {"userToken", "token"},
                                             {"toNumber", "500"},
                                             {"userName", name}}));
    }
    void endLink()
    {
        if (link) link->end();
    }
};

// text with "@0" and "@1" as the clients' session ids.
std::string withIds(std::string text, const std::array<Client, 2>& clients)
{
    for (size_t i = 0; i < clients.size(); ++i) {
        const std::string mark = "@" + std::to_string(i), id = std::to_string(clients[i].sid);
        for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + id.size()))
            text.replace(at, mark.size(), id);
    }
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::logToNull();
    static Harness* harness = [] {
        // The expiry lines on standard error would drown the fuzzer's own.
        static std::ofstream null("/dev/null");
        std::cerr.rdbuf(null.rdbuf());
        return new Harness; // lives to the process's end
    }();
    if (size < 1) return 0;
    Sbc::Server& sbc = data[0] & 2 ? *harness->bridged : *harness->plain;
    sbc.enableP2P(data[0] & 1);
    std::array<Client, 2> clients{Client{"100", "Ann", &sbc}, Client{"101", "Bob", &sbc}};
    for (Client& c : clients) c.open(false);
    for (size_t at = 1; at + 3 <= size;) {
        const uint8_t kind = data[at];
        const size_t length = std::min<size_t>(size - at - 3, size_t(data[at + 1]) | size_t(data[at + 2]) << 8);
        const std::string payload(reinterpret_cast<const char*>(data + at + 3), length);
        at += 3 + length;
        Client& c = clients[(kind >> 3) & 1];
        if (!c.link || c.link->ended()) c.open(false);
        switch (kind & 7) {
        case 0: c.send(payload); break;
        case 1: c.sendFrame(payload); break;
        case 2: c.sendFrame(Xfl::element("invite", {}, payload)); break;
        case 3: c.sendFrame(Xfl::element("message", {}, withIds(payload, clients))); break;
        case 4: c.send(Xfl::ack(c.received)); break;
        case 5: c.send(Xfl::frame(c.nextId, c.received, payload)); break;
        case 6: {
            const bool replace = !payload.empty() && (payload[0] & 1);
            auto old = c.link;
            if (!replace) c.endLink();
            c.open(replace);
            if (old) old->end();
            break;
        }
        default: c.sendFrame(Xfl::element("response", {{"status", payload}})); break;
        }
    }
    for (Client& c : clients) c.endLink();
    // Both sessions expire without a link; the server's posted steps run.
    g_now += 120000;
    sbc.expireDetached();
    harness->host.io().poll();
    harness->host.io().restart();
    return 0;
}
