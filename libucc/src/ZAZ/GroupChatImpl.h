#pragma once
// ZAZ::GroupChatImpl: the session's object for a room: members, guests, subject, texts and the
// room version. Changes are applied only when their version is newer than the stored one.
// Thread: as BaseChatImpl.
#include "ZAZ/BaseChatImpl.h"

#include <optional>
#include <string>

namespace UCP::PKT {
class RoomLaunch;
}

namespace ZAZ {

class GroupChatImpl : public BaseChatImpl {
public:
    GroupChatImpl(const UserChatID& key, uint32_t channelIndex, uint32_t chatIndex, ClientImpl* client);

    // False (logged) when a version is stored and is at least the packet's.
    bool applyLaunch(const UCP::PKT::RoomLaunch& packet);
    // Adds the joined user (third value = version), after removing the replaced one (0: none).
    bool applyJoin(uint64_t version, uint64_t joined, uint64_t replaced);
    // RoomKick and RoomLeave. Removing the session's own user drops the room from the manager.
    bool applyRemove(uint64_t version, uint64_t removed);
    bool applyUpdate(uint64_t version, const std::string& subject, const std::string& info);

    // Requests for the room; each returns its cookie.
    uint32_t join(uint64_t user);
    uint32_t kick(uint64_t user);
    uint32_t leave();
    uint32_t setSubject(const std::string& subject, const std::optional<std::string>& info);
    uint32_t shareHistory(uint64_t user);

    std::string subject() const;
    std::string roomText() const;
    std::string roomInfo() const;
    uint64_t version() const;

private:
    std::string m_roomText; // 40
    std::string m_subject;  // 3 of a launch, 14 of an update
    std::string m_roomInfo; // 64
    uint64_t m_version = 0;
};

} // namespace ZAZ
