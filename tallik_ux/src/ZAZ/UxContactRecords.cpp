/*
 * Turns model contacts, numbers and users into flat C records for the UI and decides how many
 * numbers a record announces. Records start zeroed, so a field left unset reads as zero or an
 * empty view. The texts are borrowed, which means the model object must outlive the use of its
 * record. The row and user-block builders ask numbersShown before they fill in the number count.
 */
#include "TKD/Handle.h"
#include "ZAZ/UxContactRecords.h"

#include "TKD/Text.h"
#include "ZAZ/PhoneUID.h"
#include "ZAZ/UI/Session/AClient.h"
#include "ZAZ/UI/Contacts/AContact.h"
#include "ZAZ/UI/Contacts/AContactsFilter.h"
#include "ZAZ/UI/Contacts/AUser.h"
#include "ZAZ/UI/Contacts/ContactInfo.h"
#include "ZAZ/UxUser.h"

namespace ZAZ {

using TKD::view;

namespace {

// The visibility byte is the third byte of the visibility word; its high four bits decide.
uint32_t visibilityCode(const ZAZ::UI::ContactInfo& info) noexcept
{
    return static_cast<uint32_t>((info.visibility >> 20) & 0xFu);
}

// The confirmation status stands for the privacy mode of an address-book entry.
constexpr uint32_t kShownMode = 2;

} // namespace

tkd_zaz_ContactInfo UxContactRecords::contactInfo(const ZAZ::UI::ContactInfo& info, uint32_t numbersCount)
{
    tkd_zaz_ContactInfo r{};
    r.id = info.id;
    r.userId = info.userId;
    r.userId2 = info.userId;
    r.extra = info.visibility;
    r.numbersCount = numbersCount;
    r.socialIdsCount = static_cast<uint32_t>(info.socialIds.size());
    r.kind = info.flags;
    r.firstName = view(info.firstName);
    r.lastName = view(info.lastName);
    r.avatarUrl = view(info.avatarURL);
    r.bio = view(info.BIO);
    // The handle type is not const, hence the cast; the handle is the address of info itself, so
    // it dies with the model object.
    r.source = TKD::handleOf<tkd_zaz_cni>(const_cast<ZAZ::UI::ContactInfo*>(&info));
    return r;
}

tkd_zaz_ContactInfo UxContactRecords::contactInfo(const ZAZ::UI::ContactInfo& info)
{
    return contactInfo(info, static_cast<uint32_t>(info.phoneNumbers.size()));
}

tkd_zaz_PhoneNumberInfo UxContactRecords::phoneNumber(const ZAZ::UI::PhoneNumberInfo& n)
{
    tkd_zaz_PhoneNumberInfo r{};
    r.flags = n.flags;
    r.type = n.type;
    r.country = view(n.country);
    r.display = view(n.displayForm(ZAZ::kDefaultRegion));
    r.e164 = view(n.e164);
    r.international = view(n.international);
    r.local = view(n.local);
    r.raw = view(n.raw);
    r.label = view(n.label);
    return r;
}

tkd_zaz_SocialIdInfo UxContactRecords::socialId(const ZAZ::UI::SocialIdInfo& s)
{
    tkd_zaz_SocialIdInfo r{};
    r.type = s.type;
    r.protocol = view(s.protocol);
    r.label = view(s.label);
    r.value = view(s.value);
    return r;
}

// User 0 and phone-number uids pass without a look at info. Otherwise code 2 shows the numbers,
// and code 0 does so only for an entry with a nonzero id whose confirmation is 2. Other codes
// refuse: visibility 0x00100000 gives code 1, so false.
bool UxContactRecords::numbersShown(uint64_t uid, const ZAZ::UI::ContactInfo& info) noexcept
{
    if (uid == 0 || isPhoneUID(uid)) return true;
    const uint32_t code = visibilityCode(info);
    if (code == 2) return true;
    return code == 0 && info.id != 0 && info.confirmation == kShownMode;
}

// Widens the rule above and never narrows it: what that one allows returns at once, even with no
// numbers or no client. The further grounds need both a number and a client.
bool UxContactRecords::numbersShown(uint64_t uid, const ZAZ::UI::ContactInfo& info, const ZAZ::UI::AClient* client)
{
    if (numbersShown(uid, info)) return true;
    if (info.phoneNumbers.empty() || !client) return false;
    return client->ownUid() == uid || client->isKnownPersona(uid) || (info.visibility != 0 && info.auxValue == 0);
}

// Returns -1 only for an empty list, so a caller that gets 0 or more may index phoneNumbers and
// call front(). A negative result from findNumber means no match and falls through to 0.
int32_t UxContactRecords::preferredNumber(const ZAZ::UI::AContact& contact, const ZAZ::UI::AContactsFilter* filter)
{
    const auto& numbers = contact.activeRecord().phoneNumbers;
    if (numbers.empty()) return -1;
    if (filter && filter->isLikeNumber()) {
        const int32_t i =
            contact.findNumber(filter->number(), filter->hasFlag(ZAZ::UI::AContactsFilter::NumberBeginsWithPlus));
        if (i >= 0) return i;
    }
    return 0;
}

// callNumber comes from the first number whatever the filter matched, while display follows the
// preferred one: with three numbers and a match at index 2, the row shows the third and calls the
// first. callNumber is also set before the visibility test, so a row whose numbers may not be
// shown has it but keeps numbersCount 0 and an empty display.
tkd_zaz_ShortContactInfo UxContactRecords::shortInfo(const ZAZ::UI::AContact& contact,
                                                     const ZAZ::UI::AContactsFilter* filter)
{
    const ZAZ::UI::ContactInfo& active = contact.activeRecord();
    tkd_zaz_ShortContactInfo r{};
    r.id = contact.abInfo.id;
    r.userId = contact.userId();
    r.flags = contact.flags;
    r.acl = active.auxValue;
    r.mcStatus2 = active.confirmation;
    r.key = view(contact.sortKey);
    r.name = view(contact.displayName);
    r.avatar = view(active.avatarURL);
    const int32_t preferred = preferredNumber(contact, filter);
    if (preferred < 0) return r;
    const ZAZ::UI::PhoneNumberInfo& first = active.phoneNumbers.front();
    if (!first.e164.empty()) {
        r.callNumber = view(first.e164);
        r.flags |= kCallNumberE164;
    } else {
        // Without an E.164 form the raw text is used and kCallNumberE164 stays clear, which tells
        // the reader which form it got.
        r.callNumber = view(first.raw);
    }
    if (numbersShown(contact.userId(), active)) {
        r.numbersCount = static_cast<uint32_t>(active.phoneNumbers.size());
        r.display = view(active.phoneNumbers[static_cast<size_t>(preferred)].displayForm(ZAZ::kDefaultRegion));
    }
    return r;
}

// Reads the contact's userInfo block, not the active record that shortInfo uses, so the two can
// differ in count. Hiding sets numbersCount to 0; the other fields are filled as usual.
tkd_zaz_ContactInfo UxContactRecords::userInfo(const ZAZ::UI::AContact& contact, const ZAZ::UI::AClient* client)
{
    const ZAZ::UI::ContactInfo& info = contact.userInfo;
    const bool shown = numbersShown(contact.userId(), info, client);
    return contactInfo(info, shown ? static_cast<uint32_t>(info.phoneNumbers.size()) : 0);
}

tkd_zaz_UserInfo UxContactRecords::user(const ZAZ::UI::AUser& user)
{
    tkd_zaz_UserInfo r{};
    r.uid = user.userId();
    if (user.isInMyGroups() || user.isSelf()) r.flags |= kUserInMyGroups;
    if (user.hasFlag(ZAZ::UI::AUser::NetInfoReceived)) r.flags |= kUserInfoReceived;
    r.name = view(user.info().displayName);
    // Only a UxUser has an avatar to give; for another AUser type the cast yields null and the
    // avatar stays empty.
    if (const auto* ux = dynamic_cast<const UxUser*>(&user)) r.avatar = view(ux->avatar());
    return r;
}

} // namespace ZAZ
