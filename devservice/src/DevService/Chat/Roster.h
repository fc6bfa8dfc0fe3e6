#pragma once
// DevService::Chat::Roster: the roster area of the chat server. A session asks for its roster
// (object kind 6) and gets one roster packet per group it is a member of (the group's record,
// then its members' contact records) and a final Ok; group info (object kind 5) is answered with the group's record
// and owner to its members and to the users invited to it. Membership changes are pushed to the members' sessions. The
// knobs may be called from any thread; the handlers run on the server's I/O thread.
#include "DevService/Chat/RosterStore.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace UCP::PKT {
class KVPacket;
}

namespace DevService::Chat {

class Connection;
class Module;
struct User;

class Roster {
public:
    // Object kinds of the ObjectInfo requests served here.
    static constexpr uint16_t kGroupInfoKind = 5;
    static constexpr uint16_t kRosterKind = 6;
    // The group of a user's own record.
    static constexpr uint64_t kPrivateGroup = 0;
    // Flags of a roster packet whose records are removals.
    static constexpr uint32_t kRemovedFlag = 0x4;
    // The user id of a removal that drops the whole group.
    static constexpr uint64_t kWholeGroup = ~uint64_t(0);

    explicit Roster(Module& module);

    // Knobs. putGroup creates or changes a group (id 0: a new id) and gives its id; the members of a
    // changed group get its record pushed.
    uint64_t putGroup(const RosterGroup& group);
    void removeGroup(uint64_t groupId);                   // its members get the group dropped
    void addMember(uint64_t groupId, uint64_t userId);    // the member gets the group, the others the member
    void removeMember(uint64_t groupId, uint64_t userId); // the member gets the group dropped
    void addInvitee(uint64_t groupId, uint64_t userId);   // the invitee may read the group's record
    std::optional<RosterGroup> group(uint64_t groupId);
    void sendNonFinalOk(bool on);                         // a non-final Ok before the final one
    void refuseGroupInfo(int count, uint32_t code, std::string text);

    // I/O thread.
    void onObjectInfo(Connection& c, const std::string& request);
    std::vector<uint64_t> rosterOf(uint64_t userId) { return m_store.rosterOf(userId); }
    // userId's record changed: the members of its groups get it again, and the user's own
    // sessions get it as the one record of the private group 0 (how a client learns its own
    // names and profile, its numbers among them).
    void onMemberChanged(uint64_t userId);
    // The group when userId is one of its members.
    std::optional<RosterGroup> groupOf(uint64_t userId, uint64_t groupId);

    // A contact record of a roster packet, closed by the key 0.
    static void writeContact(UCP::PKT::KVPacket& p, const User& u, const std::string& profile, uint64_t visibility);
    // The group's record as contact records are written.
    static void writeRecord(UCP::PKT::KVPacket& p, const RosterGroup& g);

private:
    void sendRoster(Connection& c, const std::string& request);
    void sendGroupInfo(Connection& c, const std::string& request, uint64_t groupId);
    // A roster packet with the group's record and every member (whole) or with the given members.
    std::string groupPacket(const RosterGroup& g, bool whole, const std::vector<uint64_t>& members);
    std::string removalPacket(uint64_t groupId, uint64_t userId);
    void addMemberRecord(UCP::PKT::KVPacket& p, uint64_t userId);

    Module& m;
    RosterStore m_store;
    // Knob state (I/O thread).
    bool m_nonFinalOk = false;
    int m_refuseInfo = 0;
    uint32_t m_refuseCode = 0;
    std::string m_refuseText;
};

} // namespace DevService::Chat
