#include "DevService/Chat/Profiles.h"

#include "DevService/Chat/Connection.h"
#include "DevService/Chat/Module.h"
#include "DevService/Chat/ProfileNumbers.h"
#include "DevService/Chat/Resolve.h"
#include "DevService/Chat/Roster.h"
#include "DevService/Chat/Wire.h"
#include "UCP/PKT/ObjectInfo.h"

#include <set>
#include <stdexcept>

namespace DevService::Chat {

Profiles::Profiles(Module& module) : m(module) {}

std::string Profiles::info(const User& u, const UserExtras& x, uint64_t signedIn, uint64_t second)
{
    UCP::PKT::ObjectInfo p(kUserKind, kInfo, 256);
    p.setObjectId(u.id);
    p.setSecondValue(second);
    if (u.id == signedIn) {
        // The signed-in user's information: the last used number and its OTT mark. A persona's
        // user is another user to the client and gets its whole record.
        p.addU64(78, 0);
        p.addU32(79, 0);
    } else {
        Resolve::writeUser(p, u, x);
    }
    return Wire::bytesOf(p);
}

void Profiles::onObjectInfo(Connection& c, const std::string& b)
{
    const auto req = Wire::readAs<UCP::PKT::ObjectInfo>(b);
    const bool request = req->requestId() != 0;
    const uint64_t id = req->objectId();
    const uint32_t channel = req->channel();
    switch (req->command()) {
    case kUnsubscribe:
        c.subscriptions.erase({channel, id});
        if (request) m.replyOk(c, b);
        return;
    case kSubscribe: {
        auto u = m.m_store.userById(id);
        if (!u) {
            if (request) m.replyError(c, b, NotFound, "User not found");
            return;
        }
        c.subscriptions.insert({channel, id});
        std::string answer = info(*u, m.m_objects.userExtras(id), c.ownId, req->secondValue());
        m.sendBytes(c, request ? Wire::asResponse(std::move(answer), b, true) : Wire::onChannel(answer, channel));
        return;
    }
    default:
        if (request) m.replyError(c, b, NotSupported, "Unknown object command");
    }
}

void Profiles::forget(Connection& c, uint32_t channel)
{
    std::erase_if(c.subscriptions, [&](const auto& s) { return s.first == channel; });
    std::erase_if(c.resolved, [&](const auto& s) { return s.first == channel; });
}

void Profiles::update(const User& u, const UserExtras& extras)
{
    m.onIo([&] {
        auto stored = m.m_store.userById(u.id);
        if (!stored) throw std::invalid_argument("no chat user " + std::to_string(u.id));
        User changed = u;
        changed.login = stored->login;
        m.m_store.updateUser(changed);
        m.m_objects.putUserExtras(u.id, extras);
        // Roster members' profiles come with the roster: its users get the new record, and the
        // user's own sessions their own record.
        m.m_roster->onMemberChanged(u.id);
        // Sessions that follow the user's profile or resolved the user hear of the change.
        m.m_sessions.forEstablished([&](Connection& c) {
            std::set<uint32_t> channels;
            for (const auto* told : {&c.subscriptions, &c.resolved})
                for (const auto& [channel, user] : *told)
                    if (user == u.id) channels.insert(channel);
            for (uint32_t channel : channels)
                m.sendBytes(c, Wire::onChannel(info(changed, extras, c.ownId, 0), channel));
        });
    });
}

bool Profiles::addNumber(uint64_t userId, const std::string& e164, const std::string& name)
{
    return m.onIo([&] {
        auto u = m.m_store.userById(userId);
        if (!u) return false;
        UserExtras x = m.m_objects.userExtras(userId);
        const std::string profile = ProfileNumbers::withNumber(x.profile, e164, name);
        if (profile == x.profile) return true;
        x.profile = profile;
        update(*u, x);
        return true;
    });
}

} // namespace DevService::Chat
