#pragma once
// DevService::Chat::RosterStore: roster groups and their members in the service's SQLite store.
// A user's roster is every group the user is a member of. Thread: the server's I/O thread only.
#include "DevService/Store.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace DevService::Chat {

// A roster group and the contact record that stands for it.
struct RosterGroup {
    uint64_t id = 0;
    uint64_t owner = 0;
    uint64_t contactId = 0; // the record's address-book id; 0: none
    uint64_t userId = 0;    // the user the record stands for; 0: none
    uint32_t flags = 0;
    uint32_t attr = 0; // delivered with the group id in user entries
    std::string firstName, lastName, bio, avatarUrl;
};

class RosterStore {
public:
    explicit RosterStore(Store& store);

    // id 0: the next free one. Gives the group's id.
    uint64_t putGroup(const RosterGroup& g);
    std::optional<RosterGroup> group(uint64_t id);
    void removeGroup(uint64_t id); // with its members
    // False when the user was already a member.
    bool addMember(uint64_t groupId, uint64_t userId);
    bool removeMember(uint64_t groupId, uint64_t userId);
    // A user invited to the group (kept until the group goes).
    void addInvitee(uint64_t groupId, uint64_t userId);
    bool isInvitee(uint64_t groupId, uint64_t userId);
    std::vector<uint64_t> members(uint64_t groupId); // ascending
    std::vector<uint64_t> groupsOf(uint64_t userId); // ascending
    // Users who share a group with userId (userId itself left out).
    std::vector<uint64_t> rosterOf(uint64_t userId);

private:
    Store& m_store;
};

} // namespace DevService::Chat
