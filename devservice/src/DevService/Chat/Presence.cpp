#include "DevService/Chat/Presence.h"

#include "DevService/Chat/Connection.h"
#include "DevService/Chat/Module.h"
#include "DevService/Chat/Roster.h"
#include "DevService/Chat/Wire.h"
#include "UCP/PKT/ClientOff.h"
#include "UCP/PKT/ClientStatus.h"

#include <iostream>

namespace DevService::Chat {

Presence::Presence(Module& module) : m(module) {}

void Presence::onStatus(Connection& c, const std::string& b)
{
    // libucp's reader checks the text entries: a malformed one ends the session.
    const auto in = Wire::readAs<UCP::PKT::ClientStatus>(b);
    const UCP::PKT::ClientStatus::Texts texts = in->read();
    UCP::PKT::ClientStatus out(static_cast<uint32_t>(texts.typeName.size() + texts.text.size() + 16));
    out.setUserId(c.userId);
    out.setLocationId(static_cast<uint32_t>(c.id()));
    out.setPriority(in->priority());
    out.setStatusType(in->statusType());
    out.setExtraValue(in->extraValue());
    if (!texts.typeName.empty()) out.addString(3, texts.typeName);
    if (!texts.text.empty()) out.addString(2, texts.text);
    std::string bytes = Wire::bytesOf(out);
    m_status[{c.userId, static_cast<uint32_t>(c.id())}] = bytes;
    m.toUsers(m.m_roster->rosterOf(c.userId), bytes);
}

void Presence::offline(uint64_t userId, uint32_t location)
{
    if (m_status.erase({userId, location}) == 0) return;
    UCP::PKT::ClientOff off;
    off.setUserId(userId);
    off.setLocationId(location);
    m.toUsers(m.m_roster->rosterOf(userId), off);
}

void Presence::onSessionEnded(Connection& c)
{
    const auto location = static_cast<uint32_t>(c.id());
    offline(c.ownId, location);
    for (const auto& [channel, persona] : c.personas) offline(persona, location);
}

void Presence::onIdentityGone(Connection& c, uint64_t userId)
{
    offline(userId, static_cast<uint32_t>(c.id()));
}

void Presence::sendKnown(Connection& c, const std::vector<uint64_t>& users, uint32_t channel)
{
    for (uint64_t user : users)
        for (auto it = m_status.lower_bound({user, 0}); it != m_status.end() && it->first.first == user; ++it)
            m.sendBytes(c, Wire::onChannel(it->second, channel));
}

size_t Presence::locations(uint64_t userId)
{
    return m.onIo([&] {
        size_t n = 0;
        for (auto it = m_status.lower_bound({userId, 0}); it != m_status.end() && it->first.first == userId; ++it) ++n;
        return n;
    });
}

} // namespace DevService::Chat
