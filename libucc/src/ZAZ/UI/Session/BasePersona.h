#pragma once
// ZAZ::UI::BasePersona: one identity of the signed-in account on one UI client: its users list,
// contacts list, call history and meetings manager, its channel, readiness and sync time.
// The second client uses it directly; the main client's personas are APersona.
// Thread: the UI thread of its client.
#include "RefObj.h"

#include <cstdint>
#include <string>

namespace ZAZ::UI {

class ACallHistory;
class AContactsList;
class AMeetingsManager;
class AUser;
class AUsersList;
class NetClient;

class BasePersona : public RefObj {
public:
    using Ptr = RefObj::Ptr<BasePersona>;
    enum Flag : uint32_t { Ready = 0x1, Removed = 0x2, Main = 0x4, MissedEventsProcessed = 0x8 };

    BasePersona(NetClient* netClient, uint64_t uid, uint32_t clientId);
    ~BasePersona() override;

    virtual AUsersList* createUsersList();
    virtual AContactsList* createContactsList();
    virtual ACallHistory* createCallHistory();
    virtual AMeetingsManager* createMeetingsManager();
    virtual void onMissedEventsProcessed();

    virtual void start();
    AUser* user() const;
    void setUid(uint64_t uid);
    void assignChannel(int32_t channel);
    void resetChannel();
    virtual void onClientDisconnected();
    void setReady();
    bool checkSyncTime();
    void setFlushTime(uint64_t stamp);
    // chats: the size of the persona's chats list, when it has one.
    void dump(std::string& out, uint32_t chats = 0) const;

    uint64_t uid() const noexcept { return m_uid; }
    int32_t channel() const noexcept { return m_channel; }
    bool hasChannel() const noexcept { return m_channel >= 0; }
    bool isReady() const noexcept { return (m_flags & Ready) != 0; }
    bool isRemoved() const noexcept { return (m_flags & Removed) != 0; }
    bool isMain() const noexcept { return (m_flags & Main) != 0; }
    void markRemoved() noexcept { m_flags |= Removed; }
    uint32_t flags() const noexcept { return m_flags; }
    uint64_t syncTime() const noexcept { return m_syncTime; }
    void setSyncTime(uint64_t stamp) noexcept { m_syncTime = stamp; }
    uint32_t clientId() const noexcept { return m_clientId; }
    NetClient* netClient() const noexcept { return m_netClient.get(); }
    AUsersList* usersList() const noexcept { return m_usersList.get(); }
    AContactsList* contactsList() const noexcept { return m_contactsList.get(); }
    ACallHistory* callHistory() const noexcept { return m_callHistory.get(); }
    AMeetingsManager* meetingsManager() const noexcept { return m_meetings; }

protected:
    RefObj::Ptr<NetClient> m_netClient;
    uint64_t m_uid;
    uint64_t m_syncTime = 0;
    RefObj::Ptr<AUsersList> m_usersList;
    RefObj::Ptr<AContactsList> m_contactsList;
    RefObj::Ptr<ACallHistory> m_callHistory;
    AMeetingsManager* m_meetings = nullptr;
    int32_t m_channel = -1;
    uint32_t m_flags = 0;
    uint32_t m_clientId;
};

} // namespace ZAZ::UI
