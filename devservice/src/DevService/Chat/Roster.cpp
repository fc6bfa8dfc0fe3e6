// The chat server's roster groups, resolve answers and presence.
#include "DevService/Chat/Connection.h"
#include "DevService/Chat/Module.h"
#include "DevService/Chat/Wire.h"
#include "UCP/PKT/ClientOff.h"
#include "UCP/PKT/ClientStatus.h"
#include "UCP/PKT/KVCursor.h"
#include "UCP/PKT/ObjectInfo.h"
#include "UCP/PKT/Ok.h"
#include "UCP/PKT/ResolveRequest.h"
#include "UCP/PKT/RosterItems.h"

#include <algorithm>
#include <memory>

namespace DevService::Chat {

namespace {

// A roster group's member as the roster items carry it, closed by the key 0.
void addRosterContact(UCP::PKT::KVPacket& p, uint64_t id, const std::optional<User>& u)
{
    p.addU64(4, id);
    if (u) {
        p.addString(3, u->displayName);
        p.addString(8, u->firstName);
        p.addString(9, u->lastName);
        if (!u->email.empty()) p.addString(10, u->email);
    }
    p.endGroup();
}

// A resolve answer's user group: the id alone when the user is unknown.
void addResolvedUser(UCP::PKT::KVPacket& p, uint64_t id, const std::optional<User>& u)
{
    p.addU64(65, id);
    if (u) {
        p.addString(3, u->displayName);
        p.addString(8, u->firstName);
        p.addString(9, u->lastName);
        p.addString(10, u->email);
        p.addString(72, u->phone);
        p.addU64(117, 0);
    }
    p.endGroup();
}

// The priority the service gives a presence type when the client sent none: available 50, chat
// 70, away 30, extended away 20, do not disturb 90, any other 50.
uint32_t priorityOf(uint32_t type)
{
    switch (type) {
    case 2: return 70;
    case 3: return 30;
    case 4: return 20;
    case 5: return 90;
    default: return 50;
    }
}

// A user's presence at one location as the service forwards it.
std::unique_ptr<UCP::PKT::ClientStatus> statusPacket(uint64_t userId, uint32_t location, uint32_t priority,
                                                     uint32_t type, uint32_t extra, const std::string& name,
                                                     const std::string& text)
{
    auto p = std::make_unique<UCP::PKT::ClientStatus>(static_cast<uint32_t>(name.size() + text.size()) + 16);
    p->setUserId(userId);
    p->setLocationId(location);
    p->setPriority(priority);
    p->setStatusType(type);
    p->setExtraValue(extra);
    p->addString(3, name);
    p->addString(2, text);
    return p;
}

bool holds(const std::vector<uint64_t>& ids, uint64_t id)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

} // namespace

// --- knobs ---------------------------------------------------------------------------------------

void Module::addRosterGroup(uint64_t groupId, uint64_t owner, std::string name, std::vector<uint64_t> members)
{
    onIo([&] {
        m_roster[groupId] = RosterGroup{owner, std::move(name), members};
        pushRoster(groupId, members, 0);
    });
}

void Module::addRosterMember(uint64_t groupId, uint64_t userId)
{
    onIo([&] {
        RosterGroup& g = m_roster[groupId];
        if (!holds(g.members, userId)) g.members.push_back(userId);
        pushRoster(groupId, {userId}, 0);
    });
}

void Module::removeRosterMember(uint64_t groupId, uint64_t userId)
{
    onIo([&] {
        auto it = m_roster.find(groupId);
        if (it == m_roster.end()) return;
        pushRoster(groupId, {userId}, 0x4);
        auto& m = it->second.members;
        m.erase(std::remove(m.begin(), m.end(), userId), m.end());
    });
}

void Module::dropRosterGroup(uint64_t groupId)
{
    onIo([&] {
        if (m_roster.find(groupId) == m_roster.end()) return;
        pushRoster(groupId, {~0ull}, 0x4);
        m_roster.erase(groupId);
    });
}

void Module::refuseGroupInfo(int count)
{
    onIo([&] { m_refuseGroupInfo = count; });
}

void Module::setRosterOkFirst(bool on)
{
    onIo([&] { m_rosterOkFirst = on; });
}

void Module::hideFromResolve(uint64_t userId)
{
    onIo([&] { m_hiddenFromResolve.push_back(userId); });
}

// --- roster --------------------------------------------------------------------------------------

std::vector<uint64_t> Module::rosterPeers(uint64_t userId) const
{
    std::vector<uint64_t> peers;
    for (const auto& [id, g] : m_roster) {
        (void)id;
        if (!holds(g.members, userId)) continue;
        for (uint64_t m : g.members)
            if (m != userId && !holds(peers, m)) peers.push_back(m);
    }
    return peers;
}

void Module::pushRoster(uint64_t groupId, const std::vector<uint64_t>& members, uint32_t extraFlags)
{
    const RosterGroup& g = m_roster[groupId];
    UCP::PKT::RosterItems items(256);
    items.addFlags(extraFlags);
    items.addU64(76, groupId);
    items.endGroup();
    for (uint64_t id : members) addRosterContact(items, id, id == ~0ull ? std::nullopt : m_store.userById(id));
    std::vector<uint64_t> to = g.members;
    for (uint64_t id : members)
        if (!holds(to, id)) to.push_back(id);
    toUsers(to, items);
}

void Module::roster(Connection& c, const std::string& b)
{
    if (m_rosterOkFirst) {
        UCP::PKT::Ok early;
        reply(c, b, early, false);
    }
    UCP::PKT::RosterItems items(1024);
    for (const auto& [id, g] : m_roster) {
        if (!holds(g.members, c.userId)) continue;
        items.addU64(76, id);
        items.endGroup();
        for (uint64_t m : g.members) addRosterContact(items, m, m_store.userById(m));
    }
    reply(c, b, items, false);
    replyOk(c, b);
    for (uint64_t peer : rosterPeers(c.userId)) sendPresenceOf(c, peer);
}

void Module::groupInfo(Connection& c, const std::string& b, uint64_t groupId)
{
    if (m_refuseGroupInfo > 0) {
        --m_refuseGroupInfo;
        return replyError(c, b, Forbidden, "Group info refused");
    }
    auto it = m_roster.find(groupId);
    if (it == m_roster.end()) return replyError(c, b, NotFound, "Group not found");
    UCP::PKT::Ok ok(128);
    ok.addU64(83, it->second.owner);
    ok.beginGroup(93);
    ok.addU32(56, 0);
    ok.addU64(65, 0);
    ok.addString(8, it->second.name);
    ok.addString(9, "");
    ok.addString(89, "");
    ok.addString(90, "");
    ok.endGroup();
    reply(c, b, ok, true);
}

void Module::sessionReady(Connection& c)
{
    UCP::PKT::ObjectInfo ready(2, 5, 0);
    send(c, ready);
}

// --- resolve -------------------------------------------------------------------------------------

void Module::resolve(Connection& c, const std::string& b)
{
    auto p = Wire::readKV(b, UCP::PKT::ResolveRequest::kFixedSize);
    UCP::PKT::Ok ok(512);
    for (UCP::PKT::KVCursor cur(*p); cur.hasEntry(); cur.next()) {
        if (cur.id() == 65 && cur.entryType() == UCP::PKT::KVPacket::U64) {
            const uint64_t id = cur.getU64();
            if (!holds(m_hiddenFromResolve, id)) addResolvedUser(ok, id, m_store.userById(id));
        } else if (cur.id() == 22 && cur.entryType() == UCP::PKT::KVPacket::ChatId) {
            const UCP::ChatID id = cur.getChatID();
            ok.addChatID(22, id);
            if (auto chat = m_store.chat(id)) {
                ok.addU64(83, c.userId);
                ok.addU64(13, chat->version);
                ok.addString(14, chat->subject);
                ok.addU64(51, chat->lastStamp);
            }
            ok.endGroup();
        }
    }
    reply(c, b, ok, true);
}

// --- presence ------------------------------------------------------------------------------------

void Module::sendPresenceOf(Connection& to, uint64_t userId)
{
    for (const auto& [location, s] : m_presence) {
        if (s.userId != userId) continue;
        send(to, *statusPacket(s.userId, static_cast<uint32_t>(location), s.priority, s.type, s.extra, s.name, s.text));
    }
}

void Module::clientStatus(Connection& c, const std::string& b)
{
    auto p = Wire::readKV(b, UCP::PKT::ClientStatus::kFixedSize);
    Presence s;
    s.userId = c.userId;
    s.priority = p->u32At(32);
    s.type = p->u32At(36);
    s.extra = p->u32At(40);
    if (s.priority == 0 && s.type != 0) s.priority = priorityOf(s.type);
    for (UCP::PKT::KVCursor cur(*p); cur.hasEntry(); cur.next()) {
        if (cur.id() == 3) cur.copyString(s.name);
        if (cur.id() == 2) cur.copyString(s.text);
    }
    m_presence[c.id()] = s;
    toUsers(rosterPeers(c.userId),
            *statusPacket(s.userId, static_cast<uint32_t>(c.id()), s.priority, s.type, s.extra, s.name, s.text));
    if (Wire::requestId(b)) replyOk(c, b);
}

void Module::presenceGone(const Connection& c)
{
    auto it = m_presence.find(c.id());
    if (it == m_presence.end()) return;
    const uint64_t userId = it->second.userId;
    m_presence.erase(it);
    UCP::PKT::ClientOff off;
    off.setUserId(userId);
    off.setLocationId(static_cast<uint32_t>(c.id()));
    toUsers(rosterPeers(userId), off, &c);
}

} // namespace DevService::Chat
