#pragma once
// ZAZ::UI::ContactsSource: where a contact filter takes its contacts from. This base keeps the
// client, the filter link, the persona and the channel, registers with the persona's contact list
// and passes the client's state on to the filter. Counted; the UI thread.
#include "RefObj.h"

#include "ZAZ/UI/Contacts/ContactsArray.h"

#include <cstdint>

namespace ZAZ::UI {

class AContact;
class AContactsFilter;
class AContactsList;
class NetClient;

class ContactsSource : public RefObj {
public:
    using Ptr = RefObj::Ptr<ContactsSource>;

    // Takes a reference of the client.
    ContactsSource(NetClient* client, AContactsFilter* filter, uint64_t personaUid, uint32_t channel);
    ~ContactsSource() override;

    // Registers with the persona's contact list.
    virtual void attach();
    // Unregisters while the channel's UI side exists; the filter link is cleared in any case. The
    // contact list calls it too when it is destroyed, so the source no longer reaches the filter.
    virtual void detach();
    // Recomputes every key and re-sorts; empty in the base.
    virtual void refreshKeys() {}
    virtual bool isReady() { return true; }
    // The (contact, key) pairs the filter reads; empty in the base.
    virtual const ContactsArray& contacts();

    // Notifications of the contact list, in registration order; empty in the base.
    virtual void onContactAdded(AContact* /*contact*/) {}
    virtual void onContactChanged(AContact* /*contact*/, bool /*resorted*/) {}
    virtual void onContactRemoved(AContact* /*contact*/) {}
    virtual void onClientReady();
    virtual void onClientDisconnected();
    virtual void onUnidentifiedContactChanged(AContact* contact, bool resorted);
    virtual void onSuggestionsChanged() {}

    // The filter link is set and the client has the channel's UI side.
    bool isAttached() const;
    // The persona's contact list, through the filter while linked.
    AContactsList* list() const;

    NetClient* client() const noexcept { return m_client; }
    AContactsFilter* filter() const noexcept { return m_filter; }
    uint64_t personaUid() const noexcept { return m_personaUid; }
    uint32_t channel() const noexcept { return m_channel; }

protected:
    NetClient* m_client;
    AContactsFilter* m_filter;
    uint64_t m_personaUid;
    uint32_t m_channel;
};

} // namespace ZAZ::UI
