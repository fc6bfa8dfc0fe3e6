// Arbitrary packet bodies through every session packet processor, and through the answer
// readers of the history requests. The first input byte picks the packet type, the next four are
// the header's flags word; the rest is the body (fixed part and entries). The packet is built by
// its type's factory as the framing layer builds it. Exceptions are the expected refusals.
#include "FuzzLog.h"
#include "ASIO/EventLoop.h"
#include "Exception.h"
#include "TestSupport/NullClientListener.h"
#include "UCP/BaseProtocol.h"
#include "UCP/PKT/HistoryRequest.h"
#include "UCP/PKT/KVCursor.h"
#include "ZAZ/ChatManagerImpl.h"
#include "ZAZ/ClientImpl.h"
#include "ZAZ/ClientListener.h"
#include "ZAZ/HistoryRequest.h"
#include "ZAZ/PacketProcessors.h"
#include "ZAZ/RosterContactInfo.h"

#include <cstdint>
#include <cstring>

namespace {

volatile uint64_t g_sink;

// Feeds what it is handed into the sink so the reads are not optimised away.
class SinkListener : public TestSupport::NullClientListener {
public:
    void zazUserData(uint32_t, uint64_t, const uint8_t* b, uint32_t n) override { g_sink = g_sink + (n ? b[n - 1] : 0); }
    bool zazRosterGroup(uint32_t, uint64_t group, UCP::PKT::KVCursor& c) override
    {
        if (group & 1) return false;
        while (c.hasEntry() && c.entryType() != 0) c.next();
        return true;
    }
    void zazUserInfo(uint32_t, uint64_t, UCP::PKT::KVCursor& c) override
    {
        for (; c.hasEntry(); c.next()) g_sink = g_sink + c.key();
    }
    void zazRecentChatsProgress(uint32_t, uint32_t, ZAZ::ProgressStatus* r, uint32_t) override
    {
        g_sink = g_sink + r->objectId.first;
    }
};

// A fresh session per input, so that a finding reproduces from its file alone.
struct Session {
    Session() : loop(false)
    {
        client = makeRef<ZAZ::ClientImpl>(loop, new SinkListener(), std::string("FUZZ"));
        auto me = makeRef<ZAZ::RosterContactInfo>();
        me->userId = 42;
        client->setMyContact(me.get());
        client->assignChannel(1, 77, "t");
        client->assignChannel(3, 42, "t");
    }
    ~Session()
    {
        // What the input left posted runs before the client core goes, and what its end posts
        // before the loop goes. The chats hold the core: closed as at the end of a session.
        loop.poll(true);
        client->chatManager().closeAll();
        client = nullptr;
        loop.poll(true);
    }
    ASIO::EventLoop loop;
    RefObj::Ptr<ZAZ::ClientImpl> client;
};

// A history request of the given kind answering with the packet (Ok or a stream packet).
void answerHistory(ZAZ::ClientImpl& client, uint8_t kind, UCP::PKT::BasePacket* answer)
{
    auto* request = new ZAZ::HistoryRequest(&client, new UCP::PKT::HistoryRequest(kind, 0), 1, 2);
    try {
        if (answer->type() == 1)
            request->onOkPacket(static_cast<UCP::PKT::KVPacket*>(answer));
        else
            request->onStreamPacket(answer);
    } catch (const Exception&) {
    }
    request->release();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::logToNull();
    if (size < 5 || size > 0x10000) return 0;
    static const bool registered = [] {
        UCP::registerPacketFactories();
        ZAZ::registerPacketProcessors();
        return true;
    }();
    (void)registered;
    const uint8_t pick = data[0];
    uint32_t flags;
    std::memcpy(&flags, data + 1, 4);
    flags &= 0x03FFFFFE; // channels 0 to 3; never a response
    const bool history = pick >= 0x80;
    uint32_t type = pick & 0x3F;
    if (history) type = (pick & 1) ? 1 : type;
    if (type >= UCP::BaseProtocol::kTypeCount) return 0;
    UCP::BaseProtocol::Factory factory = UCP::BaseProtocol::factories[type];
    if (!factory || (!history && !UCP::BaseProtocol::processors[type])) return 0;

    const uint32_t length = static_cast<uint32_t>(size - 5 + 16);
    uint8_t header[16] = {};
    std::memcpy(header, &length, 4);
    std::memcpy(header + 4, &flags, 4);
    std::memcpy(header + 8, &type, 4);
    UCP::PKT::BasePacket* packet = nullptr;
    try {
        packet = factory(header);
    } catch (const Exception&) {
        return 0;
    }
    Session s;
    std::memcpy(packet->data() + 16, data + 5, size - 5);
    if (history) {
        answerHistory(*s.client, static_cast<uint8_t>(1 + (pick >> 1) % 6), packet);
    } else {
        try {
            ZAZ::processPacket(nullptr, *s.client, packet);
        } catch (const Exception&) {
        }
    }
    packet->release();
    return 0;
}
