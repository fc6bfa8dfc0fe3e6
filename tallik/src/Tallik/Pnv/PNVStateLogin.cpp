/*
 * Checks a sign-in number by a verify-code request, started either with a typed code or with the
 * session of a phone challenge. Progress and answer are both announced through postUpdate, and the
 * request itself is then read for the outcome.
 */
#include "Tallik/Pnv/PNVStateLogin.h"

namespace Tallik::Pnv {

using TKD::Rest::TkdRESTError;
using TKD::Rest::TkdRESTRequest;
using TKD::Rest::TkdRESTVerifyCodeRequest;

PNVStateLogin::PNVStateLogin(TKD::UiContext& ctx) : PNVState(ctx) {}

PNVStateLogin::~PNVStateLogin()
{
    disposeVerifyCodeRequest();
}

void PNVStateLogin::verifyCode(const QString& code)
{
    startVerify(code, QString());
    postUpdate();
}

void PNVStateLogin::disposeVerifyCodeRequest()
{
    if (m_verifyCodeRequest) m_verifyCodeRequest->dispose();
    m_verifyCodeRequest.reset();
}

QString PNVStateLogin::checkCode() const
{
    return m_verifyCodeRequest ? m_verifyCodeRequest->code() : QString();
}

void PNVStateLogin::onCodeRequested()
{
    const auto& r = requestVerificationCode();
    if (!r || r->channelType() != Challenge) return;
    // A phone challenge needs no typed code: the check goes out at once with the call's session.
    startVerify(QString(), r->challengeSessionId());
}

void PNVStateLogin::startVerify(const QString& code, const QString& sessionId)
{
    // One check at a time: the former request is disposed before m_verifyCodeRequest takes the new
    // one.
    disposeVerifyCodeRequest();
    m_verifyCodeRequest = TkdRESTVerifyCodeRequest::create(m_ctx);
    m_verifyCodeRequest->start(
        code,
        [this](TkdRESTRequest&, const TkdRESTError& error) {
            // The result of procesError is not used here: the update goes out whatever it returns.
            procesError(error);
            postUpdate();
        },
        [this](TkdRESTRequest&) { postUpdate(); }, fullNumber(), sessionId);
}

} // namespace Tallik::Pnv
