#include "TKD/Zaz/Api/ZazAPIChooseNumber.h"

#include "TKD/UiContext.h"

#include <algorithm>

namespace TKD::Zaz::Api {

ZazAPIChooseNumber::ZazAPIChooseNumber(UiContext& ctx)
    : ZazAPIRequest(ctx, ctx.zaz.api_chn_create(netClientPtr(ctx), queue(ctx)))
{}

void ZazAPIChooseNumber::start(const QString& countryCode, const QString& searchText, uint32_t searchMode,
                               Completed onCompleted, Failed onFailed)
{
    if (handle())
        m_ctx.zaz.api_chn_setParams(handle(), m_ctx.tkd.tmpStr1(countryCode), m_ctx.tkd.tmpStr2(searchText),
                                    searchMode);
    startRequest(std::move(onCompleted), std::move(onFailed), 0);
}

void ZazAPIChooseNumber::onCompleted()
{
    m_countries.clear();
    const uint32_t countries = m_ctx.zaz.api_chn_availableCountryCount(handle());
    for (uint32_t i = 0; i < countries; ++i)
        m_countries.push_back(Tkd::str(m_ctx.zaz.api_chn_availableCountry(handle(), i)));
    m_numbers.clear();
    const uint32_t numbers = m_ctx.zaz.api_chn_availableNumberCount(handle());
    for (uint32_t i = 0; i < numbers; ++i) {
        const tkd_zaz_PNMAvailableNumber r = m_ctx.zaz.api_chn_availableNumber(handle(), i);
        m_numbers.push_back({Tkd::str(r.country), Tkd::str(r.international), static_cast<int64_t>(r.value64),
                             r.value32});
    }
    std::stable_sort(m_numbers.begin(), m_numbers.end(),
                     [](const ZazPNMAvailableNumber& a, const ZazPNMAvailableNumber& b) { return a.price > b.price; });
}

} // namespace TKD::Zaz::Api
