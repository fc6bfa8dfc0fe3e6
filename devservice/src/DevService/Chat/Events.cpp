// The chat server's service events: kept per user, replayed by event syncs, pushed on request.
#include "DevService/Chat/Connection.h"
#include "DevService/Chat/Module.h"
#include "DevService/Chat/Wire.h"
#include "UCP/PKT/EventPacket.h"
#include "UCP/PKT/Ok.h"

#include <cstring>

namespace DevService::Chat {

namespace {

// The event as the client receives it: kind = code, value = its stamp, the entries after the
// fixed part.
std::string eventBytes(uint32_t code, uint64_t stamp, const std::string& entries)
{
    UCP::PKT::EventPacket p(stamp, code, static_cast<uint32_t>(entries.size()));
    std::string b = Wire::bytesOf(p) + entries;
    const auto length = static_cast<uint32_t>(b.size());
    std::memcpy(b.data(), &length, 4);
    return b;
}

} // namespace

void Module::addEvent(uint64_t userId, uint32_t code, std::string entries, bool push)
{
    onIo([&] {
        ServiceEvent e{userId, newStamp(), code, std::move(entries)};
        if (push) {
            const std::string b = eventBytes(e.code, e.stamp, e.entries);
            for (auto& [id, c] : m_conns) {
                (void)id;
                if (c->established && c->userId == userId) sendBytes(*c, b);
            }
        }
        m_events.push_back(std::move(e));
    });
}

void Module::eventSync(Connection& c, const std::string& b)
{
    auto p = Wire::readKV(b, UCP::PKT::EventPacket::kFixedSize);
    const uint32_t rid = Wire::requestId(b);
    if (p->u32At(16) != 1) {
        if (rid) replyError(c, b, NotSupported, "Unknown event command");
        return;
    }
    const uint64_t since = p->u64At(24);
    uint64_t last = since;
    for (const ServiceEvent& e : m_events) {
        if (e.userId != c.userId || e.stamp <= since) continue;
        std::string bytes = eventBytes(e.code, e.stamp, e.entries);
        // As a response of the request, on its channel, not final.
        uint32_t word = Wire::flagsWord(b) & 0xFF000000u;
        word |= UCP::PKT::BasePacket::Response;
        std::memcpy(bytes.data() + 4, &word, 4);
        std::memcpy(bytes.data() + 12, &rid, 4);
        sendBytes(c, std::move(bytes));
        last = e.stamp;
    }
    UCP::PKT::Ok ok(16);
    ok.addU64(11, last > since ? last : newStamp());
    reply(c, b, ok, true);
}

} // namespace DevService::Chat
