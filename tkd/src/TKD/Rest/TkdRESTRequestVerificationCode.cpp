/*
 * Requests a code over the channel fixed at construction, then copies the reply's texts or the
 * phone-number error into members before the base class runs the caller's callback.
 */
#include "TKD/Rest/TkdRESTRequestVerificationCode.h"

#include "TKD/UiContext.h"

namespace TKD::Rest {

TkdRESTRequestVerificationCode::TkdRESTRequestVerificationCode(UiContext& ctx, int32_t channelType, bool resend)
    : TkdRESTRequest(ctx, ctx.rest.rvc_create(queue(ctx))), m_channelType(channelType), m_resend(resend)
{}

void TkdRESTRequestVerificationCode::start(const QString& captchaToken, const QString& countryCode,
                                           const QString& phoneNumber, Failed onFailed, Completed onCompleted)
{
    // Set before the null check, so the callbacks are kept even when nothing is started; this
    // method itself calls neither.
    setCallbacks(std::move(onCompleted), std::move(onFailed));
    if (!handle()) return;
    m_ctx.rest.rvc_start(handle(), m_channelType, m_ctx.tkd.tmpStr1(countryCode), m_ctx.tkd.tmpStr2(phoneNumber),
                         m_ctx.tkd.tmpStr3(captchaToken));
}

void TkdRESTRequestVerificationCode::onCompleted()
{
    // Read through the live native request, so this comes before the base call at the end.
    m_challengeCode = Tkd::str(m_ctx.rest.rvc_challengeCode(handle()));
    m_challengeSessionId = Tkd::str(m_ctx.rest.rvc_challengeSession(handle()));
    m_callSid = Tkd::str(m_ctx.rest.rvc_challengeCallSid(handle()));
    // The code in the reply's debug part is for QA builds only, and it is a credential: never logged.
    if (m_ctx.tkd.isQA()) m_code = Tkd::str(m_ctx.rest.rvc_code(handle()));
    TkdRESTRequest::onCompleted();
}

void TkdRESTRequestVerificationCode::onFailed(const TkdRESTError& error)
{
    // Taken before the base call, so the failure callback can already ask phoneNumberError().
    m_phoneNumberError = m_ctx.rest.rvc_phoneNumberError(handle());
    TkdRESTRequest::onFailed(error);
}

} // namespace TKD::Rest
