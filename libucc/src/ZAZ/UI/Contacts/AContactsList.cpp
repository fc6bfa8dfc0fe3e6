/*
 * Keeps one persona's contacts in step with two inputs, the address-book records of the service
 * and the users of the roster, and passes each result on to the registered sources. The array
 * holds the listed contacts, one map files them by address-book id, another points from a user to
 * the one contact shown for that user, and a third tracks temporary contacts that are not listed.
 * Records enter through updateContactInfo and removeContact, roster events through the
 * onRosterUser methods, and both end in notifyAdded, notifyChanged or notifyDropped. A full sync
 * runs as beginFullSync, the records, then onSyncDone. User edits are queued on the contact as
 * actions and announced by a posted change.
 */
#include "ZAZ/UI/Contacts/AContactsList.h"

#include "Log/Log.h"
#include "Log/Redact.h"
#include "UCP/PKT/ContactCmd.h"
#include "Utils/unicode.h"
#include "ZAZ/Client.h"
#include "ZAZ/ClientImpl.h"
#include "ZAZ/PhoneUID.h"
#include "ZAZ/UI/Contacts/AContact.h"
#include "ZAZ/UI/Contacts/AUser.h"
#include "ZAZ/UI/Contacts/AUsersList.h"
#include "ZAZ/UI/Session/BasePersona.h"
#include "ZAZ/UI/Contacts/ContactActions.h"
#include "ZAZ/UI/Contacts/ContactInfo.h"
#include "ZAZ/UI/Contacts/ContactsSource.h"
#include "ZAZ/LogValues.h"
#include "ZAZ/UI/Session/NetClient.h"
#include "ZAZ/UI/Session/UITimer.h"
#include "ZAZ/UI/Contacts/ZAZSyncContactsRequest.h"

#include <algorithm>

namespace ZAZ::UI {

using LogValues::ull;

namespace {

// The sources as they are now: a notified source may unregister itself.
std::vector<ContactsSource::Ptr> held(const std::vector<ContactsSource::Ptr>& sources)
{
    // Returning by value copies the references too, so a source that unregisters during a loop
    // stays valid until that loop ends.
    return sources;
}

// Appends to out without clearing it. The space goes in when both names are present: "Ann" and
// "Lee" give "ANN LEE", while a lone last name gives "LEE" with no leading space.
void appendJoinedUpper(std::string& out, const ContactInfo& r)
{
    std::string joined = r.firstName;
    if (!r.firstName.empty() && !r.lastName.empty()) joined += ' ';
    joined += r.lastName;
    Utils::appendUpperUtf8(out, joined);
}

} // namespace

// Retries the sync for one owner. It keeps the owner's uid instead of a list pointer and looks the
// list up when it fires, so a list that is gone by then is simply not found.
class AContactsList::ResyncTimer : public UITimer {
public:
    ResyncTimer(NetClient* client, uint32_t channel, uint64_t owner)
        : UITimer(client, channel), m_client(client), m_owner(owner)
    {}

    bool onTimer() override
    {
        // No retry without a ready client: onClientReady starts a sync itself once the connection
        // is back.
        if (!m_client->hasClient(channel()) || !m_client->isReady(channel())) return false;
        LOG_DBG("ZAZ::UI try resync contacts after error ...");
        if (AContactsList* list = m_client->findContactsList(channel(), m_owner)) list->syncContacts();
        return false;
    }

private:
    NetClient* m_client; // the timer holds its reference
    uint64_t m_owner;
};

AContactsList::AContactsList(NetClient* client, uint32_t channel, uint32_t mode)
    : m_client(client), m_channel(channel), m_mode(mode)
{
    // Paired with the release at the end of the destructor. The client may be null, and the
    // methods that use it check for that.
    if (m_client) m_client->addRef();
}

AContactsList::~AContactsList()
{
    if (m_resyncTimer) m_resyncTimer->stop();
    m_resyncTimer = nullptr;
    std::vector<ContactsSource::Ptr> sources;
    sources.swap(m_sources);
    // Already unregistered by the swap: each detach only lets go of its filter (and its helpers).
    for (ContactsSource::Ptr& s : sources) {
        s->detach();
        s = nullptr;
    }
    // A contact can outlive the list when someone else holds a reference, so its queued actions,
    // which were given this list, must go now.
    for (const ContactsArray::Entry& e : m_contacts) e.contact->cancelActions();
    for (auto& [uid, contact] : m_temporary) {
        contact->cancelActions(); // their actions link back to this list
        // A temporary contact may live on with its caller and must not point back to a destroyed
        // list.
        contact->owner = nullptr;
    }
    m_temporary.clear();
    m_byId.clear();
    m_byUser.clear();
    m_contacts.clear();
    if (m_client) m_client->release();
}

uint64_t AContactsList::ownerUid() const noexcept
{
    return m_persona ? m_persona->uid() : 0;
}

// The contact comes back with one reference that belongs to the caller. Callers that list it
// release that reference after notifyAdded, when the array holds its own.
AContact* AContactsList::newContact(uint64_t ownerUid)
{
    auto* contact = new AContact(ownerUid);
    contact->setNetClient(m_client, m_channel);
    return contact;
}

void AContactsList::onContactsReady()
{
    LOG_EVT("ZAZ::UI:: contacts ready");
}

void AContactsList::addSource(ContactsSource* source)
{
    m_sources.emplace_back(source);
}

// Takes out one entry per call and does nothing for an unknown source. addSource does not look for
// duplicates, so a source added twice is notified twice until it is removed twice.
void AContactsList::removeSource(ContactsSource* source)
{
    auto it = std::find(m_sources.begin(), m_sources.end(), source);
    if (it == m_sources.end()) return;
    m_sources.erase(it);
}

AUsersList* AContactsList::usersList() const
{
    return m_persona ? m_persona->usersList() : nullptr;
}

bool AContactsList::rosterInContacts() const
{
    return m_client && m_client->isRosterInContacts(m_channel);
}

void AContactsList::sendSync(uint64_t version, bool mirror)
{
    if (!m_client || !m_persona) return;
    (new ZAZSyncContactsRequest(*m_persona, version, mirror))->send();
}

bool AContactsList::actionsReady() const
{
    return m_client && m_client->isReady(m_channel);
}

// Without a client there is no queue to post to and fn runs before this returns, so callers must
// have finished their own changes by the time they call it.
void AContactsList::postLater(std::function<void()> fn)
{
    if (m_client)
        m_client->postToUI2(m_channel, std::move(fn));
    else
        fn();
}

// Carries the id and not the contact, because the contact may be removed before the posted call
// runs; the lookup then fails and is logged. The captured reference keeps the list itself alive
// until then.
void AContactsList::postChange(uint64_t id, bool resort)
{
    Ptr self(this);
    postLater([self, id, resort] {
        if (AContact* c = self->findById(id))
            self->notifyChanged(c, resort);
        else
            LOG_WRN("ZAZ::UI:: contact %llu not found for update", ull(id));
    });
}

namespace {

// adopt takes over the reference the action is born with, and it is dropped on return. The pointer
// handed back therefore carries no reference for the caller.
template <class Action, class... Args>
Action* queue(AContact* contact, bool ready, Args&&... args)
{
    auto action = RefObj::Ptr<Action>::adopt(new Action(contact, std::forward<Args>(args)...));
    contact->addAction(action.get(), ready);
    return action.get();
}

} // namespace

// Reuses the contact already shown for the user, such as a roster member's, and creates one
// otherwise. If that contact is in the address book already, it is returned untouched and no
// action is queued. The returned pointer carries no extra reference.
AContact* AContactsList::addUserToAdressBook(uint64_t uid, const ContactInfo* record)
{
    AContact* contact = shownForUser(uid);
    if (!contact) {
        LOG_EVT("ZAZ::UI create new contact for user %llu", ull(uid));
        AUsersList* users = usersList();
        AUser* user = users ? users->findUser(uid, AUsersList::Create, record) : nullptr;
        contact = newContact(ownerUid());
        contact->setUser(user);
        if (!user && record) contact->setUserInfo(*record);
        // Filed before notifyAdded, so that a callback looking up this user finds the contact.
        m_byUser[uid] = contact;
        notifyAdded(contact);
        contact->release();
    } else if (contact->inAddressBook()) {
        LOG_PNC("ZAZ: contact for user %llu already in adress book with id %llu", ull(uid), ull(contact->abInfo.id));
        return contact;
    }
    queue<CntAddAction>(contact, actionsReady(), this, m_client, m_channel, true);
    // Sets the confirmation at once, ahead of the queued action's outcome. Status 0 or 1 gives 1,
    // and 3 or 5 gives 2; requestToConnect refuses an address-book contact with either value.
    // Other statuses leave the field as it is.
    switch (contact->connectionStatus()) {
    case 0:
    case 1: contact->abInfo.confirmation = 1; break;
    case 3:
    case 5: contact->abInfo.confirmation = 2; break;
    default: break;
    }
    return contact;
}

// A non-zero user id is logged but does not stop the creation. The contact enters the array
// without an entry in the id map; mapContact is what files it under its id.
AContact* AContactsList::createContact(const ContactInfo& record)
{
    if (record.userId != 0)
        LOG_PNC("ZAZ::UI:: unexpected case, try create contact with non zero user id %llu", ull(record.userId));
    AContact* contact = newContact(ownerUid());
    ContactInfo copy;
    copy.assign(record, true);
    contact->setABInfo(copy);
    queue<CntAddAction>(contact, actionsReady(), this, m_client, m_channel, false);
    contact->updateFlags();
    notifyAdded(contact);
    contact->release();
    return contact;
}

void AContactsList::saveContact(uint64_t id, const ContactInfo& record)
{
    AContact* contact = findById(id);
    if (!contact) {
        LOG_PNC("ZAZ::UI contact %llu not found for save new info", ull(id));
        return;
    }
    // The action gets its own copy, since the caller's record is just a reference that may end
    // before a queued action runs.
    auto held = ContactInfo::Ptr::adopt(new ContactInfo());
    held->assign(record, true);
    queue<CntSaveAction>(contact, actionsReady(), this, m_client, m_channel, held.get());
    // updateName runs here, before the post, and its result decides whether the posted change
    // sorts the array again.
    postChange(id, contact->updateName());
}

void AContactsList::setFavorite(uint64_t id, bool favorite)
{
    AContact* contact = findById(id);
    if (!contact) {
        LOG_PNC("ZAZ::UI contact %llu not found for set favorite to %i", ull(id), favorite ? 1 : 0);
        return;
    }
    LOG_EVT("ZAZ::UI contact %llu set favorite to %i", ull(id), favorite ? 1 : 0);
    queue<CntFavoriteAction>(contact, actionsReady(), this, m_client, m_channel, favorite);
    postChange(id, false);
}

// Queues the deletion and announces a change. The contact stays listed until removeContact takes
// it out.
void AContactsList::removeFromAdressBook(uint64_t id)
{
    AContact* contact = findById(id);
    if (!contact) {
        LOG_PNC("ZAZ::UI contact %llu not found for remove from adressbook", ull(id));
        return;
    }
    queue<CntDelAction>(contact, actionsReady(), this, m_client, m_channel);
    postChange(id, false);
}

// Returns the contact the request was made for, or null when it is refused: no user id, a phone
// uid, or a confirmation of 1 or 2. A user outside the address book is added to it instead of
// getting a separate connect action.
AContact* AContactsList::requestToConnect(AContact* contact)
{
    const uint64_t uid = contact->userId();
    if (uid == 0 || isPhoneUID(uid)) {
        LOG_PNC("ZAZ::UI:: unable request to connect for not tallik contact %p", static_cast<void*>(contact));
        return nullptr;
    }
    if (!contact->inAddressBook()) return addUserToAdressBook(uid, &contact->activeRecord());
    if (contact->abInfo.confirmation == 1 || contact->abInfo.confirmation == 2) {
        LOG_PNC("ZAZ::UI:: unable request to connect for contact %p %llu with confirmation status %u",
                static_cast<void*>(contact), ull(contact->abInfo.id), contact->abInfo.confirmation);
        return nullptr;
    }
    queue<CntRequestToConnectAction>(contact, actionsReady(), this, m_client, m_channel);
    postChange(contact->abInfo.id, false);
    return contact;
}

void AContactsList::applyConnectRequest(AContact* contact, bool accept)
{
    const uint64_t uid = contact->userId();
    if (uid == 0 || isPhoneUID(uid)) {
        LOG_PNC("ZAZ::UI:: unable apply connect request for not tallik contact %p", static_cast<void*>(contact));
        return;
    }
    queue<CntApplyConnectRequestAction>(contact, actionsReady(), this, m_client, m_channel, accept);
    // Holds the contact itself, not its id, because a contact with a connect request need not be
    // in the address book. The sources are not notified from here.
    Ptr self(this);
    AContact::Ptr held(contact);
    postLater([self, held] { self->onContactChanged(held.get()); });
}

void AContactsList::resyncAll()
{
    LOG_EVT("ZAZ::UI resync all contacts of persona %llu", ull(ownerUid()));
    // Version 0 discards the sync position, so the next request does not continue from the last
    // finished sync.
    m_version = 0;
    syncContacts();
}

AContact* AContactsList::shownForUser(uint64_t uid) const
{
    auto it = m_byUser.find(uid);
    return it == m_byUser.end() ? nullptr : it->second;
}

AContact* AContactsList::findById(uint64_t id) const
{
    auto it = m_byId.find(id);
    return it == m_byId.end() ? nullptr : it->second;
}

// With matchPhone a phone uid is turned into its number and compared with the numbers of the
// listed contacts, so it can find a contact filed under another user id or none.
AContact* AContactsList::findByUID(uint64_t uid, bool matchPhone)
{
    if (matchPhone && isPhoneUID(uid)) {
        std::string text;
        appendE164(uid, text);
        return findForPhoneNumber(text);
    }
    return shownForUser(uid);
}

// Walks the array and returns the first match. Text without digits gives null at once, before an
// empty number could be compared.
AContact* AContactsList::findForPhoneNumber(Utils::StrSlice text)
{
    std::string digits;
    appendDigits(digits, text);
    if (digits.empty()) return nullptr;
    for (const ContactsArray::Entry& e : m_contacts)
        if (e.contact->hasNumber(digits, true)) return e.contact.get();
    return nullptr;
}

// The caller owns one reference of the result in every case, found or new. The search goes from
// the shown contact to the temporary ones, then, for a phone uid, to a contact with that number; a
// new contact is made last and is not put in the array.
AContact* AContactsList::needForUser(uint64_t uid)
{
    AContact* found = shownForUser(uid);
    if (!found) {
        auto it = m_temporary.find(uid);
        if (it != m_temporary.end()) found = it->second;
    }
    if (!found && isPhoneUID(uid)) found = findByUID(uid, true);
    if (found) {
        found->addRef();
        return found;
    }
    AUsersList* users = usersList();
    AUser* user = users ? users->findUser(uid, AUsersList::Create) : nullptr;
    AContact* contact = newContact(ownerUid());
    contact->setUser(user);
    if (!user) return contact; // nothing to key a temporary entry by: the caller's own contact
    LOG_DBG("ZAZ::UI Add tmp contact %p to owner %p with uid %llu : %llu : %p", static_cast<void*>(contact),
            static_cast<void*>(this), ull(ownerUid()), ull(uid), static_cast<void*>(user));
    contact->owner = this;
    m_temporary[uid] = contact;
    return contact;
}

void AContactsList::eraseTmpContact(uint64_t uid)
{
    m_temporary.erase(uid);
}

// Builds the upper-case address-book name of a contact that has a user; without one the text is
// empty. The shown contact also gets the names of its duplicates, one per line: "Ann Lee" with a
// duplicate "Annie" gives "ANN LEE", a line break and "ANNIE".
void AContactsList::updateAltNames(AContact* contact)
{
    std::string text;
    if (contact->user()) {
        appendJoinedUpper(text, contact->abInfo);
        // The count spares contacts without duplicates a walk through the whole id map.
        if (contact->duplicates > 0 && !contact->hasFlag(AContact::Duplicate)) {
            const uint64_t uid = contact->userId();
            for (const auto& [id, other] : m_byId) {
                if (other == contact || other->userId() != uid || !other->hasFlag(AContact::Duplicate)) continue;
                text += '\n';
                appendJoinedUpper(text, other->abInfo);
            }
        }
    }
    if (text == contact->altNames) return;
    contact->altNames = std::move(text);
    // A duplicate's name is part of the shown contact's text, so that text is rebuilt as well. The
    // return above for unchanged text keeps this from running on each notification.
    if (contact->hasFlag(AContact::Duplicate))
        if (AContact* shown = shownForUser(contact->userId()); shown && shown != contact) updateAltNames(shown);
}

// The contact is in the array before any callback runs, so the list's own hook and then the
// sources see it as listed.
void AContactsList::notifyAdded(AContact* contact)
{
    m_contacts.insert(contact, 0);
    updateAltNames(contact);
    onContactAdded(contact);
    for (const ContactsSource::Ptr& s : held(m_sources)) s->onContactAdded(contact);
}

void AContactsList::notifyChanged(AContact* contact, bool resort)
{
    if (resort) m_contacts.resort();
    updateAltNames(contact);
    onContactChanged(contact);
    for (const ContactsSource::Ptr& s : held(m_sources)) s->onContactChanged(contact, resort);
}

void AContactsList::notifyDropped(AContact* contact)
{
    // The array may hold the last reference, and the callbacks below still need the contact after
    // its removal.
    AContact::Ptr keep(contact);
    // No map may point at a contact the array no longer holds.
    if (auto it = m_byUser.find(contact->userId()); it != m_byUser.end() && it->second == contact) m_byUser.erase(it);
    if (auto it = m_byId.find(contact->abInfo.id); it != m_byId.end() && it->second == contact) m_byId.erase(it);
    // Its queued changes concern an entry the list no longer has.
    contact->cancelActions();
    m_contacts.remove(contact);
    onContactRemoved(contact);
    for (const ContactsSource::Ptr& s : held(m_sources)) s->onContactRemoved(contact);
}

// Does nothing until a sync is done; onSyncDone then sets the watch on the users known so far. A
// disconnect clears m_ready and suspends this again.
void AContactsList::watch(AUser* user)
{
    if (user && m_ready && m_mode != NoSync) user->setWatched(true);
}

// Makes the contact the one shown for its user or marks it as a duplicate. Among address-book
// contacts of one user the lowest id is shown and counts the others. With 7 shown, an arriving 12
// becomes a duplicate and 7 counts 1; if 5 then arrives, 7 becomes a duplicate too and 5 counts 1
// + 1 = 2.
void AContactsList::attachUser(AContact* contact)
{
    const uint64_t uid = contact->userId();
    AUsersList* users = usersList();
    if (AUser* user = users ? users->findUser(uid, AUsersList::Create, &contact->abInfo) : nullptr)
        contact->setUser(user);
    auto it = m_byUser.find(uid);
    if (it == m_byUser.end()) {
        m_byUser[uid] = contact;
        watch(contact->user());
        return;
    }
    AContact* old = it->second;
    if (old == contact) return;
    if (old->inAddressBook()) {
        if (old->abInfo.id == contact->abInfo.id) {
            LOG_PNC("ZAZ::UI try reasing same contact %llu %p vs %p for user %llu", ull(contact->abInfo.id),
                    static_cast<void*>(old), static_cast<void*>(contact), ull(uid));
            return;
        }
        if (old->abInfo.id < contact->abInfo.id) {
            LOG_DBG("ZAZ::UI keep old contact %llu for user %llu %llu mark as duplicate", ull(old->abInfo.id), ull(uid),
                    ull(contact->abInfo.id));
            contact->setFlag(AContact::Duplicate, true);
            ++old->duplicates;
            return;
        }
        LOG_DBG("ZAZ::UI replace old contact %llu for user %llu with new %llu", ull(old->abInfo.id), ull(uid),
                ull(contact->abInfo.id));
        old->setFlag(AContact::Duplicate, true);
        contact->duplicates = old->duplicates + 1;
        old->duplicates = 0;
        it->second = contact;
        // Just the demoted contact is announced here. updateContactInfo announces the new one
        // itself after this returns.
        notifyChanged(old, false);
        watch(contact->user());
        return;
    }
    LOG_DBG("ZAZ::UI:: contact %llu merged with roster member %llu", ull(contact->abInfo.id), ull(uid));
    // Erased before the drop, because notifyDropped would erase the same entry and leave the
    // iterator invalid.
    m_byUser.erase(it);
    // The member's own contact would otherwise stay listed beside the address-book one.
    if (m_contacts.find(old, false) != m_contacts.end()) notifyDropped(old);
    m_byUser[uid] = contact;
    watch(contact->user());
}

// Gives up the contact's place for its user. False means the user keeps a roster place and no
// other contact can take over, so the map entry is still there and the caller must decide what
// becomes of it.
bool AContactsList::detachUser(AContact* contact)
{
    const uint64_t uid = contact->userId();
    if (contact->hasFlag(AContact::Duplicate)) {
        LOG_DBG("ZAZ::UI detach duplicated contact %llu from user %llu", ull(contact->abInfo.id), ull(uid));
        contact->setFlag(AContact::Duplicate, false);
        if (AContact* shown = shownForUser(uid); shown && shown->duplicates > 0) --shown->duplicates;
        return true;
    }
    // Another address-book contact of the same user takes over. If 5 was shown with a count of 2,
    // its successor is no longer a duplicate and counts 1. The contact itself is skipped because
    // it may still be in the id map.
    for (const auto& [id, other] : m_byId) {
        if (other == contact || other->userId() != uid) continue;
        LOG_DBG("ZAZ::UI reuse contact %llu from user %llu instead of %llu", ull(id), ull(uid),
                ull(contact->abInfo.id));
        other->setFlag(AContact::Duplicate, false);
        other->duplicates = contact->duplicates > 0 ? contact->duplicates - 1 : 0;
        contact->duplicates = 0;
        m_byUser[uid] = other;
        notifyChanged(other, false);
        return true;
    }
    if (contact->user() && contact->user()->keepsRosterPlace()) return false;
    LOG_DBG("ZAZ::UI detach contact %llu from user %llu", ull(contact->abInfo.id), ull(uid));
    if (auto it = m_byUser.find(uid); it != m_byUser.end() && it->second == contact) m_byUser.erase(it);
    return true;
}

void AContactsList::mapContact(AContact* contact)
{
    LOG_DBG("ZAZ::UI map contact %p as %llu", static_cast<void*>(contact), ull(contact->abInfo.id));
    m_byId[contact->abInfo.id] = contact;
    notifyChanged(contact, false);
}

// Finds the entry by id, then by user, and creates one if neither fits. The record is changed when
// it has no id but its user's entry does: it takes over that id.
void AContactsList::updateContactInfo(ContactInfo& record)
{
    // A record that arrives during a full sync proves its contact still exists, so onSyncDone must
    // not remove it.
    if (record.id != 0) m_pendingRemoval.erase(record.id);
    LOG_DBG("Update contact info for %llu user id %llu", ull(record.id), ull(record.userId));
    AContact* known = findById(record.id);
    if (!known && record.userId != 0) {
        if (AContact* shown = shownForUser(record.userId)) {
            // The user's contact has no address-book id yet, as with a plain roster member, so the
            // record completes it instead of adding a second contact.
            if (shown->abInfo.id == 0) {
                if (record.id != 0) {
                    LOG_DBG("ZAZ::UI map contact %p as %llu", static_cast<void*>(shown), ull(record.id));
                    m_byId[record.id] = shown;
                }
                known = shown;
            } else if (record.id == 0) {
                // A record without an id updates the user's entry and keeps its id: the entry
                // stays filed under it.
                record.id = shown->abInfo.id;
                known = shown;
            } else {
                LOG_WRN("ZAZ::UI create new contact %llu for user %llu because already have %llu", ull(record.id),
                        ull(record.userId), ull(shown->abInfo.id));
            }
        }
    }
    if (known) {
        // Copied before the record is applied, since the comparison at the end decides whether the
        // array must be sorted again.
        const std::string oldName = known->displayName;
        if (record.userId != known->userId()) {
            LOG_DBG("ZAZ::UI Contact %llu userId changed from %llu to %llu", ull(record.id), ull(known->userId()),
                    ull(record.userId));
            if (known->userId() != 0) {
                // Keeps the user alive past setUser(nullptr), as it is still needed to give the
                // roster member a contact of its own.
                AUser::Ptr user(known->user());
                if (!detachUser(known)) {
                    LOG_DBG("ZAZ::UI roster member %llu detached from contact %llu", ull(known->userId()),
                            ull(record.id));
                    // With the old entry gone, onRosterUserAdded finds no contact for the user and
                    // creates a new one rather than reusing this one.
                    m_byUser.erase(known->userId());
                    known->setUser(nullptr);
                    if (user) onRosterUserAdded(user.get());
                }
                known->setUser(nullptr);
            }
            // Set before attachUser, which hands this record to the users list along with the user
            // id.
            known->abInfo.userId = record.userId;
            if (record.userId != 0) {
                attachUser(known);
                watch(known->user()); // a duplicate's user too
            }
        }
        known->setABInfo(record);
        notifyChanged(known, known->displayName != oldName);
        return;
    }
    AContact* contact = newContact(ownerUid());
    contact->setABInfo(record);
    LOG_DBG("ZAZ::UI map contact %p as %llu", static_cast<void*>(contact), ull(record.id));
    // Both maps are filled before notifyAdded so that callbacks can find the contact. A record
    // without an id is left out of the id map, where such records would overwrite each other under
    // 0.
    if (record.id != 0) m_byId[record.id] = contact;
    if (contact->userId() != 0) attachUser(contact);
    notifyAdded(contact);
    contact->release();
}

// Drops the contact unless its user keeps a roster place. In that case it stays listed and loses
// just its address-book record.
void AContactsList::removeContact(uint64_t id)
{
    auto it = m_byId.find(id);
    if (it == m_byId.end()) {
        LOG_DBG("ZAZ::UI contact %llu not found for remove", ull(id));
        return;
    }
    // Holds the contact through the removal, which may take away the array's reference.
    AContact::Ptr contact(it->second);
    m_byId.erase(it);
    contact->cancelActions();
    if (!contact->user() || detachUser(contact.get())) {
        LOG_EVT("ZAZ::UI remove contact %llu [%s]", ull(id), contact->displayName.c_str());
        notifyDropped(contact.get());
        return;
    }
    LOG_EVT("ZAZ::UI contact %llu [%s] removed from adress book but remain in roster", ull(id),
            contact->displayName.c_str());
    ContactInfo empty;
    const bool resort = contact->setABInfo(empty);
    notifyChanged(contact.get(), resort);
}

// Notes each known id as a candidate for removal; updateContactInfo strikes out those that arrive.
// With 3, 5 and 9 listed and records for 3 and 9, onSyncDone removes 5. Contacts with id 0 are not
// candidates, so roster members and unsaved contacts survive.
void AContactsList::beginFullSync()
{
    m_pendingRemoval.clear();
    for (const ContactsArray::Entry& e : m_contacts)
        if (e.contact->abInfo.id != 0) m_pendingRemoval.insert(e.contact->abInfo.id);
}

void AContactsList::onSyncDone(uint64_t version)
{
    if (!m_pendingRemoval.empty()) {
        LOG_EVT("ZAZ::UI need remove %u contacts after sync", static_cast<unsigned>(m_pendingRemoval.size()));
        // Swapped out first, so the loop walks a set that callbacks from removeContact cannot
        // alter.
        std::set<uint64_t> ids;
        ids.swap(m_pendingRemoval);
        for (uint64_t id : ids) removeContact(id);
    }
    // Stored once the sync is complete: one that breaks off leaves the old version, and the next
    // request starts from there.
    m_version = version;
    m_ready = true;
    LOG_INF("ZAZ::UI %u contacts ready, version %llu", static_cast<unsigned>(m_contacts.size()), ull(version));
    if (m_mode != NoSync)
        for (const auto& [uid, contact] : m_byUser)
            if (AUser* user = contact->user(); user && !user->keepsRosterPlace()) user->setWatched(true);
    onContactsReady();
}

void AContactsList::syncContacts()
{
    if (m_mode == NoSync) return;
    LOG_EVT("ZAZ::UI sync contacts for persona %llu with version %016llX", ull(ownerUid()), ull(m_version));
    sendSync(m_version, m_mode == SyncMirrored);
}

void AContactsList::resyncForMirror()
{
    if (m_mode != SyncMirrored) return;
    LOG_EVT("ZAZ::UI resync contacts of persona %llu for the second client", ull(ownerUid()));
    // The version is reset even when the persona is not ready, so that a later sync still starts
    // from 0.
    m_version = 0;
    if (m_persona && m_persona->isReady()) syncContacts();
}

void AContactsList::setupResyncTimer()
{
    LOG_DBG("ZAZ::AContactsList setup sync retry timer on 30 seconds");
    if (!m_client) return;
    // Created on first use and started again on later calls.
    if (!m_resyncTimer) m_resyncTimer = UITimer::Ptr::adopt(new ResyncTimer(m_client, m_channel, ownerUid()));
    m_resyncTimer->start(kResyncMs);
}

void AContactsList::setSuggestions(uint64_t version, std::vector<uint64_t> uids)
{
    LOG_INF("ZAZ::UI %llu receive suggested list version %016llX size %u", ull(ownerUid()), ull(version),
            static_cast<unsigned>(uids.size()));
    // Stored before the sources are told, so they read the new list when they react.
    m_suggestionsVersion = version;
    m_suggestions = std::move(uids);
    for (const ContactsSource::Ptr& s : held(m_sources)) s->onSuggestionsChanged();
}

// Sources hear of the connection first, then waiting actions are started, and the sync comes last.
// In NoSync mode the actions still run but nothing is requested.
void AContactsList::onClientReady()
{
    if (!rosterInContacts()) return;
    for (const ContactsSource::Ptr& s : held(m_sources)) s->onClientReady();
    // A copy with references, because a started action may change the array during the walk.
    std::vector<AContact::Ptr> contacts;
    for (const ContactsArray::Entry& e : m_contacts) contacts.emplace_back(e.contact);
    for (const AContact::Ptr& c : contacts) c->runFirstActionOnReady();
    if (m_mode == NoSync) return;
    sendReadyCommand();
    syncContacts();
}

void AContactsList::sendReadyCommand()
{
    ZAZ::Client* session = m_client ? m_client->session() : nullptr;
    if (!session || !session->impl()) return;
    const uint64_t owner = ownerUid();
    session->impl()->sendRequest(new UCP::PKT::ContactCmd(kReadyCommand, owner, 0), owner);
}

void AContactsList::onClientDisconnected()
{
    // Users attached from now on are not watched until the next onSyncDone. The retry timer stops
    // too, since onClientReady syncs again.
    m_ready = false;
    if (m_resyncTimer) m_resyncTimer->stop();
    for (const ContactsSource::Ptr& s : held(m_sources)) s->onClientDisconnected();
}

// Updates the user's shown contact or lists a new one. Also used by updateContactInfo when a
// roster member is separated from its address-book contact.
void AContactsList::onRosterUserAdded(AUser* user)
{
    if (!rosterInContacts()) return;
    const uint64_t uid = user->userId();
    if (AContact* c = shownForUser(uid)) {
        const bool resort = c->setUser(user);
        notifyChanged(c, resort);
    } else {
        AContact* contact = newContact(ownerUid());
        contact->setUser(user);
        m_byUser[uid] = contact;
        notifyAdded(contact);
        contact->release();
    }
    // A temporary contact may exist for the same user and needs the new state too. It is not in
    // the array, so the list's own hook is called and the sources are not.
    if (auto it = m_temporary.find(uid); it != m_temporary.end()) {
        it->second->setUser(user);
        onContactChanged(it->second);
    }
}

void AContactsList::onRosterUserChanged(AUser* user)
{
    if (!rosterInContacts()) return;
    const uint64_t uid = user->userId();
    if (AContact* c = shownForUser(uid)) {
        const bool resort = c->setUser(user);
        notifyChanged(c, resort);
    }
    if (auto it = m_temporary.find(uid); it != m_temporary.end()) {
        it->second->setUser(user);
        onContactChanged(it->second);
    }
}

// An address-book contact outlives its user's place in the roster and is just refreshed; one
// without an id was listed for the roster alone and is dropped.
void AContactsList::onRosterUserRemoved(AUser* user)
{
    if (!rosterInContacts()) return;
    const uint64_t uid = user->userId();
    AContact* c = shownForUser(uid);
    if (!c) {
        LOG_PNC("ZAZ::UI contact for removed user %llu not found", ull(uid));
        return;
    }
    if (c->abInfo.id != 0) {
        const bool resort = c->setUser(user);
        notifyChanged(c, resort);
        return;
    }
    m_byUser.erase(uid);
    notifyDropped(c);
}

// Announces a change for a contact this list still files. Comparing pointers rejects an old object
// whose id or user now belongs to another contact. The id lookup also covers duplicates, which the
// user map does not point at.
void AContactsList::updateContact(AContact* contact, bool resorted)
{
    if (contact->hasFlag(AContact::Unidentified)) {
        onContactChanged(contact);
        for (const ContactsSource::Ptr& s : held(m_sources)) s->onUnidentifiedContactChanged(contact, resorted);
        return;
    }
    if (findById(contact->abInfo.id) == contact || shownForUser(contact->userId()) == contact) {
        notifyChanged(contact, resorted);
        return;
    }
    LOG_WRN("ZAZ::UI:: contact %llu : %llu not found for update", ull(contact->abInfo.id), ull(contact->userId()));
}

} // namespace ZAZ::UI
