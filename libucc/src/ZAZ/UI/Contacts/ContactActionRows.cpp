/*
 * Each row here is a base class of its ContactAction, whose virtual overrides forward to the row's
 * functions; a row replaces a ContactRow default by hiding its name, not by overriding it.
 * Constructors mark the contact before anything is sent, write fills the command packet, and
 * replied, refused or done settle the outcome. The contact can be gone by the time an outcome
 * arrives, so those hooks check it before use.
 */
#include "ZAZ/UI/Contacts/ContactActionRows.h"

#include "Log/Log.h"
#include "UCP/PKT/KVCursor.h"
#include "UCP/PKT/KVPacket.h"
#include "ZAZ/LogValues.h"
#include "ZAZ/UI/Contacts/AContact.h"
#include "ZAZ/UI/Contacts/AContactAction.h"
#include "ZAZ/UI/Contacts/AContactsList.h"
#include "ZAZ/UI/Contacts/ContactActions.h"

namespace ZAZ::UI {

using LogValues::ull;

namespace {

// The address-book id of the action's contact, 0 once the action let it go.
uint64_t abId(AContactAction& action)
{
    const AContact* contact = action.contact();
    return contact ? contact->abInfo.id : 0;
}

} // namespace

uint64_t ContactRow::entryId(const AContact* contact) const
{
    // Needs a contact: makePacket calls canSend first, and the default canSend turns null away.
    return contact->abInfo.id;
}

void ContactRow::replied(AContactAction& action)
{
    // The qualified call skips virtual dispatch. A plain action.onReply() would land in
    // ContactAction::onReply, which calls this hook again without end. The same holds for refused
    // and done below.
    action.AContactAction::onReply();
}

void ContactRow::refused(AContactAction& action)
{
    action.AContactAction::onRefused();
}

void ContactRow::done(AContactAction& action)
{
    action.AContactAction::onDone();
}

namespace {

// Shows the favourite value on the contact: its address-book record's bit and its flags.
void showFavorite(const FavoriteRow& row, AContact* contact)
{
    if (!contact) return;
    row.show(contact->abInfo);
    contact->updateFlags();
}

} // namespace

// Leaves the contact untouched. Until setFavorite is called the value is false, so command() gives
// ClearFavorite.
FavoriteRow::FavoriteRow(AContact*) {}

FavoriteRow::FavoriteRow(AContact* contact, bool favorite) : m_favorite(favorite)
{
    showFavorite(*this, contact);
}

void FavoriteRow::setFavorite(bool favorite)
{
    m_favorite = favorite;
    // The downcast holds only because the row is a base of a CntFavoriteAction; setFavorite must
    // not be called on a row that stands alone.
    showFavorite(*this, static_cast<CntFavoriteAction*>(this)->contact());
}

void FavoriteRow::refused(AContactAction& action)
{
    LOG_PNC("ZAZ::UI change favorite for contact %llu failed", ull(abId(action)));
    ContactRow::refused(action);
}

void FavoriteRow::show(ContactInfo& record) const
{
    // Touches the favourite bit alone: flags 3 become 2 when clearing, so the verified bit
    // survives.
    record.flags = m_favorite ? (record.flags | ContactInfo::Favorite) : (record.flags & ~ContactInfo::Favorite);
}

AddRow::AddRow(AContact* contact, bool byUser) : m_byUser(byUser)
{
    contact->setFlag(AContact::AddedByAction, true);
}

void AddRow::write(AContact* contact, UCP::PKT::KVPacket& packet) const
{
    if (m_byUser)
        packet.addU64(ContactInfo::KeyUserId, contact->userId());
    else
        contact->activeRecord().write(packet);
}

void AddRow::read(const UCP::PKT::KVPacket& packet)
{
    // Reset first, so a reply without the key can't reuse an id from an earlier one. The
    // comparison covers the value type too: key 4 with another type is ignored.
    m_newId = 0;
    for (UCP::PKT::KVCursor c(packet); c.hasEntry(); c.nextSibling())
        if (c.key() == UCP::PKT::KVPacket::makeKey(kKeyNewId, UCP::PKT::KVPacket::U64)) m_newId = c.getU64();
}

void AddRow::replied(AContactAction& action)
{
    completedWithId(action, m_newId);
    // Dispatches virtually, unlike the defaults above; this row has no done of its own, so it ends
    // in AContactAction::onDone.
    action.onDone();
}

void AddRow::refused(AContactAction&)
{
    // Neither the base refusal nor onDone is called, so the action isn't completed and
    // AddedByAction stays set for the next try.
    LOG_PNC("ZAZ::UI add contact failed");
}

void AddRow::completedWithId(AContactAction& action, uint64_t id)
{
    AContact* contact = action.contact();
    if (!contact) return;
    LOG_DBG("ZAZ::UI::AContact[%p] %llu action %s[%p] completed, contact id %llu", static_cast<void*>(contact),
            ull(contact->abInfo.id), action.name, static_cast<void*>(&action), ull(id));
    contact->setFlag(AContact::AddedByAction, false);
    contact->abInfo.id = id;
    // The id is stored in the record before this call, as mapContact is handed just the contact. A
    // reply with id 77 maps the entry; one without an id leaves 0, which is not mapped.
    if (action.list() && id != 0) action.list()->mapContact(contact);
}

DeleteRow::DeleteRow(AContact* contact)
{
    contact->setFlag(AContact::Deleting, true);
}

void DeleteRow::done(AContactAction& action)
{
    AContact* contact = action.contact();
    AContactsList* list = action.list();
    if (!contact || !list) {
        action.AContactAction::onDone();
        return;
    }
    LOG_DBG("ZAZ::UI::AContact[%p] %llu action %s[%p] completed", static_cast<void*>(contact), ull(contact->abInfo.id),
            action.name, static_cast<void*>(&action));
    contact->setFlag(AContact::Deleting, false);
    // Copied before detach, because the contact is not touched after the action has let it go.
    const uint64_t id = contact->abInfo.id;
    action.detach();
    list->removeContact(id); // cancels the contact's actions, this one too
}

void DeleteRow::refused(AContactAction& action)
{
    LOG_PNC("ZAZ::UI delete contact %llu failed", ull(abId(action)));
    // The entry stays: the service still has it.
    if (AContact* contact = action.contact()) contact->setFlag(AContact::Deleting, false);
    action.resyncAfterRefusal();
    // Ends the action through the base version on purpose: action.onDone() would run
    // DeleteRow::done and remove the entry that the service still has.
    action.AContactAction::onDone();
}

SaveRow::SaveRow(AContact*) {}

SaveRow::SaveRow(AContact* contact, ContactInfo* record) : m_record(record)
{
    // Keeps the contact's own id, which entryId sends with the command: for entry 42, a new record
    // with id 0 still saves to 42. With a null record nothing is copied, and canSend then stops
    // the packet.
    if (contact && record) contact->abInfo.assign(*record, false);
}

void SaveRow::setRecord(ContactInfo* record)
{
    m_record = ContactInfo::Ptr(record);
    AContact* contact = static_cast<CntSaveAction*>(this)->contact();
    if (contact && record) contact->abInfo.assign(*record, false);
}

void SaveRow::show(ContactInfo& record) const
{
    if (m_record) record.assign(*m_record, true);
}

void SaveRow::starting(AContactAction& action)
{
    AContact* contact = action.contact();
    if (!m_record || !contact) return;
    // The favourite state may have changed since the record was made, and sending the old bit
    // would undo that. Other bits stay: flags 2 on a favourite contact become 3.
    const bool favorite = contact->hasFlag(AContact::Favorite);
    m_record->flags = favorite ? (m_record->flags | ContactInfo::Favorite) : (m_record->flags & ~ContactInfo::Favorite);
}

void SaveRow::refused(AContactAction& action)
{
    LOG_PNC("ZAZ::UI save contact failed");
    ContactRow::refused(action);
}

void SaveRow::write(AContact*, UCP::PKT::KVPacket& packet) const
{
    // Relies on canSend having found a record; there is no null check here.
    m_record->write(packet);
}

RequestToConnectRow::RequestToConnectRow(AContact* contact)
{
    contact->abInfo.confirmation = 1;
}

void RequestToConnectRow::refused(AContactAction& action)
{
    LOG_PNC("ZAZ::UI request to connect for contact %llu failed", ull(abId(action)));
    ContactRow::refused(action);
}

void RequestToConnectRow::show(ContactInfo& record) const
{
    record.confirmation = 1;
}

ApplyConnectRequestRow::ApplyConnectRequestRow(AContact* contact, bool accept)
    : m_userId(contact->userId()), m_accept(accept)
{}

void ApplyConnectRequestRow::refused(AContactAction& action)
{
    LOG_PNC("ZAZ::UI apply connect request for usert %llu failed", ull(m_userId));
    ContactRow::refused(action);
}

void ApplyConnectRequestRow::write(AContact*, UCP::PKT::KVPacket& packet) const
{
    // Declining writes nothing and leaves the field as the new packet has it.
    if (m_accept) packet.setU16At(18, 1);
}

} // namespace ZAZ::UI
