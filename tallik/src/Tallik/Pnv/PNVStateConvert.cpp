/*
 * Checks a number by a convert-number request and holds at most one of them. A typed code comes in
 * through verifyCode; a phone challenge starts the check from onCodeRequested with a session and
 * no code. Both request callbacks end in postUpdate.
 */
#include "Tallik/Pnv/PNVStateConvert.h"

namespace Tallik::Pnv {

using TKD::Rest::TkdRESTConvertNumber;
using TKD::Rest::TkdRESTError;
using TKD::Rest::TkdRESTRequest;

PNVStateConvert::PNVStateConvert(TKD::UiContext& ctx) : PNVState(ctx) {}

PNVStateConvert::~PNVStateConvert()
{
    // The callbacks capture this, so the request is disposed before the object goes.
    disposeVerifyCodeRequest();
}

void PNVStateConvert::verifyCode(const QString& code)
{
    _startConvertRequest(code, QString());
    postUpdate();
}

void PNVStateConvert::disposeVerifyCodeRequest()
{
    if (m_verifyCodeRequest) m_verifyCodeRequest->dispose();
    m_verifyCodeRequest.reset();
}

QString PNVStateConvert::checkCode() const
{
    return m_verifyCodeRequest ? m_verifyCodeRequest->code() : QString();
}

void PNVStateConvert::onCodeRequested()
{
    const auto& r = requestVerificationCode();
    if (!r || r->channelType() != Challenge) return;
    _startConvertRequest(QString(), r->challengeSessionId());
}

void PNVStateConvert::_startConvertRequest(const QString& code, const QString& sessionId)
{
    disposeVerifyCodeRequest();
    m_verifyCodeRequest = TkdRESTConvertNumber::create(m_ctx);
    m_verifyCodeRequest->start(
        code, fullNumber(),
        [this](TkdRESTRequest&, const TkdRESTError& error) {
            // The in-use message comes up only for an error that procesError has not taken itself.
            if (!procesError(error) && error.isDuplicated()) showNumberInUse([this] { startOver(); });
            postUpdate();
        },
        [this](TkdRESTRequest&) { postUpdate(); }, sessionId);
}

} // namespace Tallik::Pnv
