#pragma once
// ZAZ::UI::AUser: one user a persona deals with, on the UI side: a copy of the user's record with
// its combined presence, the profile's wall text, and the favourite / watched / subscribed marks.
// Counted; the UI thread of the persona's client.
#include "RefObj.h"
#include "ZAZ/UI/Contacts/AUserInfo.h"

#include <cstdint>
#include <string>

namespace ZAZ::UI {

class NetClient;

class AUser : public RefObj {
public:
    using Ptr = RefObj::Ptr<AUser>;
    enum Flag : uint32_t { FavoriteFlag = 0x1, Watched = 0x2, NetInfoReceived = 0x4, ProfileSubscribed = 0x8 };

    // Takes a reference of the record and of the client.
    AUser(AUserInfo* info, NetClient* client, uint64_t personaUid);
    ~AUser() override;

    virtual void onFavoriteChanged() {}
    // Takes the new record, reads the wall again and updates the display name.
    virtual void setInfo(AUserInfo* info);
    virtual bool setStatus(ContactStatus* status);

    bool isSelf() const noexcept { return m_info->userId == m_personaUid; }
    // In more than one group, or in exactly one whose id is not 0.
    bool isInMyGroups() const noexcept;
    // A record with a group id, or self, keeps its user in the roster.
    bool keepsRosterPlace() const noexcept { return !m_info->groupIds.empty() || isSelf(); }

    void addSubscriber(bool subscribeNow);
    void removeSubscriber();
    void subscribeProfile();
    void setWatched(bool subscribeNow);
    // Returns the favourite bit after the call.
    bool setFavorite(bool favorite, bool notify);

    uint64_t userId() const noexcept { return m_info->userId; }
    const AUserInfo& info() const noexcept { return *m_info; }
    AUserInfo* infoPtr() const noexcept { return m_info.get(); }
    const std::string& wall() const noexcept { return m_wall; }
    uint64_t personaUid() const noexcept { return m_personaUid; }
    bool hasFlag(uint32_t f) const noexcept { return (m_flags & f) != 0; }
    void setFlag(uint32_t f, bool on) noexcept { m_flags = on ? (m_flags | f) : (m_flags & ~f); }
    uint32_t subscribers() const noexcept { return m_subscribers; }
    NetClient* client() const noexcept { return m_client; }

    static uint32_t liveCount() noexcept;

private:
    void readWall();
    void updateDisplayName();

    NetClient* m_client;
    AUserInfo::Ptr m_info;
    uint64_t m_personaUid;
    std::string m_wall;
    uint32_t m_flags = 0;
    uint32_t m_subscribers = 0;
};

} // namespace ZAZ::UI
