#pragma once
// ZAZ::UxContactsList: the contacts list of a persona as the UI sees it: forwards the model's
// contact events to the UI through its link. Keeps the persona's client value unchanged. Counted;
// the UI thread of its client (callbacks run from its queue's drain).
#include "TKD/RefOps.h"
#include "ZAZ/UI/Contacts/AContactsList.h"
#include "tkd_api.h"

namespace ZAZ {

class UxContactsFilter;

class UxContactsList : public ZAZ::UI::AContactsList {
public:
    struct Callbacks {
        tkd_zaz_cnl_ContactFn onContactAdded;
        tkd_zaz_cnl_ContactFn onContactChanged;
        tkd_zaz_cnl_ContactFn onContactRemoved;
        tkd_zaz_cnl_ReadyFn onContactsReady;
    };
    using Link = TKD::Link<Callbacks>;

    UxContactsList(ZAZ::UI::NetClient* client, uint32_t clientValue, uint32_t mode);
    ~UxContactsList() override;

    void onContactAdded(ZAZ::UI::AContact* contact) override;
    void onContactChanged(ZAZ::UI::AContact* contact) override;
    void onContactRemoved(ZAZ::UI::AContact* contact) override;
    void onContactsReady() override;

    // A new filter (count 1, the caller's) over this list's persona; a standard source when not 0.
    UxContactsFilter* createFilter(uint32_t stdSource);
    // A new filter over the members of a group; no source for group 0.
    UxContactsFilter* createGroupFilter(uint64_t groupId);

    void setLink(const tkd_zaz_ContactsListLink& link) noexcept { m_link.assign(&link); }
    void setRefId(int32_t refId) noexcept { m_link.setRefId(refId); }
    int32_t refId() const noexcept { return m_link.refId(); }

private:
    Link m_link;
};

static_assert(sizeof(UxContactsList::Link) == sizeof(tkd_zaz_ContactsListLink), "the link is the UI's record");

} // namespace ZAZ
