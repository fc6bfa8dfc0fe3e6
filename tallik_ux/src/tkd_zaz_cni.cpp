// Exports of the contact-info, phone-number and social-id objects that the UI builds.
#include "tkd_api.h"

#include "Log/Log.h"
#include "TKD/ExportGuard.h"
#include "TKD/Handle.h"
#include "TKD/RefOps.h"
#include "TKD/Text.h"
#include "ZAZ/UI/Contacts/ContactInfo.h"
#include "ZAZ/UxContactRecords.h"

using TKD::guarded;
using TKD::swapField;
using ZAZ::UxContactRecords;
using ZAZ::UI::ContactInfo;
using ZAZ::UI::PhoneNumberInfo;
using ZAZ::UI::SocialIdInfo;

namespace {

// This lookup and the two below pass on whatever objectOrNull gives, with no label and no
// reference. Exports that accept null test the handle before they follow the pointer.
ContactInfo* infoOf(tkd_zaz_cni* info) noexcept
{
    return TKD::objectOrNull<ContactInfo>(info);
}

PhoneNumberInfo* numberOf(tkd_zaz_pni* number) noexcept
{
    return TKD::objectOrNull<PhoneNumberInfo>(number);
}

SocialIdInfo* socialIdOf(tkd_zaz_sid* socialId) noexcept
{
    return TKD::objectOrNull<SocialIdInfo>(socialId);
}

// The entry at index, or null (and a line) past the end of the list.
template <class T>
const T* entryAt(const std::vector<T>& list, uint32_t index, const char* what)
{
    // The strict comparison also covers the empty list, where no index passes. With two entries,
    // index 1 gives the second and index 2 is logged and gives null. The pointer leads into the
    // vector's own storage and holds only until the list changes, so callers turn it into a record
    // at once.
    if (index < list.size()) return &list[index];
    LOG_PNC("TKD:: try get %s %u but contact info has %u", what, index, static_cast<uint32_t>(list.size()));
    return nullptr;
}

} // namespace

// The new contact info is given up through tkd_zaz_cni_release, not through a delete call as phone
// numbers and social ids are.
tkd_zaz_cni* tkd_zaz_cni_create(void) noexcept
{
    return TKD::handleOf<tkd_zaz_cni>(guarded<void*>(__func__, [] { return static_cast<void*>(new ContactInfo()); }));
}

uint32_t tkd_zaz_cni_release(tkd_zaz_cni* info) noexcept
{
    // Null is answered with 0 here, before the pointer reaches TKD::release. For anything else the
    // result is what that release returns.
    return guarded<uint32_t>(__func__, [&]() -> uint32_t { return info ? TKD::release(infoOf(info)) : 0; });
}

tkd_zaz_ContactInfo tkd_zaz_cni_info(tkd_zaz_cni* info) noexcept
{
    return guarded<tkd_zaz_ContactInfo>(__func__, [&] { return UxContactRecords::contactInfo(*infoOf(info)); });
}

tkd_zaz_PhoneNumberInfo tkd_zaz_cni_number(tkd_zaz_cni* info, uint32_t index) noexcept
{
    return guarded<tkd_zaz_PhoneNumberInfo>(__func__, [&] {
        const PhoneNumberInfo* n = entryAt(infoOf(info)->phoneNumbers, index, "number");
        // An index past the end gives a value-initialised record rather than an error, so callers
        // should stay within the known number of entries instead of judging by the contents.
        return n ? UxContactRecords::phoneNumber(*n) : tkd_zaz_PhoneNumberInfo{};
    });
}

tkd_zaz_SocialIdInfo tkd_zaz_cni_socialId(tkd_zaz_cni* info, uint32_t index) noexcept
{
    return guarded<tkd_zaz_SocialIdInfo>(__func__, [&] {
        const SocialIdInfo* s = entryAt(infoOf(info)->socialIds, index, "social id");
        return s ? UxContactRecords::socialId(*s) : tkd_zaz_SocialIdInfo{};
    });
}

void tkd_zaz_cni_setUserId(tkd_zaz_cni* info, uint64_t userId) noexcept
{
    guarded<void>(__func__, [&] { infoOf(info)->userId = userId; });
}

// Trades the field's text with the caller's string, so after the call the string no longer holds
// the name that was passed in. The last name, avatar URL and BIO calls do the same with their own
// fields.
void tkd_zaz_cni_swapFirstName(tkd_zaz_cni* info, tkd_string* str) noexcept
{
    guarded<void>(__func__, [&] { swapField(infoOf(info)->firstName, str); });
}

void tkd_zaz_cni_swapLastName(tkd_zaz_cni* info, tkd_string* str) noexcept
{
    guarded<void>(__func__, [&] { swapField(infoOf(info)->lastName, str); });
}

void tkd_zaz_cni_swapAvatarURL(tkd_zaz_cni* info, tkd_string* str) noexcept
{
    guarded<void>(__func__, [&] { swapField(infoOf(info)->avatarURL, str); });
}

void tkd_zaz_cni_swapBIO(tkd_zaz_cni* info, tkd_string* str) noexcept
{
    guarded<void>(__func__, [&] { swapField(infoOf(info)->BIO, str); });
}

// Appends a copy of the phone number. The caller keeps the original and still has to delete it,
// and later changes to it do not reach the contact info, so it should be filled in first. There is
// no check for duplicates: adding the same object twice gives two entries.
void tkd_zaz_cni_addPhoneNumber(tkd_zaz_cni* info, tkd_zaz_pni* number) noexcept
{
    guarded<void>(__func__, [&] {
        if (number) infoOf(info)->phoneNumbers.push_back(*numberOf(number));
    });
}

// Copies in the same way as tkd_zaz_cni_addPhoneNumber: the social id remains the caller's to
// delete, and a null one is skipped.
void tkd_zaz_cni_addSocialId(tkd_zaz_cni* info, tkd_zaz_sid* socialId) noexcept
{
    guarded<void>(__func__, [&] {
        if (socialId) infoOf(info)->socialIds.push_back(*socialIdOf(socialId));
    });
}

tkd_zaz_pni* tkd_zaz_pni_create(void) noexcept
{
    return TKD::handleOf<tkd_zaz_pni>(guarded<void*>(__func__,
                                                     [] { return static_cast<void*>(new PhoneNumberInfo()); }));
}

// Frees the caller's own object. Entries already added to a contact info are separate copies and
// stay there; a null pointer makes the delete do nothing.
void tkd_zaz_pni_delete(tkd_zaz_pni* number) noexcept
{
    guarded<void>(__func__, [&] { delete numberOf(number); });
}

void tkd_zaz_pni_swapCountry(tkd_zaz_pni* number, tkd_string* str) noexcept
{
    guarded<void>(__func__, [&] { swapField(numberOf(number)->country, str); });
}

// Each spelling of the number is a field of its own. Changing the raw text does not recompute the
// E.164, international or local form, so the caller has to supply every form it wants to see
// changed.
void tkd_zaz_pni_swapRaw(tkd_zaz_pni* number, tkd_string* str) noexcept
{
    guarded<void>(__func__, [&] { swapField(numberOf(number)->raw, str); });
}

void tkd_zaz_pni_swapE164(tkd_zaz_pni* number, tkd_string* str) noexcept
{
    guarded<void>(__func__, [&] { swapField(numberOf(number)->e164, str); });
}

void tkd_zaz_pni_swapInternational(tkd_zaz_pni* number, tkd_string* str) noexcept
{
    guarded<void>(__func__, [&] { swapField(numberOf(number)->international, str); });
}

void tkd_zaz_pni_swapLocal(tkd_zaz_pni* number, tkd_string* str) noexcept
{
    guarded<void>(__func__, [&] { swapField(numberOf(number)->local, str); });
}

void tkd_zaz_pni_setType(tkd_zaz_pni* number, uint32_t type) noexcept
{
    guarded<void>(__func__, [&] { numberOf(number)->type = type; });
}

// Overwrites the whole value instead of adding bits. Setting 1 and then 2 leaves 2, not 3, so a
// caller that wants both has to pass them together.
void tkd_zaz_pni_setFlagsValue(tkd_zaz_pni* number, uint32_t flags) noexcept
{
    guarded<void>(__func__, [&] { numberOf(number)->flags = flags; });
}

tkd_zaz_sid* tkd_zaz_sid_create(void) noexcept
{
    return TKD::handleOf<tkd_zaz_sid>(guarded<void*>(__func__, [] { return static_cast<void*>(new SocialIdInfo()); }));
}

// A plain delete, as for phone numbers. Copies held by a contact info are not affected.
void tkd_zaz_sid_delete(tkd_zaz_sid* socialId) noexcept
{
    guarded<void>(__func__, [&] { delete socialIdOf(socialId); });
}

void tkd_zaz_sid_swapProtocol(tkd_zaz_sid* socialId, tkd_string* str) noexcept
{
    guarded<void>(__func__, [&] { swapField(socialIdOf(socialId)->protocol, str); });
}

void tkd_zaz_sid_swapLabel(tkd_zaz_sid* socialId, tkd_string* str) noexcept
{
    guarded<void>(__func__, [&] { swapField(socialIdOf(socialId)->label, str); });
}

void tkd_zaz_sid_swapValue(tkd_zaz_sid* socialId, tkd_string* str) noexcept
{
    guarded<void>(__func__, [&] { swapField(socialIdOf(socialId)->value, str); });
}

void tkd_zaz_sid_setType(tkd_zaz_sid* socialId, uint32_t type) noexcept
{
    guarded<void>(__func__, [&] { socialIdOf(socialId)->type = type; });
}
