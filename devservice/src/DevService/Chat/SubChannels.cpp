#include "DevService/Chat/SubChannels.h"

#include "DevService/Chat/Connection.h"
#include "DevService/Chat/Module.h"
#include "DevService/Chat/Presence.h"
#include "DevService/Chat/Profiles.h"
#include "DevService/Chat/Wire.h"
#include "UCP/PKT/ObjectInfo.h"
#include "UCP/PKT/SubChannel.h"

#include <stdexcept>
#include <vector>

namespace DevService::Chat {

namespace {

constexpr uint32_t kToken = 106;

// The sessions logged in as userId (not those that serve it as a persona).
std::vector<Connection*> ownSessions(Sessions& sessions, uint64_t userId)
{
    std::vector<Connection*> out;
    sessions.forUser(userId, [&](Connection& c) {
        if (c.ownId == userId) out.push_back(&c);
    });
    return out;
}

} // namespace

SubChannels::SubChannels(Module& module) : m(module) {}

void SubChannels::sendSessionReady(Connection& c, uint32_t channel)
{
    UCP::PKT::ObjectInfo ready(kSessionKind, kSessionReady, 0);
    ready.setObjectId(channel == 0 ? c.ownId : c.personas.at(channel));
    ready.orChannel(channel);
    m.send(c, ready);
}

size_t SubChannels::assign(uint64_t userId, uint32_t channel, uint64_t persona, const std::string& token)
{
    if (channel < 1 || channel > 255) throw std::invalid_argument("a sub-channel is 1-255");
    return m.onIo([&] {
        size_t n = 0;
        for (Connection* c : ownSessions(m.m_sessions, userId)) {
            if (c->personas.count(channel) || c->channelOf(persona)) continue;
            c->personas[channel] = persona;
            m.m_sessions.attach(*c, persona);
            UCP::PKT::SubChannel sub(static_cast<uint32_t>(token.size() + 8));
            sub.setChannelIndex(static_cast<uint8_t>(channel));
            sub.setCommand(kAssign);
            sub.setUserId(persona);
            sub.addString(kToken, token);
            m.send(*c, sub);
            sendSessionReady(*c, channel);
            ++n;
        }
        return n;
    });
}

size_t SubChannels::release(uint64_t userId, uint32_t channel)
{
    return m.onIo([&] {
        size_t n = 0;
        for (Connection* c : ownSessions(m.m_sessions, userId)) {
            auto it = c->personas.find(channel);
            if (it == c->personas.end()) continue;
            const uint64_t persona = it->second;
            m.m_presence->onIdentityGone(*c, persona);
            m.m_profiles->forget(*c, channel);
            c->personas.erase(it);
            m.m_sessions.detach(*c, persona);
            UCP::PKT::SubChannel sub;
            sub.setChannelIndex(static_cast<uint8_t>(channel));
            sub.setCommand(kRelease);
            sub.setUserId(persona);
            m.send(*c, sub);
            ++n;
        }
        return n;
    });
}

} // namespace DevService::Chat
