/*
 * Converts a contact record between its key-value packet form, a user's info and the fields kept
 * here. read takes entries one by one and nests into phone number and social id groups, while
 * write emits the subset of fields that goes into a packet. The profile JSON, whether from a
 * packet or from a user, goes through applyProfile, which replaces the avatar, bio, numbers and
 * social ids as a whole.
 */
#include "ZAZ/UI/ContactInfo.h"

#include "Exception.h"
#include "Log/Log.h"
#include "UCP/PKT/KVCursor.h"
#include "UCP/PKT/KVPacket.h"
#include "Utils/Format.h"
#include "ZAZ/SocialInfo.h"
#include "ZAZ/UI/AUser.h"
#include "ZAZ/UI/AUserInfo.h"

namespace ZAZ::UI {

namespace {

// A number or social-id entry must open a group.
void needGroup(const UCP::PKT::KVCursor& cursor)
{
    // Checked before the nested read, which would otherwise take the entries after this one as the
    // group's content.
    if (!cursor.isGroupOpen())
        throw Exception(Utils::format("KV Entry 0x%08X type mismatch, need GROUP", cursor.key()));
}

} // namespace

// Fields without an entry in the packet keep their old values, and numbers and social ids are
// appended, so a fresh record is needed for an exact copy of the packet.
void ContactInfo::read(UCP::PKT::KVCursor& cursor, bool skipGroupEnd)
{
    // A number or social-id group at the cursor is the record's first entry, any other group its opener.
    if (cursor.hasEntry() && cursor.isGroupOpen() && cursor.id() != KeyPhoneNumber && cursor.id() != KeySocialId)
        cursor.next();
    while (cursor.hasEntry()) {
        const uint32_t key = cursor.key();
        // Key 0 ends the group. With skipGroupEnd the cursor moves past it, so the caller goes on
        // with what follows; without it the cursor stays on the end mark.
        if (key == 0) {
            if (skipGroupEnd) cursor.next();
            return;
        }
        switch (cursor.id()) {
        case KeyFirstName: cursor.copyString(firstName); break;
        case KeyLastName: cursor.copyString(lastName); break;
        case KeyChatId: chatId = cursor.getChatID(); break;
        case KeyId: id = cursor.getU64(); break;
        case KeyFlags: flags = cursor.getU32(); break;
        case KeyUserId: userId = cursor.getU64(); break;
        // The profile replaces both lists, so entry order matters: a number read before it is
        // dropped, one read after it is appended.
        case KeyProfile: applyProfile(cursor.getString()); break;
        case KeyPhoneNumber: {
            needGroup(cursor);
            // The nested read advances a copy. The outer cursor stays on the group's opener, from
            // where nextSibling steps over the whole group.
            UCP::PKT::KVCursor inner = cursor;
            PhoneNumberInfo number;
            number.read(inner, false);
            phoneNumbers.push_back(std::move(number));
            break;
        }
        case KeyGroupId: groupId = cursor.getU64(); break;
        case KeyBio: cursor.copyString(BIO); break;
        case KeyAvatar: cursor.copyString(avatarURL); break;
        case KeyAuxValue: auxValue = cursor.getU64(); break;
        case KeySocialId: {
            needGroup(cursor);
            UCP::PKT::KVCursor inner = cursor;
            SocialIdInfo social;
            social.read(inner, false);
            socialIds.push_back(std::move(social));
            break;
        }
        case KeyGroupAttr: groupAttr = cursor.getU32(); break;
        case KeyConfirmation: confirmation = cursor.getU32(); break;
        case KeyVisibility: visibility = cursor.getU64(); break;
        // An unknown entry is logged and passed over, so it doesn't stop the rest of the record
        // from being read.
        default: LOG_PNC("ZAZ::UI skip entry 0x%08X in contact info", key); break;
        }
        cursor.nextSibling();
    }
}

void ContactInfo::write(UCP::PKT::KVPacket& p) const
{
    // A zero id is left out, while the flags, user id and strings are written even when zero or
    // empty.
    if (id != 0) p.addU64(KeyId, id);
    p.addU32(KeyFlags, flags);
    p.addU64(KeyUserId, userId);
    p.addString(KeyFirstName, firstName);
    p.addString(KeyLastName, lastName);
    p.addString(KeyBio, BIO);
    p.addString(KeyAvatar, avatarURL);
    // Each number gets its own group, the form that read expects for this key.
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

void ContactInfo::assign(const ContactInfo& o, bool withId)
{
    if (&o == this) return;
    // With withId false the record keeps its own id and takes over the other's content.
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

// The record's id, confirmation and groupAttr are left as they were, and of the flags just
// Verified follows the profile.
void ContactInfo::fromUserInfo(const AUserInfo& info)
{
    userId = info.userId;
    firstName = info.firstName;
    lastName = info.lastName;
    applyProfile(info.profile);
    visibility = info.visibility;
    mcStatus = info.mcStatus;
    groupId = info.groupId;
}

// An empty profile skips the parsing and leaves social at its defaults, so old numbers, social ids
// and the Verified flag don't survive it.
void ContactInfo::applyProfile(Utils::StrSlice profile)
{
    SocialInfo social;
    if (!profile.empty()) social.fromJSON(profile);
    avatarURL = social.avatar;
    BIO = social.bio;
    phoneNumbers.clear();
    for (const SocialInfo::Phone& p : social.phones) {
        PhoneNumberInfo n;
        n.country = p.country;
        n.raw = p.extra;
        n.e164 = p.e164;
        n.international = p.global;
        n.local = p.local;
        n.label = p.name;
        n.flags = p.flags;
        phoneNumbers.push_back(std::move(n));
    }
    socialIds.clear();
    for (const SocialInfo::SocialId& s : social.socialIds) {
        SocialIdInfo id;
        id.protocol = s.protocol;
        id.label = s.label;
        id.value = s.value;
        id.type = s.type;
        socialIds.push_back(std::move(id));
    }
    // Touches the Verified bit alone; the other flags come from elsewhere and must be kept.
    flags = social.verified ? (flags | Verified) : (flags & ~Verified);
}

void ContactInfo::dump(std::string& out) const
{
    Utils::appendFormat(out, "Contact info for user %llu, social ids: %u\r\n", static_cast<unsigned long long>(userId),
                        static_cast<unsigned>(socialIds.size()));
}

} // namespace ZAZ::UI
