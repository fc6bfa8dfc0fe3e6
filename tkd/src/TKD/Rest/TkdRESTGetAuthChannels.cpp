#include "TKD/Rest/TkdRESTGetAuthChannels.h"

#include "TKD/UiContext.h"

namespace TKD::Rest {

TkdRESTGetAuthChannels::TkdRESTGetAuthChannels(UiContext& ctx) : TkdRESTRequest(ctx, ctx.rest.gac_create(queue(ctx))) {}

void TkdRESTGetAuthChannels::start(const QString& countryCode, Failed onFailed, GotChannels onCompleted)
{
    m_info.countryCode = countryCode;
    // Held as the base's completion callback, so that dispose lets go of it too.
    Completed completed;
    if (onCompleted)
        completed = [onCompleted = std::move(onCompleted)](TkdRESTRequest& r) {
            onCompleted(r, static_cast<TkdRESTGetAuthChannels&>(r).m_info);
        };
    setCallbacks(std::move(completed), std::move(onFailed));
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
}

} // namespace TKD::Rest
