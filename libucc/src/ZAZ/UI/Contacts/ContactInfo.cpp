/*
 * Moves a contact record between its key/value form in packets and its members, and fills it from
 * a user's record or profile text. read adds to what the record already holds: single values are
 * overwritten, while numbers and social ids are appended, so a reused record needs clearing first.
 * write sends fewer fields than read accepts; chat id, group values, visibility and confirmation,
 * for instance, are not sent. Profile text goes through applyProfile whether it comes from a
 * packet or a user.
 */
#include "ZAZ/UI/Contacts/ContactInfo.h"

#include "Log/Log.h"
#include "UCP/PKT/KVCursor.h"
#include "UCP/PKT/KVPacket.h"
#include "Utils/Format.h"
#include "ZAZ/SocialInfo.h"
#include "ZAZ/UI/Contacts/AUser.h"
#include "ZAZ/UI/Contacts/AUserInfo.h"
#include "ZAZ/KVGroupReader.h"

namespace ZAZ::UI {

void ContactInfo::read(UCP::PKT::KVCursor& cursor, bool skipGroupEnd)
{
    // A number or social-id group at the cursor is the record's first entry, any other group its opener.
    const bool stepIn = cursor.hasEntry() && cursor.id() != KeyPhoneNumber && cursor.id() != KeySocialId;
    KVGroupReader::read(cursor, stepIn, skipGroupEnd, [this](const UCP::PKT::KVCursor& c) {
        switch (c.id()) {
        case KeyFirstName: c.copyString(firstName); break;
        case KeyLastName: c.copyString(lastName); break;
        case KeyChatId: chatId = c.getChatID(); break;
        case KeyId: id = c.getU64(); break;
        case KeyFlags: flags = c.getU32(); break;
        case KeyUserId: userId = c.getU64(); break;
        // Replaces the lists, so entry order matters: a number followed by a profile with two
        // numbers leaves two, while the profile followed by the number leaves three.
        case KeyProfile: applyProfile(c.getString()); break;
        case KeyPhoneNumber: phoneNumbers.push_back(KVGroupReader::readNested<PhoneNumberInfo>(c)); break;
        case KeyGroupId: groupId = c.getU64(); break;
        case KeyBio: c.copyString(BIO); break;
        case KeyAvatar: c.copyString(avatarURL); break;
        case KeyAuxValue: auxValue = c.getU64(); break;
        case KeySocialId: socialIds.push_back(KVGroupReader::readNested<SocialIdInfo>(c)); break;
        case KeyGroupAttr: groupAttr = c.getU32(); break;
        case KeyConfirmation: confirmation = c.getU32(); break;
        case KeyVisibility: visibility = c.getU64(); break;
        default: LOG_PNC("ZAZ::UI skip entry 0x%08X in contact info", c.key()); break;
        }
    });
}

void ContactInfo::write(UCP::PKT::KVPacket& p) const
{
    // Id 0 means the record has no address-book entry yet, so the key is left out. The other
    // single values are written even when zero or empty.
    if (id != 0) p.addU64(KeyId, id);
    p.addU32(KeyFlags, flags);
    p.addU64(KeyUserId, userId);
    p.addString(KeyFirstName, firstName);
    p.addString(KeyLastName, lastName);
    p.addString(KeyBio, BIO);
    p.addString(KeyAvatar, avatarURL);
    for (const PhoneNumberInfo& n : phoneNumbers) {
        p.beginGroup(KeyPhoneNumber);
        n.write(p);
        p.endGroup();
    }
    for (const SocialIdInfo& s : socialIds) {
        p.beginGroup(KeySocialId);
        s.write(p);
        p.endGroup();
    }
}

// Copies member by member, leaving the object's reference count alone. A field added to the record
// must be added here too, or saved and shown records will lose it.
void ContactInfo::assign(const ContactInfo& o, bool withId)
{
    if (&o == this) return;
    if (withId) id = o.id;
    userId = o.userId;
    auxValue = o.auxValue;
    groupId = o.groupId;
    groupAttr = o.groupAttr;
    flags = o.flags;
    chatId = o.chatId;
    visibility = o.visibility;
    firstName = o.firstName;
    lastName = o.lastName;
    avatarURL = o.avatarURL;
    BIO = o.BIO;
    phoneNumbers = o.phoneNumbers;
    socialIds = o.socialIds;
    confirmation = o.confirmation;
    mcStatus = o.mcStatus;
}

void ContactInfo::clear()
{
    id = userId = auxValue = groupId = 0;
    flags = groupAttr = confirmation = mcStatus = 0;
    firstName.clear();
    lastName.clear();
    avatarURL.clear();
    BIO.clear();
    phoneNumbers.clear();
    socialIds.clear();
}

void ContactInfo::fromUser(const AUser& user)
{
    fromUserInfo(user.info());
}

void ContactInfo::fromUserInfo(const AUserInfo& info)
{
    // The address-book id, chat id, confirmation and favourite bit are left alone, so an existing
    // entry can be refreshed from its user without losing them.
    userId = info.userId;
    firstName = info.firstName;
    lastName = info.lastName;
    applyProfile(info.profile);
    visibility = info.visibility;
    mcStatus = info.mcStatus;
    groupId = info.groupId;
}

void ContactInfo::applyProfile(Utils::StrSlice profile)
{
    SocialInfo social;
    // Empty text is not parsed; the values of a new SocialInfo then replace the avatar, biography,
    // lists and verified bit, so nothing from an earlier profile remains.
    if (!profile.empty()) social.fromJSON(profile);
    avatarURL = social.avatar;
    BIO = social.bio;
    phoneNumbers.clear();
    for (const SocialInfo::Phone& p : social.phones) phoneNumbers.push_back(PhoneNumberInfo::fromProfile(p));
    socialIds.clear();
    for (const SocialInfo::SocialId& s : social.socialIds) {
        SocialIdInfo id;
        id.protocol = s.protocol;
        id.label = s.label;
        id.value = s.value;
        id.type = s.type;
        socialIds.push_back(std::move(id));
    }
    // Changes the verified bit alone, since the favourite bit is not part of the profile: flags 1
    // become 3 for a verified user, and 3 become 1 otherwise.
    flags = social.verified ? (flags | Verified) : (flags & ~Verified);
}

void ContactInfo::dump(std::string& out) const
{
    Utils::appendFormat(out, "Contact info for user %llu, social ids: %u\r\n", static_cast<unsigned long long>(userId),
                        static_cast<unsigned>(socialIds.size()));
}

} // namespace ZAZ::UI
