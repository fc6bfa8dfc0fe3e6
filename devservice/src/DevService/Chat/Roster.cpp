/*
 * Serves roster and group info requests and pushes roster changes to the users concerned.
 * onObjectInfo sorts requests into sendRoster and sendGroupInfo, while the knobs change m_store
 * through onIo and then send packets from groupPacket or removalPacket. Both paths share the same
 * record writers, so a pushed record looks like a requested one. In the knobs, whether the member
 * list is read before or after the store changes decides who is told.
 */
#include "DevService/Chat/Roster.h"

#include "DevService/Chat/Connection.h"
#include "DevService/Chat/Module.h"
#include "DevService/Chat/Presence.h"
#include "DevService/Chat/Wire.h"
#include "UCP/PKT/ObjectInfo.h"
#include "UCP/PKT/Ok.h"
#include "UCP/PKT/RosterItems.h"
#include "UCP/Key.h"

#include <algorithm>

namespace DevService::Chat {

namespace {

// Keys of roster packets and group info answers.
enum Key : uint32_t {
    kGroupId = 76,
    kOwner = 83,
    kGroupRecord = 93,
};

// Command flags of the ObjectInfo requests served here.
constexpr uint16_t kFetch = 1;

} // namespace

Roster::Roster(Module& module) : m(module), m_store(module.m_server.store()) {}

// Email, profile and visibility are left out when empty or zero; the names are written even when
// empty.
void Roster::writeContact(UCP::PKT::KVPacket& p, const User& u, const std::string& profile, uint64_t visibility)
{
    p.addU64(UCP::Key::ObjectId, u.id);
    p.addU32(5, 0);
    p.addString(3, u.displayName);
    p.addString(8, u.firstName);
    p.addString(9, u.lastName);
    if (!u.email.empty()) p.addString(10, u.email);
    if (!profile.empty()) p.addString(67, profile);
    if (visibility) p.addU64(117, visibility);
    p.endGroup();
}

// Does not close the group: groupPacket may write it after other entries, and sendGroupInfo wraps
// it in a group of its own.
void Roster::writeRecord(UCP::PKT::KVPacket& p, const RosterGroup& g)
{
    if (g.contactId) p.addU64(26, g.contactId);
    p.addU32(56, g.flags);
    p.addU64(UCP::Key::UserId, g.userId);
    p.addString(8, g.firstName);
    p.addString(9, g.lastName);
    p.addString(89, g.bio);
    p.addString(90, g.avatarUrl);
}

// An id without a stored user is skipped, so a packet may hold fewer contacts than the group has
// members.
void Roster::addMemberRecord(UCP::PKT::KVPacket& p, uint64_t userId)
{
    auto u = m.m_store.userById(userId);
    if (!u) return;
    const UserExtras x = m.m_objects.userExtras(userId);
    writeContact(p, *u, x.profile, x.visibility);
}

// The first group of entries names the roster group, and each contact follows in its own. With
// whole set, the members argument is ignored and the store's list is used; otherwise just the id
// and the given users go out.
std::string Roster::groupPacket(const RosterGroup& g, bool whole, const std::vector<uint64_t>& members)
{
    UCP::PKT::RosterItems p(256);
    p.addU64(kGroupId, g.id);
    if (whole) {
        p.addU64(kOwner, g.owner);
        writeRecord(p, g);
    }
    p.endGroup();
    for (uint64_t id : whole ? m_store.members(g.id) : members) addMemberRecord(p, id);
    return Wire::bytesOf(p);
}

// Has the layout of a group packet, with the flag turning its record into a removal. Passing
// kWholeGroup as the user drops the group itself.
std::string Roster::removalPacket(uint64_t groupId, uint64_t userId)
{
    UCP::PKT::RosterItems p(64);
    p.addFlags(kRemovedFlag);
    p.addU64(kGroupId, groupId);
    p.endGroup();
    p.addU64(UCP::Key::ObjectId, userId);
    p.endGroup();
    return Wire::bytesOf(p);
}

// Any kind other than kRosterKind is handled as group info, with the group id at byte 24. An
// unknown command is answered only if the message carries a request id.
void Roster::onObjectInfo(Connection& c, const std::string& b)
{
    const uint16_t kind = Wire::u16At(b, 16), command = Wire::u16At(b, 18);
    if (command != kFetch) {
        if (Wire::requestId(b)) m.replyError(c, b, NotSupported, "Unknown object command");
        return;
    }
    if (kind == kRosterKind) return sendRoster(c, b);
    sendGroupInfo(c, b, Wire::u64At(b, 24));
}

// Without a request id the packets go out as plain messages, with no Ok and no presence after
// them.
void Roster::sendRoster(Connection& c, const std::string& b)
{
    const bool request = Wire::requestId(b) != 0;
    for (uint64_t id : m_store.groupsOf(c.userId)) {
        auto g = m_store.group(id);
        // A listed group that has no record is passed over, and the rest still go out.
        if (!g) continue;
        std::string packet = groupPacket(*g, true, {});
        m.sendBytes(c, request ? Wire::asResponse(std::move(packet), b, false) : std::move(packet));
    }
    if (!request) return;
    if (m_nonFinalOk) {
        UCP::PKT::Ok first;
        m.reply(c, b, first, false);
    }
    m.replyOk(c, b);
    // The presence of the roster's users follows their records.
    m.m_presence->sendKnown(c, m_store.rosterOf(c.userId), Wire::channel(b));
}

// Everyone in each of the user's groups gets the single changed record, not the whole group. The
// last packet carries group id 0 and goes to the user alone.
void Roster::onMemberChanged(uint64_t userId)
{
    for (uint64_t id : m_store.groupsOf(userId))
        if (auto g = m_store.group(id)) m.toUsers(m_store.members(id), groupPacket(*g, false, {userId}));
    RosterGroup own;
    own.id = kPrivateGroup;
    m.toUsers({userId}, groupPacket(own, false, {userId}));
}

// Empty both when the user is not a member and when the group has no record. Resolve::addUser
// relies on this to show a caller only its own groups.
std::optional<RosterGroup> Roster::groupOf(uint64_t userId, uint64_t groupId)
{
    const std::vector<uint64_t> groups = m_store.groupsOf(userId);
    if (std::find(groups.begin(), groups.end(), groupId) == groups.end()) return std::nullopt;
    return m_store.group(groupId);
}

void Roster::sendGroupInfo(Connection& c, const std::string& b, uint64_t groupId)
{
    if (!Wire::requestId(b)) return;
    if (m_refuseInfo > 0) {
        --m_refuseInfo;
        return m.replyError(c, b, m_refuseCode, m_refuseText);
    }
    // Only a member, or a user invited to the group, learns its record.
    std::optional<RosterGroup> g = groupOf(c.userId, groupId);
    if (!g && m_store.isInvitee(groupId, c.userId)) g = m_store.group(groupId);
    // A missing group and one the caller may not see get the same answer.
    if (!g) return m.replyError(c, b, NotFound, "Group not found");
    UCP::PKT::Ok ok(256);
    ok.beginGroup(kGroupRecord);
    writeRecord(ok, *g);
    ok.endGroup();
    ok.addU64(kOwner, g->owner);
    m.reply(c, b, ok, true);
}

// --- knobs ---------------------------------------------------------------------------------------

uint64_t Roster::putGroup(const RosterGroup& group)
{
    return m.onIo([&] {
        // Must be found out before the store is written, since afterwards the group exists either
        // way. A new group is not pushed; its members hear of it through addMember.
        const bool existed = group.id != 0 && m_store.group(group.id).has_value();
        const uint64_t id = m_store.putGroup(group);
        if (existed) {
            auto g = m_store.group(id);
            m.toUsers(m_store.members(id), groupPacket(*g, true, {}));
        }
        return id;
    });
}

void Roster::removeGroup(uint64_t groupId)
{
    m.onIo([&] {
        // Read before the removal, while the store can still tell who has to drop the group.
        const std::vector<uint64_t> members = m_store.members(groupId);
        m_store.removeGroup(groupId);
        m.toUsers(members, removalPacket(groupId, kWholeGroup));
    });
}

void Roster::addMember(uint64_t groupId, uint64_t userId)
{
    m.onIo([&] {
        auto g = m_store.group(groupId);
        if (!g) throw std::invalid_argument("no roster group " + std::to_string(groupId));
        // When the store reports no addition, nothing is pushed.
        if (!m_store.addMember(groupId, userId)) return;
        std::vector<uint64_t> others = m_store.members(groupId);
        // The newcomer is taken out so that it gets the whole group instead of its own record.
        // Adding 3 to a group of 1 and 2 sends record 3 to those two, and the full group to 3.
        std::erase(others, userId);
        m.toUsers(others, groupPacket(*g, false, {userId}));
        m.toUsers({userId}, groupPacket(*g, true, {}));
    });
}

void Roster::removeMember(uint64_t groupId, uint64_t userId)
{
    m.onIo([&] {
        if (!m_store.removeMember(groupId, userId)) return;
        // Read after the removal, so this list holds only those who stay; the removed user is told
        // separately to drop the whole group.
        m.toUsers(m_store.members(groupId), removalPacket(groupId, userId));
        m.toUsers({userId}, removalPacket(groupId, kWholeGroup));
    });
}

std::optional<RosterGroup> Roster::group(uint64_t groupId)
{
    return m.onIo([&] { return m_store.group(groupId); });
}

void Roster::addInvitee(uint64_t groupId, uint64_t userId)
{
    // Nothing is pushed to the invitee; the invitation just lets sendGroupInfo answer it.
    m.onIo([&] { m_store.addInvitee(groupId, userId); });
}

void Roster::sendNonFinalOk(bool on)
{
    m.onIo([&] { m_nonFinalOk = on; });
}

void Roster::refuseGroupInfo(int count, uint32_t code, std::string text)
{
    // The counter is used up by group info requests that carry a request id; roster requests do
    // not touch it.
    m.onIo([&] {
        m_refuseInfo = count;
        m_refuseCode = code;
        m_refuseText = std::move(text);
    });
}

} // namespace DevService::Chat
