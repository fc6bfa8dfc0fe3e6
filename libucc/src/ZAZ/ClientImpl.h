#pragma once
// ZAZ::ClientImpl: the client core of one chat session: the state machine, the transport, the
// chat manager, the sub-channels, the own contact and presence, the user-data table and the
// listener that hears every event. Held by ZAZ::Client, by the protocol of the current connection
// and by tasks posted for it; destroyed on the network loop.
// Thread: the network loop, except the operations marked "any thread" (they lock or post).
#include "RefObj.h"
#include "ZAZ/ChatID.h"
#include "ZAZ/Client.h"
#include "ZAZ/ConnectionState.h"
#include "ZAZ/Transport.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace ASIO {
class EventLoop;
}
namespace UCP::PKT {
class BasePacket;
class ChatMessage;
class KVPacket;
class RoomJoin;
class RoomKick;
class RoomLeave;
class RosterItems;
class ShareHistory;
} // namespace UCP::PKT

namespace ZAZ {

class ChatManagerImpl;
class ContactStatus;
class RosterContactInfo;
struct RoomStartParams;

class ClientImpl : public RefObj {
public:
    // The built-in version of the login's version text "WIN_%u.%u.%u".
    static constexpr uint32_t kVersionMajor = 0, kVersionMinor = 104, kVersionPatch = 0;

    // Takes ownership of the listener.
    ClientImpl(ASIO::EventLoop& loop, Client::Listener* listener, const std::string& version);
    ~ClientImpl() override;

    ASIO::EventLoop& loop() const noexcept { return m_loop; }
    Client::Listener& listener() const noexcept { return *m_listener; }
    Transport& transport() noexcept { return m_transport; }
    ChatManagerImpl& chatManager() const noexcept { return *m_chatManager; }
    ConnectionState state() const noexcept { return m_state; }
    const std::string& versionText() const noexcept { return m_version; }
    // The login's version text: the constructor's text, else WIN_0.104.0.
    std::string loginVersionText() const;
    // Cookies of the requests the client builds; any thread, start at 1.
    uint32_t nextCookie() noexcept { return m_cookieCounter.fetch_add(1) + 1; }
    uint32_t rosterType() const noexcept { return m_rosterType; }
    void setRosterType(uint32_t type) noexcept { m_rosterType = type; }

    void setState(ConnectionState state);
    // Any thread: posts the sending of a packet that expects no response (takes the packet's
    // reference); user 0 means the main channel.
    void sendRequest(UCP::PKT::BasePacket* packet, uint64_t user);
    // Any thread (client lock).
    uint64_t uidForChannel(uint32_t channel) const;
    uint32_t channelOf(uint64_t user) const;
    std::vector<uint64_t> channels() const;
    void assignChannel(uint32_t channel, uint64_t user, const std::string& token);
    void unassignChannel(uint32_t channel, uint64_t user);

    // Enters the key with stamp 0 into the user-data table (sent with every login). The protocol
    // has no load of an established session: the key takes effect at the next login.
    void requestUserData(uint32_t key);
    // Inserts or updates a key of the user-data table (the stamp last received).
    void setUserDataStamp(uint32_t key, uint64_t stamp);
    const std::map<uint32_t, uint64_t>& userDataTable() const noexcept { return m_userData; }
    // Appends one key-42 entry per user-data key to the login packet.
    void addUserDataKeys(UCP::PKT::KVPacket* login) const;

    // Any thread (client lock).
    RefObj::Ptr<RosterContactInfo> myContact() const;
    uint64_t myUID() const;
    uint64_t serverTime() const;
    void setMyContact(RosterContactInfo* contact);
    void setServerTime(uint64_t timeStamp);
    void clearServerTime();

    ContactStatus& myStatus() noexcept { return *m_myStatus; }
    void sendClientStatus();

    // Chat operations, defined beside the requests they build.
    uint32_t loadHistory(uint8_t channel, const UCP::ChatID& chatId, uint64_t fromStamp, uint32_t quantity,
                         int direction);
    uint32_t loadRecentChats(uint8_t channel, uint64_t fromStamp, uint32_t quantity, uint32_t chatType);
    uint32_t syncHistory(uint8_t channel, uint64_t fromStamp, const UCP::ChatID& chatId);
    uint32_t requestFlushTime();
    uint32_t dropChat(const UserChatID& key, uint64_t value, bool flag);
    uint32_t searchHistory(uint8_t channel, const UCP::ChatID& chatId, const std::string& text,
                           const std::string& extension, const std::string& kindFilter, uint64_t fromStamp,
                           uint32_t quantity);
    uint32_t loadChat(uint8_t channel, const UCP::ChatID& chatId, uint64_t historyPosition);
    uint32_t startRoom(uint8_t channel, const RoomStartParams& params);
    uint32_t sendUserData(uint32_t referenceId, uint64_t value, const uint8_t* data, uint32_t count);
    // Deliveries shared by the packet processors and the history requests.
    void deliverChatMessage(UCP::PKT::ChatMessage* packet, uint32_t cookie, bool historyLoad);
    void deliverRoomJoin(UCP::PKT::RoomJoin* packet, bool historyLoad);
    void deliverRoomKick(UCP::PKT::RoomKick* packet, bool historyLoad);
    void deliverRoomLeave(UCP::PKT::RoomLeave* packet, bool historyLoad);
    void loadRosterItems(UCP::PKT::RosterItems* packet, bool sync);
    void deliverShareHistory(UCP::PKT::ShareHistory* packet, bool history, bool historyLoad);

private:
    // First member: destroyed last.
    Transport m_transport;
    uint32_t m_rosterType = 1;
    ASIO::EventLoop& m_loop;
    Client::Listener* m_listener;
    std::unique_ptr<ChatManagerImpl> m_chatManager;
    ConnectionState m_state = Disconnected;
    RefObj::Ptr<RosterContactInfo> m_myContact;
    RefObj::Ptr<ContactStatus> m_myStatus;
    std::map<uint32_t, uint64_t> m_userData;
    std::vector<uint64_t> m_channels;
    mutable std::mutex m_lock;
    std::atomic<uint32_t> m_cookieCounter{0};
    std::string m_version;
    uint64_t m_serverTime = 0;
};

} // namespace ZAZ
