#pragma once
// ZAZ::UI::AContactsList: the contact list of a persona: the address book as the service keeps it,
// merged with the roster members of the persona's users list and ordered by name. Keeps the
// contacts in a sorted array and in maps by address-book id and by user id, lends temporary
// contacts, applies the records of a synchronisation, resolves duplicates (the lowest address-book
// id is the one shown for a user) and tells its subclass and its sources of every change.
// Counted; the persona's UI thread.
#include "RefObj.h"
#include "Utils/StrSlice.h"
#include "ZAZ/UI/Contacts/ContactsArray.h"

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <vector>

namespace ZAZ::UI {

class AContact;
class AUser;
class AUsersList;
class BasePersona;
class ContactInfo;
class ContactsSource;
class NetClient;
class UITimer;

class AContactsList : public RefObj {
public:
    using Ptr = RefObj::Ptr<AContactsList>;
    static constexpr uint32_t kResyncMs = 30000;
    // Retries a failed synchronisation once, kResyncMs later, when the client is ready by then.
    class ResyncTimer;
    // Sent for the owner when it becomes ready, without awaiting a reply.
    static constexpr uint16_t kReadyCommand = 12;

    // Modes: synchronise; never synchronise (fed otherwise); synchronise and mirror to the second client.
    enum Mode : uint32_t { Sync = 0, NoSync = 1, SyncMirrored = 2 };

    AContactsList(NetClient* client, uint32_t channel, uint32_t mode);
    ~AContactsList() override;

    void setPersona(BasePersona* persona) noexcept { m_persona = persona; }
    BasePersona* persona() const noexcept { return m_persona; }
    uint32_t channel() const noexcept { return m_channel; }
    uint32_t mode() const noexcept { return m_mode; }
    NetClient* client() const noexcept { return m_client; }
    uint64_t ownerUid() const noexcept;

    // A new contact (count 1) for the owner.
    virtual AContact* newContact(uint64_t ownerUid);
    virtual void onContactAdded(AContact* /*contact*/) {}
    virtual void onContactChanged(AContact* /*contact*/) {}
    virtual void onContactRemoved(AContact* /*contact*/) {}
    virtual void onContactsReady();

    // Takes a reference of the source; removeSource releases it.
    void addSource(ContactsSource* source);
    void removeSource(ContactsSource* source);
    const std::vector<RefObj::Ptr<ContactsSource>>& sources() const noexcept { return m_sources; }

    // Lookups. findByUID sends a phone-number id to findForPhoneNumber when matchPhone is set.
    AContact* findByUID(uint64_t uid, bool matchPhone);
    AContact* findForPhoneNumber(Utils::StrSlice text);
    AContact* findById(uint64_t id) const;
    // The contact shown for the user, else a temporary one; one reference for the caller.
    AContact* needForUser(uint64_t uid);

    // Address-book changes, each queued as an action on its contact.
    AContact* addUserToAdressBook(uint64_t uid, const ContactInfo* record);
    AContact* createContact(const ContactInfo& record);
    void saveContact(uint64_t id, const ContactInfo& record);
    void setFavorite(uint64_t id, bool favorite);
    void removeFromAdressBook(uint64_t id);
    AContact* requestToConnect(AContact* contact);
    void applyConnectRequest(AContact* contact, bool accept);

    // Synchronisation with the service.
    virtual void sync() { syncContacts(); }
    void syncContacts();
    void setupResyncTimer();
    void beginFullSync();
    void updateContactInfo(ContactInfo& record);
    void removeContact(uint64_t id);
    void onSyncDone(uint64_t version);
    void mapContact(AContact* contact);
    void setSuggestions(uint64_t version, std::vector<uint64_t> uids);
    // Forgets the version and synchronises the whole address book again.
    void resyncAll();
    // A second client was installed: in mode 2 the next synchronisation is a whole one, so that
    // its list gets every contact; it runs now when the persona is ready, else at its ready.
    void resyncForMirror();

    virtual void onClientReady();
    virtual void onClientDisconnected();
    bool isReady() const noexcept { return m_ready; }

    // Roster notifications of the users list.
    virtual void onRosterUserAdded(AUser* user);
    virtual void onRosterUserChanged(AUser* user);
    virtual void onRosterUserRemoved(AUser* user);
    // A watched contact's user record arrived; resorted tells that its display name changed.
    virtual void updateContact(AContact* contact, bool resorted);
    // A temporary contact of that user is going away.
    virtual void eraseTmpContact(uint64_t uid);

    const ContactsArray& contacts() const noexcept { return m_contacts; }
    AContact* shownForUser(uint64_t uid) const;
    uint64_t version() const noexcept { return m_version; }
    uint64_t suggestionsVersion() const noexcept { return m_suggestionsVersion; }
    const std::vector<uint64_t>& suggestions() const noexcept { return m_suggestions; }
    size_t pendingRemovals() const noexcept { return m_pendingRemoval.size(); }

protected:
    // The persona's users list.
    virtual AUsersList* usersList() const;
    // Whether roster members show as contacts on this channel.
    virtual bool rosterInContacts() const;
    // Tells the service the owner's list is ready (no reply).
    virtual void sendReadyCommand();
    // Sends the synchronisation request with the list's version.
    virtual void sendSync(uint64_t version, bool mirror);
    // Whether queued actions may start now.
    virtual bool actionsReady() const;
    // Runs fn after the calling operation returned, on this list's UI side.
    virtual void postLater(std::function<void()> fn);

    void notifyAdded(AContact* contact);
    void notifyChanged(AContact* contact, bool resort);
    void notifyDropped(AContact* contact);
    void postChange(uint64_t id, bool resort);
    void updateAltNames(AContact* contact);
    void attachUser(AContact* contact);
    bool detachUser(AContact* contact);
    void watch(AUser* user);

    NetClient* m_client;
    BasePersona* m_persona = nullptr;
    RefObj::Ptr<UITimer> m_resyncTimer;
    ContactsArray m_contacts;
    std::map<uint64_t, AContact*> m_byId;
    std::map<uint64_t, AContact*> m_byUser;
    std::map<uint64_t, AContact*> m_temporary;
    std::vector<RefObj::Ptr<ContactsSource>> m_sources;
    uint64_t m_version = 0;
    std::vector<uint64_t> m_suggestions;
    uint64_t m_suggestionsVersion = 0;
    std::set<uint64_t> m_pendingRemoval;
    uint32_t m_channel;
    uint32_t m_mode;
    bool m_ready = false;
};

} // namespace ZAZ::UI
