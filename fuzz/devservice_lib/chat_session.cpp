// Client packets into devservice's chat server as a logged-in client sends them: the service runs
// in-process on a loopback port with its demo users, one TLS session logs in as alice, and each
// input is cut into a run of packets that go out on it, followed by a Ping whose answer marks that
// the server has read them all. Any packet type the server routes (and Ping and Bye) may come,
// with any flags word (so requests on persona channels too) and any body; the server may refuse
// or drop, but must not crash, hang or read outside a packet. A dropped session logs in again.
// Input: records of [type selector][flags byte][channel byte][body length, 15 bits LE][body].
// A selector that is a routed type (or Ping) sends that type; 255 a Bye; others pick one by index.
// A body shorter than its type's minimum is padded with zeros unless the length's top bit is set.
#include "ChatIntegration/ChatTestSupport.h"
#include "FuzzLog.h"
#include "UCP/PKT/Bye.h"
#include "UCP/PKT/Ping.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace ChatTest;

// The packet types the server reads, found once from its route table.
const std::vector<uint32_t>& routedTypes()
{
    static const std::vector<uint32_t> types = [] {
        std::vector<uint32_t> t;
        for (uint32_t type = 0; type < 4096; ++type)
            if (Module::routeOf(type)) t.push_back(type);
        t.push_back(UCP::PKT::Ping::kType);
        return t;
    }();
    return types;
}

// The body length below which the server drops the session.
size_t minimumBody(uint32_t type)
{
    const uint32_t min = type == UCP::PKT::Ping::kType  ? UCP::PKT::Ping::kMinLength
                         : type == UCP::PKT::Bye::kType ? UCP::PKT::Bye::kMinLength
                         : Module::routeOf(type)        ? Module::routeOf(type)->minLength
                                                        : 0;
    return min > 16 ? min - 16 : 0;
}

struct Harness {
    TempDir dir;
    Service service{dir.path};
    std::unique_ptr<ChatClient> client;
    SSL_SESSION* resume = nullptr; // the latest session's ticket: the next login resumes with it

    // A logged-in session, made again when the last one ended, resuming the last one's TLS
    // session. The client's blocking connect and handshake may be interrupted by libFuzzer's timer
    // signal: a few tries before it counts.
    ChatClient& session()
    {
        for (int tries = 0; !client || client->ended || client->timedOut; ++tries) {
            try {
                client = std::make_unique<ChatClient>(service.server, resume);
                if (client->login("/chat", "alice", service.token("alice")).empty()) client.reset();
                // The server's ticket came with the login's answers.
                if (client && client->ticket) {
                    if (resume) SSL_SESSION_free(resume);
                    resume = std::exchange(client->ticket, nullptr);
                }
            } catch (const boost::system::system_error&) {
                client.reset();
            }
            if (!client && tries == 4) std::abort(); // the service no longer takes a clean login
        }
        return *client;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::logToNull();
    static Harness* harness = new Harness; // lives to the process's end
    ChatClient& c = harness->session();
    const std::vector<uint32_t>& types = routedTypes();
    std::string run;
    uint32_t rid = 100;
    for (size_t at = 0; at + 5 <= size;) {
        const uint8_t selector = data[at];
        const uint32_t flagsWord = uint32_t(data[at + 1]) | uint32_t(data[at + 2]) << 24;
        const size_t lengthField = size_t(data[at + 3]) | size_t(data[at + 4] & 0x7F) << 8;
        const bool keepShort = data[at + 4] & 0x80;
        const size_t length = std::min<size_t>(size - at - 5, lengthField);
        std::string body(reinterpret_cast<const char*>(data + at + 5), length);
        at += 5 + length;
        // A routed type as itself, 255 a Bye that ends the session, anything else a routed type by index.
        const uint32_t type = Module::routeOf(selector) || selector == UCP::PKT::Ping::kType ? selector
                              : selector == 255                                          ? UCP::PKT::Bye::kType
                                                                                        : types[selector % types.size()];
        // A body below its type's minimum ends the session: only where the record asks for it, so
        // that most inputs keep their session (a new one is a TLS handshake and a login).
        if (!keepShort) body.resize(std::max<size_t>(body.size(), minimumBody(type)), '\0');
        run += Module::rawPacket(type, flagsWord, selector & 1 ? ++rid : 0, body);
        if (type == UCP::PKT::Bye::kType) break;
    }
    if (run.empty()) return 0;
    try {
        c.write(run + pingPacket(UCP::PKT::Ping::AnswerRequested));
    } catch (const boost::system::system_error&) {
        c.ended = true; // the server had already dropped the session
        return 0;
    }
    // Everything the server answers comes before the Ping's answer, or the session ends.
    while (auto p = c.next(std::chrono::seconds(10)))
        if (typeOf(*p) == UCP::PKT::Ping::kType && (get32(*p, 24) & UCP::PKT::Ping::Answer)) return 0;
    if (c.timedOut) std::abort(); // the server stopped reading or answering: a hang
    return 0;
}
