#pragma once
// ZAZ::UxContactRecords: the records that carry contacts, their numbers and messenger ids, and
// users to the UI, and the rules that decide whether a contact's phone numbers may be shown. The
// texts are views into the model objects: valid until those change. The UI thread.
#include "tkd_api.h"

#include <cstdint>

namespace ZAZ::UI {
class AClient;
class AContact;
class AContactsFilter;
class AUser;
class ContactInfo;
class PhoneNumberInfo;
class SocialIdInfo;
} // namespace ZAZ::UI

namespace ZAZ {

class UxContactRecords {
public:
    // Bit of the short info's flags: callNumber is an E.164 form.
    static constexpr uint32_t kCallNumberE164 = 0x10000;
    // Bits of the user record's flags.
    static constexpr uint32_t kUserInMyGroups = 0x1;
    static constexpr uint32_t kUserInfoReceived = 0x2;

    // The record of info showing numbersCount of its numbers (all when 0 is not asked for).
    static tkd_zaz_ContactInfo contactInfo(const ZAZ::UI::ContactInfo& info, uint32_t numbersCount);
    static tkd_zaz_ContactInfo contactInfo(const ZAZ::UI::ContactInfo& info);
    static tkd_zaz_PhoneNumberInfo phoneNumber(const ZAZ::UI::PhoneNumberInfo& number);
    static tkd_zaz_SocialIdInfo socialId(const ZAZ::UI::SocialIdInfo& socialId);
    // A list row; the filter (or null) only chooses the preferred number.
    static tkd_zaz_ShortContactInfo shortInfo(const ZAZ::UI::AContact& contact, const ZAZ::UI::AContactsFilter* filter);
    // The user's block, its numbers hidden unless they may be shown; client (or null) lets the
    // account's own personas show theirs.
    static tkd_zaz_ContactInfo userInfo(const ZAZ::UI::AContact& contact, const ZAZ::UI::AClient* client);
    static tkd_zaz_UserInfo user(const ZAZ::UI::AUser& user);

    // Whether info's numbers may be shown for a contact of user uid (no client asked).
    static bool numbersShown(uint64_t uid, const ZAZ::UI::ContactInfo& info) noexcept;
    // The same, then the account's own personas and an info with an extra word but no access word.
    static bool numbersShown(uint64_t uid, const ZAZ::UI::ContactInfo& info, const ZAZ::UI::AClient* client);
    // The index of the number to show: with a filter whose text looks like a number, the first
    // one matching it; else (or none matching) 0; -1 without numbers.
    static int32_t preferredNumber(const ZAZ::UI::AContact& contact, const ZAZ::UI::AContactsFilter* filter);
};

} // namespace ZAZ
