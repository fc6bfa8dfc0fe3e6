/*
 * Checks, stamps and stores service events, and answers a client's sync request from the store.
 * queue and push share store, which runs on the I/O thread through onIo, and push then sends the
 * event to the user's sessions under its stored stamp.
 */
#include "DevService/Chat/Events.h"

#include "DevService/Chat/Connection.h"
#include "DevService/Chat/Module.h"
#include "DevService/Chat/Wire.h"
#include "UCP/PKT/EventPacket.h"
#include "UCP/PKT/KVCursor.h"
#include "UCP/PKT/Ok.h"

#include <stdexcept>

namespace DevService::Chat {

namespace {

constexpr uint32_t kSyncTime = 11;

} // namespace

Events::Events(Module& module) : m(module), m_store(module.m_server.store()) {}

std::string Events::packet(const ServiceEvent& e)
{
    UCP::PKT::EventPacket p(e.stamp, e.code, 0);
    // The first 16 bytes of the built packet are cut off because rawPacket gets the type and the
    // body separately, and the stored entries follow unchanged.
    return Module::rawPacket(UCP::PKT::EventPacket::kType, 0, 0, Wire::bytesOf(p).substr(16) + e.entries);
}

uint64_t Events::store(uint64_t userId, uint32_t code, const std::string& entries)
{
    try {
        UCP::PKT::KVCursor cur(reinterpret_cast<const uint8_t*>(entries.data()), static_cast<uint32_t>(entries.size()));
        // The sizes are not used: the walk is there to make malformed entries throw before a stamp
        // is taken or a row written.
        for (; cur.hasEntry(); cur.next()) cur.entrySize();
    } catch (const std::exception& e) {
        throw std::invalid_argument(std::string("event entries do not parse: ") + e.what());
    }
    ServiceEvent e{m.newStamp(), code, entries};
    m_store.add(userId, e);
    return e.stamp;
}

uint64_t Events::queue(uint64_t userId, uint32_t code, const std::string& entries)
{
    return m.onIo([&] { return store(userId, code, entries); });
}

uint64_t Events::push(uint64_t userId, uint32_t code, const std::string& entries)
{
    return m.onIo([&] {
        const uint64_t stamp = store(userId, code, entries);
        m.toUsers({userId}, packet(ServiceEvent{stamp, code, entries}));
        return stamp;
    });
}

void Events::onRequest(Connection& c, const std::string& b)
{
    const auto req = Wire::readAs<UCP::PKT::EventPacket>(b);
    if (!req->requestId()) return;
    if (req->eventKind() != kSync) return m.replyError(c, b, NotSupported, "Unknown event command");
    uint64_t last = req->value();
    for (const ServiceEvent& e : m_store.after(c.userId, req->value())) {
        m.sendBytes(c, Wire::asResponse(packet(e), b, false));
        last = std::max(last, e.stamp);
    }
    UCP::PKT::Ok ok(16);
    // The sync time never falls behind the request or the events sent: with 50 requested, events
    // at 60 and 70 and server time 65, it is 70.
    ok.addU64(kSyncTime, std::max(last, m.serverTime()));
    m.reply(c, b, ok, true);
}

} // namespace DevService::Chat
