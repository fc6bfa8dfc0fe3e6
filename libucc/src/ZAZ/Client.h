#pragma once
// ZAZ::Client: the handle of one chat session. Connects and disconnects, sends presence and small
// commands, builds requests, and exposes the signed-in user's identity and the server time.
// Holds one reference to its client core (ZAZ::ClientImpl), which it hands to the network loop
// on destruction. Thread: any; operations that act on the session post to the network loop.
#include "RefObj.h"
#include "ZAZ/ChatID.h"
#include "ZAZ/ClientConnectInfo.h"

#include <cstdint>
#include <memory>
#include <string>

namespace ASIO {
class EventLoop;
}

namespace ZAZ {

class BaseChat;
class ClientImpl;
class RosterContactInfo;
struct PersonalInviteInfo;
struct RoomStartParams;

class Client : public RefObj {
public:
    class Listener;

    // Takes ownership of the listener.
    Client(ASIO::EventLoop& loop, Listener* listener, const std::string& version);
    ~Client() override;

    void connect(const ClientConnectInfo& info);
    void disconnect();
    void requestUserData(uint32_t key);
    void setStatus(uint32_t statusType, const std::string& text);
    // Development only: lets connect() use a plain-text URL (ws://, http://), which would carry
    // the login token in the clear. Off by default.
    void setAllowPlainText(bool allow);

    RefObj::Ptr<RosterContactInfo> myContact() const;
    uint64_t myUID() const;
    uint64_t getLoginTime() const;

    void lookupPhoneNumber(const std::string& text);
    void sendSessionAttr(const std::string& text);
    void sendReadStatus(uint32_t channel, const UCP::ChatID& chatId, uint64_t timeStamp);
    void requestObjectInfo(uint64_t id, uint64_t data, uint64_t user);
    void dropObjectInfo(uint64_t id, uint64_t user);
    void requestSubscription(uint64_t id, uint64_t data);
    void answerPersonalInvite(const PersonalInviteInfo& invite);

    // Chat operations (ClientChatOps.cpp); each returns the cookie of the request where one is made.
    std::unique_ptr<BaseChat> getChat(const UserChatID& key);
    void forgetChat(const UserChatID& key);
    uint32_t loadHistory(uint8_t channel, const UCP::ChatID& chatId, uint64_t fromStamp, uint32_t quantity,
                         int direction);
    uint32_t loadRecentChats(uint8_t channel, uint64_t fromStamp, uint32_t quantity, uint32_t chatType);
    uint32_t syncHistory(uint8_t channel, uint64_t fromStamp, const UCP::ChatID& chatId);
    uint32_t syncHistory(uint8_t channel, uint64_t fromStamp);
    uint32_t requestFlushTime();
    uint32_t dropChat(const UserChatID& key, uint64_t value, bool flag);
    uint32_t searchHistory(uint8_t channel, const UCP::ChatID& chatId, const std::string& text,
                           const std::string& extension, const std::string& kindFilter, uint64_t fromStamp,
                           uint32_t quantity);
    uint32_t loadChat(uint8_t channel, const UCP::ChatID& chatId, uint64_t historyPosition);
    uint32_t startRoom(uint8_t channel, const RoomStartParams& params);
    uint32_t sendUserData(uint32_t referenceId, uint64_t value, const uint8_t* data, uint32_t count);

    ClientImpl* impl() const noexcept { return m_impl; }

private:
    ClientImpl* m_impl;
};

} // namespace ZAZ
