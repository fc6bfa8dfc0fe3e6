// Arbitrary packet bodies through every session packet processor, and through the answer
// readers of the history requests, into a session that already has chats: a private chat and
// three rooms with members and guests under the own user, a private chat and a group under a
// second channel's user.
// An input is one or more packets separated by "#PK#". Of each packet the first byte picks the
// packet type, the next four are the header's flags word; the rest is the body (fixed part and
// entries). The flags' top bit puts one of the session's chat ids (bits 29-30 pick it) over the
// body's first 16 bytes, so that the packet reaches that chat. The packet is built by its type's
// factory as the framing layer builds it. Exceptions are the expected refusals.
#include "FuzzLog.h"
#include "FuzzSession.h"
#include "Exception.h"
#include "UCP/BaseProtocol.h"
#include "UCP/PKT/HistoryRequest.h"
#include "ZAZ/HistoryRequest.h"
#include "ZAZ/PacketProcessors.h"

#include <cstdint>
#include <cstring>

namespace {

using FuzzSupport::Session;

// A history request of the given kind answering with the packet (Ok or a stream packet).
void answerHistory(ZAZ::ClientImpl& client, uint8_t kind, UCP::PKT::BasePacket* answer)
{
    auto* request = new ZAZ::HistoryRequest(&client, new UCP::PKT::HistoryRequest(kind, 0), 1, 2);
    try {
        if (answer->type() == 1)
            request->onOkPacket(static_cast<UCP::PKT::KVPacket*>(answer));
        else
            request->onStreamPacket(answer);
    } catch (const Exception&) {}
    request->release();
}

// One packet of the input into the session.
void feed(Session& s, const uint8_t* data, size_t size)
{
    if (size < 5) return;
    const uint8_t pick = data[0];
    uint32_t flags;
    std::memcpy(&flags, data + 1, 4);
    const bool history = pick >= 0x80;
    uint32_t type = pick & 0x3F;
    if (history) type = (pick & 1) ? 1 : type;
    if (type >= UCP::BaseProtocol::kTypeCount || (!history && !UCP::BaseProtocol::processors[type])) return;
    UCP::PKT::BasePacket* packet = FuzzSupport::packetOf(type, flags, data + 5, size - 5);
    if (!packet) return;
    if (history) {
        answerHistory(*s.client, static_cast<uint8_t>(1 + (pick >> 1) % 6), packet);
    } else {
        try {
            ZAZ::processPacket(nullptr, *s.client, packet);
        } catch (const Exception&) {}
    }
    packet->release();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::logToNull();
    if (size < 5 || size > 0x20000) return 0;
    FuzzSupport::registerChatPackets();
    Session s;
    FuzzSupport::forEachPacket(data, size, [&s](const uint8_t* p, size_t n) {
        feed(s, p, n);
        s.loop.poll(true);
    });
    return 0;
}
