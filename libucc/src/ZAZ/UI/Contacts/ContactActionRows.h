#pragma once
// ZAZ::UI contact action rows: what each action of the family (ContactAction) does apart. A row
// holds the action's own state and hides the ContactRow defaults it does differently. Hooks get the
// action; the contact they are handed may be null once the action is cancelled.
#include "ZAZ/UI/Contacts/ContactCommand.h"
#include "ZAZ/UI/Contacts/ContactInfo.h"

#include <cstdint>

namespace UCP::PKT {
class KVPacket;
}

namespace ZAZ::UI {

class AContact;
class AContactAction;

struct ContactRow {
    // Which newly queued actions a waiting one absorbs: none, its own kind, or every one.
    enum class Absorbs { None, Same, Every };
    static constexpr Absorbs kAbsorbs = Absorbs::None;
    // Room for entries in the command packet.
    static constexpr uint32_t kRoom = 0;

    void show(ContactInfo& /*record*/) const {}
    void absorb(const ContactRow& /*other*/) {}
    void starting(AContactAction& /*action*/) {}
    bool canSend(const AContact* contact) const { return contact != nullptr; }
    // The id the command is for: the contact's address-book entry.
    uint64_t entryId(const AContact* contact) const;
    void write(AContact* /*contact*/, UCP::PKT::KVPacket& /*packet*/) const {}
    void read(const UCP::PKT::KVPacket& /*packet*/) {}
    void replied(AContactAction& action);
    void refused(AContactAction& action);
    void done(AContactAction& action);
};

// Makes the contact a favourite (command 5) or clears it (6). Shows the value at once and absorbs
// later favourite actions, taking over their value.
struct FavoriteRow : ContactRow {
    static constexpr const char* kName = "CntFavoriteAction";
    static constexpr const char* kRequestName = "CntFavoriteRequest";
    static constexpr ContactCommand kSet = ContactCommand::SetFavorite;
    static constexpr ContactCommand kClear = ContactCommand::ClearFavorite;
    static constexpr Absorbs kAbsorbs = Absorbs::Same;

    explicit FavoriteRow(AContact* contact);
    FavoriteRow(AContact* contact, bool favorite);
    // Stores the value and shows it on the contact at once (its record's bit and its flags).
    void setFavorite(bool favorite);
    bool favorite() const noexcept { return m_favorite; }
    ContactCommand command() const noexcept { return m_favorite ? kSet : kClear; }
    void show(ContactInfo& record) const;
    void absorb(const FavoriteRow& other) { m_favorite = other.m_favorite; }
    void refused(AContactAction& action);

private:
    bool m_favorite = false;
};

// Adds a user (by user id) or a new entry (from the contact's record) to the address book (command
// 7); the reply gives the entry its id (key 4). A refusal keeps it first in the queue, sent again at
// the next ready.
struct AddRow : ContactRow {
    static constexpr const char* kName = "CntAddAction";
    static constexpr const char* kRequestName = "CntAddRequest";
    static constexpr ContactCommand kCommand = ContactCommand::Add;
    static constexpr uint32_t kKeyNewId = 4;
    static constexpr Absorbs kAbsorbs = Absorbs::Same;
    static constexpr uint32_t kRoom = 512;

    AddRow(AContact* contact, bool byUser);
    bool byUser() const noexcept { return m_byUser; }
    uint64_t entryId(const AContact*) const { return 0; }
    void write(AContact* contact, UCP::PKT::KVPacket& packet) const;
    void read(const UCP::PKT::KVPacket& packet);
    void replied(AContactAction& action);
    void refused(AContactAction& action);

private:
    void completedWithId(AContactAction& action, uint64_t id);

    uint64_t m_newId = 0;
    bool m_byUser;
};

// Removes the contact from the address book (command 8). Absorbs every later action; its completion
// removes the entry from the list.
struct DeleteRow : ContactRow {
    static constexpr const char* kName = "CntDelAction";
    static constexpr const char* kRequestName = "CntDelRequest";
    static constexpr ContactCommand kCommand = ContactCommand::Delete;
    static constexpr Absorbs kAbsorbs = Absorbs::Every;

    explicit DeleteRow(AContact* contact);
    void refused(AContactAction& action);
    void done(AContactAction& action);
};

// Saves a new address-book record of the contact (command 9). The record shows at once and replaces
// incoming ones while it waits; a later save replaces it.
struct SaveRow : ContactRow {
    static constexpr const char* kName = "CntSaveAction";
    static constexpr const char* kRequestName = "CntSaveRequest";
    static constexpr ContactCommand kCommand = ContactCommand::Save;
    static constexpr Absorbs kAbsorbs = Absorbs::Same;
    static constexpr uint32_t kRoom = 512;

    explicit SaveRow(AContact* contact);
    SaveRow(AContact* contact, ContactInfo* record);
    // Holds the record and copies it into the contact's address-book record (without its id).
    void setRecord(ContactInfo* record);
    const ContactInfo* record() const noexcept { return m_record.get(); }
    void show(ContactInfo& record) const;
    void absorb(const SaveRow& other) { m_record = other.m_record; }
    // The record goes with the contact's favourite flag as it is when the action starts.
    void starting(AContactAction& action);
    bool canSend(const AContact* contact) const { return contact && m_record; }
    void write(AContact* contact, UCP::PKT::KVPacket& packet) const;
    void refused(AContactAction& action);

private:
    ContactInfo::Ptr m_record;
};

// Asks the contact's user to connect (command 10); the address-book record shows the request as sent
// (confirmation 1) meanwhile.
struct RequestToConnectRow : ContactRow {
    static constexpr const char* kName = "CntRequestToConnectAction";
    static constexpr const char* kRequestName = "CntRequestToConnect";
    static constexpr ContactCommand kCommand = ContactCommand::RequestToConnect;

    explicit RequestToConnectRow(AContact* contact);
    void show(ContactInfo& record) const;
    void refused(AContactAction& action);
};

// Accepts or declines a user's request to connect (command 11 with the user id, flags 1 to accept).
struct ApplyConnectRequestRow : ContactRow {
    static constexpr const char* kName = "CntApplyConnectRequestAction";
    static constexpr const char* kRequestName = "CntApplyConnectRequest";
    static constexpr ContactCommand kCommand = ContactCommand::ApplyConnectRequest;

    ApplyConnectRequestRow(AContact* contact, bool accept);
    bool canSend(const AContact*) const { return true; }
    uint64_t entryId(const AContact*) const { return m_userId; }
    void write(AContact* contact, UCP::PKT::KVPacket& packet) const;
    void refused(AContactAction& action);

private:
    uint64_t m_userId;
    bool m_accept;
};

} // namespace ZAZ::UI
