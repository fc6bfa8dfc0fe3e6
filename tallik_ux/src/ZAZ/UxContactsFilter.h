#pragma once
// ZAZ::UxContactsFilter: a filtered view of a persona's contacts made for one UI screen: forwards
// the model's filter events to the UI through its link. Created by the UI through the contacts
// list, destroyed by it with close() and its last release. Counted; the UI thread of its client.
#include "TKD/RefOps.h"
#include "ZAZ/UI/Contacts/AContactsFilter.h"
#include "tkd_api.h"

namespace ZAZ {

class UxContactsFilter : public ZAZ::UI::AContactsFilter {
public:
    struct Callbacks {
        tkd_zaz_cnl_ContactFn onContactAdded;
        tkd_zaz_cnl_ContactFn onContactChanged;
        tkd_zaz_cnl_ContactFn onContactRemoved;
        tkd_zaz_cnl_ReadyFn onSourceReady;
        tkd_zaz_cnl_ReadyFn onSuggestionsUpdated;
    };
    using Link = TKD::Link<Callbacks>;

    UxContactsFilter(ZAZ::UI::NetClient* client, uint32_t clientValue, uint64_t personaUid);
    ~UxContactsFilter() override;

    void onContactAdded(ZAZ::UI::AContact* contact) override;
    void onContactChanged(ZAZ::UI::AContact* contact) override;
    void onContactRemoved(ZAZ::UI::AContact* contact) override;
    void onSourceReady() override;
    void onSuggestionsUpdated() override;

    void setLink(const tkd_zaz_ContactsFilterLink& link) noexcept { m_link.assign(&link); }
    void setRefId(int32_t refId) noexcept { m_link.setRefId(refId); }
    int32_t refId() const noexcept { return m_link.refId(); }
    // Detaches from the source and clears the callbacks, so nothing reaches the UI any more.
    void detach();

private:
    Link m_link;
};

static_assert(sizeof(UxContactsFilter::Link) == sizeof(tkd_zaz_ContactsFilterLink), "the link is the UI's record");

} // namespace ZAZ
