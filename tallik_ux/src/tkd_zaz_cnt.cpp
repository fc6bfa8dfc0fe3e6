// Exports of a contact.
#include "tkd_api.h"

#include "TKD/ExportGuard.h"
#include "TKD/RefOps.h"
#include "TKD/Text.h"
#include "ZAZ/UI/Session/AClient.h"
#include "ZAZ/UI/Contacts/AContact.h"
#include "ZAZ/UxContactRecords.h"
#include "ZAZ/UxContactsFilter.h"

using TKD::guarded;
using ZAZ::UxContactRecords;
using ZAZ::UI::AContact;

namespace {

AContact* contactOf(void* contact) noexcept
{
    return static_cast<AContact*>(contact);
}

} // namespace

int32_t tkd_zaz_cnt_addRef(void* contact) noexcept
{
    return guarded<int32_t>(__func__, [&] { return TKD::addRef(contactOf(contact)); });
}

uint32_t tkd_zaz_cnt_release(void* contact) noexcept
{
    return guarded<uint32_t>(__func__, [&] { return TKD::release(contactOf(contact)); });
}

tkd_zaz_ShortContactInfo tkd_zaz_cnt_shortInfo(void* contact, void* filter) noexcept
{
    return guarded<tkd_zaz_ShortContactInfo>(__func__, [&] {
        return UxContactRecords::shortInfo(*contactOf(contact), static_cast<ZAZ::UxContactsFilter*>(filter));
    });
}

tkd_zaz_ContactInfo tkd_zaz_cnt_userInfo(void* contact, void* client) noexcept
{
    return guarded<tkd_zaz_ContactInfo>(__func__, [&] {
        return UxContactRecords::userInfo(*contactOf(contact), static_cast<ZAZ::UI::AClient*>(client));
    });
}

tkd_zaz_ContactInfo tkd_zaz_cnt_abInfo(void* contact) noexcept
{
    return guarded<tkd_zaz_ContactInfo>(__func__,
                                         [&] { return UxContactRecords::contactInfo(contactOf(contact)->abInfo); });
}

tkd_EString tkd_zaz_cnt_chatHexStr(void* contact, void* str) noexcept
{
    return guarded<tkd_EString>(__func__, [&] {
        return TKD::writeInto(str, contactOf(contact)->activeRecord().chatId.toString());
    });
}

uint32_t tkd_zaz_cnt_connectionStatus(void* contact) noexcept
{
    return guarded<uint32_t>(__func__, [&] { return contactOf(contact)->connectionStatus(); });
}

uint32_t tkd_zaz_cnt_mcStatus(void* contact) noexcept
{
    return guarded<uint32_t>(__func__, [&] { return contactOf(contact)->activeRecord().mcStatus; });
}

int32_t tkd_zaz_cnt_isHaveNumber(void* contact, void* number) noexcept
{
    return guarded<int32_t>(__func__, [&] {
        return contactOf(contact)->findNumberText(Utils::StrSlice(TKD::textOf(number))) >= 0 ? 1 : 0;
    });
}

int32_t tkd_zaz_cnt_isHavePendingRequest(void* contact) noexcept
{
    return guarded<int32_t>(__func__, [&] { return contactOf(contact)->firstAction() ? 1 : 0; });
}

int32_t tkd_zaz_cnt_isResolved(void* contact) noexcept
{
    return guarded<int32_t>(__func__, [&] { return contactOf(contact)->isResolved() ? 1 : 0; });
}

void* tkd_zaz_cnt_user(void* contact) noexcept
{
    return guarded<void*>(__func__, [&] { return static_cast<void*>(contactOf(contact)->user()); });
}
