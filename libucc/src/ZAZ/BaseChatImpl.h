#pragma once
// ZAZ::BaseChatImpl: the session's object for one open chat: what the server told about it (index,
// members with their positions, guests, value) and the sending of the chat's packets with its
// identifier, index and channel. Registered by the chat manager under its UserChatID.
// Thread: packets are applied on the network loop; the lock guards members, guests, the session
// attribute and the room fields; the send operations may be called from any thread.
#include "RefObj.h"
#include "UCP/GuestInfo.h"
#include "Utils/StrSlice.h"
#include "ZAZ/ChatID.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>

namespace UCP::PKT {
class BasePacket;
class KVCursor;
} // namespace UCP::PKT

namespace ZAZ {

class ChatMessage;
class ClientImpl;
class ConfInvite;
struct GuestRecord;

class BaseChatImpl : public RefObj {
public:
    static constexpr uint32_t kClosedIndex = 0xFFFFFFFF;

    struct Member {
        uint64_t positionOne = 0;
        uint64_t positionTwo = 0;
        uint64_t third = 0;
        friend bool operator==(const Member&, const Member&) = default;
    };

    BaseChatImpl(const UserChatID& key, uint32_t channelIndex, uint32_t chatIndex, ClientImpl* client);
    ~BaseChatImpl() override;

    // Live chat objects of the process.
    static std::atomic<int32_t> liveCount;

    const UserChatID& key() const noexcept { return m_key; }
    uint32_t channelIndex() const noexcept { return m_channelIndex; }
    uint32_t chatIndex() const noexcept { return m_chatIndex.load(); }
    ClientImpl* client() const noexcept { return m_client.get(); }
    bool isGroup() const noexcept { return m_key.chatId.kind() != 0; }

    // Packets built afterwards carry the closed index.
    void close() noexcept { m_chatIndex.store(kClosedIndex); }

    void applyGuestJoined(const GuestRecord& guest);
    void applyGuestLeft(const GuestRecord& guest);
    // A copy of the guest's record; an unknown guest gives id 0 (logged).
    UCP::GuestInfo findGuest(uint64_t guestId) const;
    void collectGuestIds(std::set<uint64_t>& ids) const;
    // With the cursor on entry 30: replaces the guest map by the list (guests without id dropped).
    void readGuestList(UCP::PKT::KVCursor& cursor);

    std::map<uint64_t, Member> members() const;
    std::map<uint64_t, UCP::GuestInfo> guests() const;
    uint64_t chatValue() const;
    std::string sessionAttr() const;
    void setSessionAttr(std::string text);

    // Requests for the chat; each returns its cookie.
    uint32_t sendMessage(const ChatMessage& message);
    uint32_t sendTransaction(uint64_t value, const ChatMessage& first, const ChatMessage& second, bool flag);
    uint32_t wipeMessage(uint64_t timeStamp);
    uint32_t sendConfInvite(const ConfInvite& invite);
    uint32_t sendMessageUserData(uint64_t timeStamp, const std::string& text);

protected:
    // Both under the lock.
    void readGuestListLocked(UCP::PKT::KVCursor& cursor, uint32_t trailing);
    // The packed member records of entry 50 (24 bytes) or 143 (32 bytes); unknown users are added
    // when addUnknown, else logged.
    void applyMembersLocked(Utils::StrSlice bytes, uint32_t recordSize, bool addUnknown);
    // ORs the chat's channel into the packet header.
    void stamp(UCP::PKT::BasePacket& packet) const;

    RefObj::Ptr<ClientImpl> m_client;
    const UserChatID m_key;
    const uint32_t m_channelIndex;
    std::atomic<uint32_t> m_chatIndex;
    uint64_t m_chatValue = 0;
    std::map<uint64_t, Member> m_members;
    std::map<uint64_t, UCP::GuestInfo> m_guests;
    std::string m_sessionAttr;
    mutable std::mutex m_lock;
};

} // namespace ZAZ
