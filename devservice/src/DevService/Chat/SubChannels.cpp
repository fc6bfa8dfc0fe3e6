/*
 * Keeps a table of user, channel and persona, and mirrors it onto live connections. assign()
 * records an entry and pushes it through give() to the sessions the user has now; onLogin()
 * replays the same entries through give() for later ones, and release() undoes both sides. The
 * table has no lock of its own: assign() and release() reach it inside m.onIo, onLogin() directly.
 */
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
        // forUser also yields connections that carry userId only as a persona, since give()
        // attaches them under it. The matches are collected first, so attach and detach run after
        // this walk has ended.
        if (c.ownId == userId) out.push_back(&c);
    });
    return out;
}

} // namespace

SubChannels::SubChannels(Module& module) : m(module) {}

void SubChannels::sendSessionReady(Connection& c, uint32_t channel)
{
    UCP::PKT::ObjectInfo ready(kSessionKind, kSessionReady, 0);
    // The persona must already be in c.personas for a channel other than 0, which is why give()
    // fills it before calling here.
    ready.setObjectId(channel == 0 ? c.ownId : c.personas.at(channel));
    ready.orChannel(channel);
    m.send(c, ready);
}

void SubChannels::give(Connection& c, uint32_t channel, const Assigned& a)
{
    // State comes before packets, and the assign packet before session-ready, so the client knows
    // the channel when the first object arrives on it.
    c.personas[channel] = a.persona;
    m.m_sessions.attach(c, a.persona);
    UCP::PKT::SubChannel sub(static_cast<uint32_t>(a.token.size() + 8));
    sub.setChannelIndex(static_cast<uint8_t>(channel));
    sub.setCommand(kAssign);
    sub.setUserId(a.persona);
    sub.addString(kToken, a.token);
    m.send(c, sub);
    sendSessionReady(c, channel);
}

void SubChannels::onLogin(Connection& c)
{
    sendSessionReady(c, 0);
    if (auto it = m_assigned.find(c.ownId); it != m_assigned.end())
        for (const auto& [channel, a] : it->second) give(c, channel, a);
}

size_t SubChannels::assign(uint64_t userId, uint32_t channel, uint64_t persona, const std::string& token)
{
    // Checked before anything changes. The packet holds the channel in one byte, so 256 would turn
    // into 0, the user's own channel.
    if (channel < 1 || channel > 255) throw std::invalid_argument("a sub-channel is 1-255");
    if (persona == 0) throw std::invalid_argument("no persona");
    return m.onIo([&]() -> size_t {
        auto& channels = m_assigned[userId];
        // With user 7 holding persona 50 on channel 1, both (7, 1, 60) and (7, 2, 50) are refused,
        // while (7, 2, 60) is taken.
        if (persona == userId || channels.count(channel)) return 0;
        for (const auto& [n, a] : channels)
            if (a.persona == persona) return 0;
        const Assigned& a = channels[channel] = Assigned{persona, token};
        const std::vector<Connection*> sessions = ownSessions(m.m_sessions, userId);
        for (Connection* c : sessions) give(*c, channel, a);
        // Also 0 when the entry was stored but the user has no session, so 0 alone does not mean a
        // refusal.
        return sessions.size();
    });
}

size_t SubChannels::release(uint64_t userId, uint32_t channel)
{
    return m.onIo([&] {
        // Erasing an absent channel does nothing, and the sessions are still walked.
        if (auto it = m_assigned.find(userId); it != m_assigned.end()) it->second.erase(channel);
        size_t n = 0;
        for (Connection* c : ownSessions(m.m_sessions, userId)) {
            auto it = c->personas.find(channel);
            if (it == c->personas.end()) continue;
            // Copied because erase(it) ends the entry's life, while detach and the packet still
            // need the id. Presence and profiles are told while the connection still has the
            // persona.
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
