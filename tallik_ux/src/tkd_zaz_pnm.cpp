// Exports of the account's phone-number manager.
#include "tkd_api.h"

#include "Log/Log.h"
#include "TKD/ExportGuard.h"
#include "TKD/Handle.h"
#include "TKD/Text.h"
#include "ZAZ/UxPNM.h"

using TKD::guarded;
using ZAZ::UI::APhoneNumberManager;

namespace {

// The handle is the client's manager (its model base).
APhoneNumberManager* pnm(tkd_zaz_pnm* manager)
{
    return TKD::handle<APhoneNumberManager>(manager);
}

} // namespace

void tkd_zaz_pnm_setLink(tkd_zaz_pnm* manager, const tkd_zaz_PNMLink* link) noexcept
{
    guarded<void>(__func__, [&] {
        auto* m = dynamic_cast<ZAZ::UxPNM*>(pnm(manager));
        if (!m)
            LOG_PNC("TKD:: phone-number manager %p is not the interface's: no link", manager);
        else if (link)
            m->setLink(*link);
    });
}

uint32_t tkd_zaz_pnm_size(tkd_zaz_pnm* manager) noexcept
{
    return guarded<uint32_t>(__func__, [&] { return static_cast<uint32_t>(pnm(manager)->numbers().size()); });
}

tkd_zaz_PNMNumber tkd_zaz_pnm_number(tkd_zaz_pnm* manager, uint32_t index) noexcept
{
    return guarded<tkd_zaz_PNMNumber>(__func__, [&] {
        auto* m = dynamic_cast<ZAZ::UxPNM*>(pnm(manager));
        return m ? m->numberRecord(index) : tkd_zaz_PNMNumber{};
    });
}

int32_t tkd_zaz_pnm_slotsCount(tkd_zaz_pnm* manager) noexcept
{
    return guarded<int32_t>(__func__, [&] { return pnm(manager)->slots(); });
}

int32_t tkd_zaz_pnm_isAbleBuyMoreNumbers(tkd_zaz_pnm* manager) noexcept
{
    return guarded<int32_t>(__func__, [&] { return pnm(manager)->isAbleBuyMoreNumbers() ? 1 : 0; });
}

int32_t tkd_zaz_pnm_isHavePendingRequest(tkd_zaz_pnm* manager) noexcept
{
    return guarded<int32_t>(__func__, [&] { return pnm(manager)->pendingRequest() != 0 ? 1 : 0; });
}

uint32_t tkd_zaz_pnm_failedRequest(tkd_zaz_pnm* manager) noexcept
{
    return guarded<uint32_t>(__func__, [&] { return pnm(manager)->failedRequest(); });
}

void tkd_zaz_pnm_resetError(tkd_zaz_pnm* manager) noexcept
{
    guarded<void>(__func__, [&] { pnm(manager)->resetError(); });
}

void tkd_zaz_pnm_tryUpdate(tkd_zaz_pnm* manager, int32_t force) noexcept
{
    guarded<void>(__func__, [&] { pnm(manager)->tryUpdate(force != 0); });
}

void tkd_zaz_pnm_onChangedViaRest(tkd_zaz_pnm* manager) noexcept
{
    guarded<void>(__func__, [&] { pnm(manager)->onChangedViaRest(); });
}

void tkd_zaz_pnm_addNumber(tkd_zaz_pnm* manager, tkd_string* number, int32_t assignToMe) noexcept
{
    guarded<void>(__func__, [&] { pnm(manager)->addNumber(TKD::textOf(number), assignToMe != 0); });
}

void tkd_zaz_pnm_releaseNumber(tkd_zaz_pnm* manager, uint64_t numberId) noexcept
{
    guarded<void>(__func__, [&] { pnm(manager)->releaseNumber(numberId); });
}

void tkd_zaz_pnm_restoreNumber(tkd_zaz_pnm* manager, uint64_t numberId) noexcept
{
    guarded<void>(__func__, [&] { pnm(manager)->restoreNumber(numberId); });
}

void tkd_zaz_pnm_saveNumberInfo(tkd_zaz_pnm* manager, uint64_t numberId, uint64_t userId, tkd_string* name) noexcept
{
    guarded<void>(__func__, [&] { pnm(manager)->saveNumberInfo(numberId, userId, TKD::textOf(name)); });
}

// Numbers are formatted for the country of each number's own calling code: nothing to keep.
void tkd_zaz_setPhoneNumberDefaultCountry(tkd_string* country) noexcept
{
    (void)country;
}
