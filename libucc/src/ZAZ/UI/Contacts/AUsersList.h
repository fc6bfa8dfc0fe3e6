#pragma once
// ZAZ::UI::AUsersList: the users of one persona on the UI side: the roster members, the temporary
// users met elsewhere and the persona's own user (me), plus the persona's roster groups, its own
// presence and at most one watched user and one watched contact. Records arrive as copies from the
// resolver and are applied here. Counted; the UI thread of the persona's client.
#include "RefObj.h"
#include "ZAZ/ContactStatus.h"
#include "ZAZ/UI/Contacts/AContact.h"
#include "ZAZ/UI/Contacts/AUser.h"
#include "ZAZ/UI/Contacts/Group.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace ZAZ::UI {

class AContactsList;
class BasePersona;
class ContactInfo;
class NetClient;

class AUsersList : public RefObj {
public:
    using Ptr = RefObj::Ptr<AUsersList>;
    enum FindMode : uint32_t { RosterOnly = 0, Known = 1, Create = 2 };
    static constexpr uint32_t kGroupRetrySeconds = 30;

    AUsersList(NetClient* client, uint32_t channel);
    ~AUsersList() override;

    void setPersona(BasePersona* persona) noexcept { m_persona = persona; }
    BasePersona* persona() const noexcept { return m_persona; }
    uint64_t ownerUid() const noexcept;

    virtual AUser* createUser(AUserInfo* info, NetClient* client);
    virtual void onUserAdded(AUser* /*user*/) {}
    virtual void onUserChanged(AUser* /*user*/) {}
    virtual void onTmpUserAdded(AUser* /*user*/) {}
    virtual void onGroupChanged(Group* /*group*/) {}

    AUser* findUser(uint64_t uid, uint32_t mode, const ContactInfo* contact = nullptr);
    void createMe();
    void applyUserInfo(AUserInfo* info);
    void syncWatchedContact(AUserInfo* info);

    Group* groupInfo(uint64_t groupId);
    void onGroupInfoFailed(uint64_t groupId);
    void applyGroupInfo(uint64_t groupId, const uint64_t* owner, const ContactInfo& record);
    Group* findGroup(uint64_t groupId) const;
    uint32_t groupMembersCount(uint64_t groupId) const;

    void watchUser(AUser* user);
    void unWatchUser(AUser* user);
    void watchContact(AContact* contact);
    void unWatchContact(AContact* contact);
    void clearWatches();

    void setMyStatus(ContactStatus* status);
    void onClientReady();
    void onClientDisconnected();
    void dump(std::string& out) const;

    AUser* me() const noexcept { return m_me.get(); }
    bool isReady() const noexcept { return m_ready; }
    AUser* watchedUser() const noexcept { return m_watchedUser.get(); }
    AContact* watchedContact() const noexcept { return m_watchedContact.get(); }
    const std::vector<AUser*>& rosterOrder() const noexcept { return m_rosterOrder; }
    const std::vector<AUser*>& tmpOrder() const noexcept { return m_tmpOrder; }
    size_t rosterSize() const noexcept { return m_roster.size(); }
    size_t tmpSize() const noexcept { return m_tmp.size(); }
    size_t groupCount() const noexcept { return m_groups.size(); }

    // Seconds of the steady clock for the group retry; tests may replace it.
    std::function<uint32_t()> nowSeconds;

private:
    using UserMap = std::map<uint64_t, AUser::Ptr>;

    AContactsList* contactsList() const;
    void addToRoster(AUser::Ptr user);
    void addToTmp(AUser::Ptr user);
    static void eraseFrom(std::vector<AUser*>& order, AUser* user);
    void requestGroupInfo(Group& group);
    void syncContact(AUserInfo* info);
    bool isMainPersonaOwnRecord(const AUserInfo& info) const;
    void sendObjectInfo(uint64_t uid, bool subscribe);

    NetClient* m_client;
    uint32_t m_channel;
    BasePersona* m_persona = nullptr;
    AUser::Ptr m_me;
    UserMap m_roster;
    std::vector<AUser*> m_rosterOrder;
    UserMap m_tmp;
    std::vector<AUser*> m_tmpOrder;
    std::map<uint64_t, Group::Ptr> m_groups;
    std::vector<Group*> m_groupOrder;
    RefObj::Ptr<ContactStatus> m_myStatus;
    bool m_ready = false;
    AUser::Ptr m_watchedUser;
    AContact::Ptr m_watchedContact;
};

} // namespace ZAZ::UI
