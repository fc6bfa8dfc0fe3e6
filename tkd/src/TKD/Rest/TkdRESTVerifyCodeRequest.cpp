/*
 * Sends the code for checking and sorts the reply into one of two outcomes: a sign-in result or a
 * sign-up token.
 */
#include "TKD/Rest/TkdRESTVerifyCodeRequest.h"

#include "TKD/UiContext.h"

namespace TKD::Rest {

TkdRESTVerifyCodeRequest::TkdRESTVerifyCodeRequest(UiContext& ctx)
    : TkdRESTRequest(ctx, ctx.rest.vcr_create(queue(ctx)))
{}

void TkdRESTVerifyCodeRequest::start(const QString& code, Failed onFailed, Completed onCompleted,
                                     const QString& phoneNumber, const QString& sessionId)
{
    // Kept before the null check, so code() answers even when no native request exists.
    m_code = code;
    setCallbacks(std::move(onCompleted), std::move(onFailed));
    if (!handle()) return;
    m_ctx.rest.vcr_start(handle(), m_ctx.tkd.tmpStr1(sessionId), m_ctx.tkd.tmpStr2(phoneNumber),
                         m_ctx.tkd.tmpStr3(code));
}

void TkdRESTVerifyCodeRequest::onCompleted()
{
    const TkdRESTLoginInfo info = TkdRESTLoginInfo::fromNative(m_ctx.rest.vcr_loginInfo(handle()));
    // A valid sign-in result wins and the token is then not read, so at most one of the two
    // optionals is set.
    if (info.isValid()) {
        m_loginInfo = info;
    } else {
        const tkd_rest_SignupToken token = m_ctx.rest.vcr_signupToken(handle());
        // A token without signature text counts as missing, and both optionals stay empty.
        if (token.signature.len <= 0)
            m_ctx.log.panic("Subscription and signup token not found in code verification response");
        else
            m_signupToken = TkdRESTSignupToken{Tkd::str(token.signature), token.timestamp};
    }
    TkdRESTRequest::onCompleted();
}

} // namespace TKD::Rest
