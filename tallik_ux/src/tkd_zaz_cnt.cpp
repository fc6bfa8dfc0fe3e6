// Exports of a contact.
#include "tkd_api.h"

#include "TKD/ExportGuard.h"
#include "TKD/Handle.h"
#include "TKD/RefOps.h"
#include "TKD/Text.h"
#include "ZAZ/UI/Numbers/PhoneNumberInfo.h"
#include "ZAZ/UI/Session/AClient.h"
#include "ZAZ/UI/Contacts/AContact.h"
#include "ZAZ/UxContactRecords.h"
#include "ZAZ/UxContactsFilter.h"

using TKD::guarded;
using ZAZ::UxContactRecords;
using ZAZ::UI::AContact;

namespace {

// Returns the address of a resolved reference, so the exports below follow it directly.
AContact* contactOf(tkd_zaz_cnt* contact)
{
    return &TKD::objectOf<AContact>(contact, "contact");
}

} // namespace

int32_t tkd_zaz_cnt_addRef(tkd_zaz_cnt* contact) noexcept
{
    return guarded<int32_t>(__func__, [&] { return TKD::addRef(contactOf(contact)); });
}

// Gives back one reference, such as one taken with tkd_zaz_cnt_addRef. The handle must not be used
// afterwards unless the caller holds another.
uint32_t tkd_zaz_cnt_release(tkd_zaz_cnt* contact) noexcept
{
    return guarded<uint32_t>(__func__, [&] { return TKD::release(contactOf(contact)); });
}

// The filter is optional context for building the record: the contact must resolve, while the
// filter may reach shortInfo as null.
tkd_zaz_ShortContactInfo tkd_zaz_cnt_shortInfo(tkd_zaz_cnt* contact, tkd_zaz_cnf* filter) noexcept
{
    return guarded<tkd_zaz_ShortContactInfo>(__func__, [&] {
        return UxContactRecords::shortInfo(*contactOf(contact), TKD::objectOrNull<ZAZ::UxContactsFilter>(filter));
    });
}

tkd_zaz_ContactInfo tkd_zaz_cnt_userInfo(tkd_zaz_cnt* contact, tkd_zaz_cli* client) noexcept
{
    return guarded<tkd_zaz_ContactInfo>(__func__, [&] {
        return UxContactRecords::userInfo(*contactOf(contact), TKD::objectOrNull<ZAZ::UI::AClient>(client));
    });
}

// Reads the contact's abInfo field directly, whereas tkd_zaz_cnt_userInfo leaves the choice of
// data to UxContactRecords::userInfo. Both fill the same record type, so the caller has to
// remember which one it asked for.
tkd_zaz_ContactInfo tkd_zaz_cnt_abInfo(tkd_zaz_cnt* contact) noexcept
{
    return guarded<tkd_zaz_ContactInfo>(__func__,
                                        [&] { return UxContactRecords::contactInfo(contactOf(contact)->abInfo); });
}

// Writes the chat id of the active record into the caller's string and returns the result of that
// write. The temporary made by toString lasts until the end of the full expression, so it is valid
// throughout.
tkd_EString tkd_zaz_cnt_chatHexStr(tkd_zaz_cnt* contact, tkd_string* str) noexcept
{
    return guarded<tkd_EString>(__func__, [&] {
        return TKD::writeInto(str, contactOf(contact)->activeRecord().chatId.toString());
    });
}

uint32_t tkd_zaz_cnt_connectionStatus(tkd_zaz_cnt* contact) noexcept
{
    return guarded<uint32_t>(__func__, [&] { return contactOf(contact)->connectionStatus(); });
}

uint32_t tkd_zaz_cnt_mcStatus(tkd_zaz_cnt* contact) noexcept
{
    return guarded<uint32_t>(__func__, [&] { return contactOf(contact)->activeRecord().mcStatus; });
}

int32_t tkd_zaz_cnt_isHaveNumber(tkd_zaz_cnt* contact, tkd_string* number) noexcept
{
    return guarded<int32_t>(__func__, [&] {
        // The whole number: its digits equal a number's E.164 digits (a national number also with the
        // default calling code before it); a part of a number is not the number.
        std::string digits;
        // The slice may refer to a temporary string, which lives to the end of this statement.
        // Only digits and plus are used later, and neither depends on that text.
        const bool plus = ZAZ::UI::PhoneNumberInfo::digitsOf(digits, Utils::StrSlice(TKD::textOf(number)));
        // Text without digits answers 0 at once, before the contact is asked, so an empty search
        // never matches. The && binds tighter than the conditional, so 1 needs both digits and a
        // match.
        return !digits.empty() && contactOf(contact)->hasNumber(Utils::StrSlice(digits), plus) ? 1 : 0;
    });
}

int32_t tkd_zaz_cnt_isHavePendingRequest(tkd_zaz_cnt* contact) noexcept
{
    // Pending is not a stored flag: it is derived from whether the contact has a first action.
    return guarded<int32_t>(__func__, [&] { return contactOf(contact)->firstAction() ? 1 : 0; });
}

int32_t tkd_zaz_cnt_isResolved(tkd_zaz_cnt* contact) noexcept
{
    return guarded<int32_t>(__func__, [&] { return contactOf(contact)->isResolved() ? 1 : 0; });
}

tkd_zaz_user* tkd_zaz_cnt_user(tkd_zaz_cnt* contact) noexcept
{
    return TKD::handleOf<tkd_zaz_user>(guarded<void*>(__func__,
                                                      [&] { return static_cast<void*>(contactOf(contact)->user()); }));
}
