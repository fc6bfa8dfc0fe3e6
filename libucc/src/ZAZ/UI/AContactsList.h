#pragma once
// ZAZ::UI::AContactsList: the contact list of a persona. This base makes contacts, keeps its
// sources and follows the client's readiness; the address book, its sorting and synchronisation
// are filled in by the contacts stage, which overrides the roster and contact notifications.
// Counted; the persona's UI thread.
#include "RefObj.h"

#include <cstdint>
#include <vector>

namespace ZAZ::UI {

class AContact;
class AUser;
class BasePersona;
class ContactsSource;
class NetClient;

class AContactsList : public RefObj {
public:
    using Ptr = RefObj::Ptr<AContactsList>;

    AContactsList(NetClient* client, uint32_t channel, uint32_t mode);
    ~AContactsList() override;

    void setPersona(BasePersona* persona) noexcept { m_persona = persona; }
    BasePersona* persona() const noexcept { return m_persona; }
    uint32_t channel() const noexcept { return m_channel; }
    uint32_t mode() const noexcept { return m_mode; }
    NetClient* client() const noexcept { return m_client; }

    // A new contact (count 1) for the owner.
    virtual AContact* newContact(uint64_t ownerUid);
    // Takes a reference of the source; removeSource releases it.
    void addSource(ContactsSource* source);
    void removeSource(ContactsSource* source);
    const std::vector<ContactsSource*>& sources() const noexcept { return m_sources; }

    // For a ready persona: tells the sources and contacts and synchronises the address book.
    virtual void sync() {}
    virtual void onClientReady() { m_ready = true; }
    virtual void onClientDisconnected() { m_ready = false; }
    bool isReady() const noexcept { return m_ready; }

    // Roster notifications of the users list.
    virtual void onRosterUserAdded(AUser* /*user*/) {}
    virtual void onRosterUserChanged(AUser* /*user*/) {}
    virtual void onRosterUserRemoved(AUser* /*user*/) {}
    // A contact changed; resorted tells that its display name changed.
    virtual void updateContact(AContact* /*contact*/, bool /*resorted*/) {}
    virtual void onContactChanged(AContact* /*contact*/) {}
    // A temporary contact of that user is going away.
    virtual void eraseTmpContact(uint64_t /*uid*/) {}

protected:
    NetClient* m_client;
    BasePersona* m_persona = nullptr;
    std::vector<ContactsSource*> m_sources;
    uint32_t m_channel;
    uint32_t m_mode;
    bool m_ready = false;
};

} // namespace ZAZ::UI
