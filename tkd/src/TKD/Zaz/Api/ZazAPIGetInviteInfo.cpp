#include "TKD/Zaz/Api/ZazAPIGetInviteInfo.h"

#include "TKD/UiContext.h"
#include "TKD/Zaz/Api/ZazApiState.h"

namespace TKD::Zaz::Api {

ZazAPIGetInviteInfo::ZazAPIGetInviteInfo(UiContext& ctx)
    : ZazAPIRequest(ctx, ctx.zaz.api_gii_create(netClientPtr(ctx), queue(ctx)))
{}

void ZazAPIGetInviteInfo::setParams(uint64_t hostUID, const QString& hostNumber, uint64_t callId)
{
    if (handle()) m_ctx.zaz.api_gii_setParams(handle(), hostUID, m_ctx.tkd.tmpStr1(hostNumber), callId);
}

void ZazAPIGetInviteInfo::onCompleted()
{
    m_url = Tkd::str(m_ctx.zaz.api_gii_url(handle()));
    m_accessCode = Tkd::str(m_ctx.zaz.api_gii_ac(handle()));
    m_numbers.clear();
    ZazApiState& state = m_ctx.single<ZazApiState>();
    // Each number is a record of its own: the same number of another result is another record.
    const uint32_t count = m_ctx.zaz.api_gii_numbersCount(handle());
    for (uint32_t i = 0; i < count; ++i) {
        m_numbers.push_back(PhoneNumberData::create(m_ctx.zaz.api_gii_number(handle(), i)));
        m_numbers.back().id = ++state.lastDialInId;
    }
    if (state.selectedPhonesFilled) return;
    state.selectedPhonesFilled = true;
    for (const PhoneNumberData& n : m_numbers)
        if (n.country == "US") state.selectedPhones.push_back(n);
}

QString ZazAPIGetInviteInfo::cacheKey(uint64_t hostUID, uint64_t callId, const QString& hostNumber, uint64_t inviteUID)
{
    if (inviteUID == 0) inviteUID = hostUID;
    return "gii_" + QString::number(hostUID) + "_" + hostNumber + "_" + QString::number(inviteUID) + "_" +
           QString::number(callId);
}

std::shared_ptr<ZazAPICacheEntry> ZazAPIGetInviteInfo::fromCache(UiContext& ctx, uint64_t hostUID, uint64_t callId,
                                                                 const QString& hostNumber, uint64_t inviteUID)
{
    if (inviteUID == 0) inviteUID = hostUID;
    return getCacheEntry(ctx, cacheKey(hostUID, callId, hostNumber, inviteUID), kCacheSeconds, inviteUID,
                         [&ctx, hostUID, hostNumber, callId]() -> std::shared_ptr<ZazAPIRequest> {
                             auto request = create(ctx);
                             request->setParams(hostUID, hostNumber, callId);
                             return request;
                         });
}

const std::vector<PhoneNumberData>& ZazAPIGetInviteInfo::selectedPhones(UiContext& ctx)
{
    return ctx.single<ZazApiState>().selectedPhones;
}

} // namespace TKD::Zaz::Api
