#pragma once
// ZAZ::UxUsersList: the users list of a persona as the UI sees it: makes UxUser objects, tells the
// UI of changed users and groups through its link, and first hands every changed user to the kept
// call-session list. Counted; the UI thread of its client (callbacks run from its queue's drain).
#include "TKD/RefOps.h"
#include "ZAZ/CallSessionList.h"
#include "ZAZ/UI/Contacts/AUsersList.h"
#include "tkd_api.h"

namespace ZAZ {

class UxUsersList : public ZAZ::UI::AUsersList {
public:
    struct Callbacks {
        tkd_zaz_ul_UserFn onUserChanged;
        tkd_zaz_ul_GroupFn onGroupInfoChanged;
    };
    using Link = TKD::Link<Callbacks>;

    UxUsersList(ZAZ::UI::NetClient* client, uint32_t clientValue);
    ~UxUsersList() override;

    ZAZ::UI::AUser* createUser(ZAZ::UI::AUserInfo* info, ZAZ::UI::NetClient* client) override;
    void onUserAdded(ZAZ::UI::AUser* user) override;
    void onUserChanged(ZAZ::UI::AUser* user) override;
    void onTmpUserAdded(ZAZ::UI::AUser* user) override;
    void onGroupChanged(ZAZ::UI::Group* group) override;

    void setLink(const tkd_zaz_UsersListLink& link) noexcept { m_link.assign(&link); }
    int32_t refId() const noexcept { return m_link.refId(); }
    // Keeps one reference of list (null drops the kept one).
    void setCSList(CallSessionList* list);
    CallSessionList* csList() const noexcept { return m_csList.get(); }

private:
    void notifyUser(ZAZ::UI::AUser* user);

    Link m_link;
    CallSessionList::Ptr m_csList;
};

static_assert(sizeof(UxUsersList::Link) == sizeof(tkd_zaz_UsersListLink), "the link is the UI's record");

} // namespace ZAZ
