#include "TKD/Rest/TkdRESTGetAuthChannels.h"

#include "TKD/UiContext.h"

namespace TKD::Rest {

TkdRESTGetAuthChannels::TkdRESTGetAuthChannels(UiContext& ctx) : TkdRESTRequest(ctx, ctx.rest.gac_create(queue(ctx))) {}

void TkdRESTGetAuthChannels::start(const QString& countryCode, Failed onFailed, GotChannels onCompleted)
{
    m_info.countryCode = countryCode;
    m_onChannels = std::move(onCompleted);
    setCallbacks(nullptr, std::move(onFailed));
    if (handle()) m_ctx.rest.gac_start(handle(), m_ctx.tkd.tmpStr1(countryCode));
}

void TkdRESTGetAuthChannels::onCompleted()
{
    const tkd_rest_AuthChannelsInfo r = m_ctx.rest.gac_info(handle());
    for (const int32_t c : {r.channel0, r.channel1})
        if (c != 0) m_info.channels.push_back(c);
    for (const int32_t c : {r.captchaChannel0, r.captchaChannel1})
        if (c != 0) m_info.captchaChannels.push_back(c);
    TkdRESTRequest::onCompleted();
    if (const GotChannels callback = std::exchange(m_onChannels, nullptr)) callback(*this, m_info);
}

} // namespace TKD::Rest
