/*
 * Sends the new account's details together with the token kept since construction, and turns the
 * reply into an optional sign-in result before the completion callback runs.
 */
#include "TKD/Rest/TkdRESTSignupRequest.h"

#include "TKD/UiContext.h"

#include <QDateTime>
#include <QTimeZone>

namespace TKD::Rest {

TkdRESTSignupRequest::TkdRESTSignupRequest(UiContext& ctx, TkdRESTSignupToken token)
    : TkdRESTRequest(ctx, ctx.rest.signup_create(queue(ctx))), m_token(std::move(token))
{}

QString TkdRESTSignupRequest::timeZoneName()
{
    // The current date matters because a zone's long name can differ between standard and daylight
    // time.
    return QTimeZone::systemTimeZone().displayName(QDateTime::currentDateTime(), QTimeZone::LongName);
}

void TkdRESTSignupRequest::start(const QString& bio, const QString& firstName, Failed onFailed, Completed onCompleted,
                                 const QString& phoneNumber)
{
    setCallbacks(std::move(onCompleted), std::move(onFailed));
    if (!handle()) return;
    // The binding passes the flag 1: the account stays findable by name.
    m_ctx.rest.signup_start(handle(), m_ctx.tkd.tmpStr1(phoneNumber), m_ctx.tkd.tmpStr2(m_token.token),
                            m_token.timestamp, m_ctx.tkd.tmpStr3(timeZoneName()), m_ctx.tkd.tmpStr4(firstName),
                            m_ctx.tkd.tmpStr5(bio));
}

void TkdRESTSignupRequest::onCompleted()
{
    // Only a valid result fills m_loginInfo; an invalid one leaves it empty, so a completion
    // callback tests loginInfo() before using it.
    const TkdRESTLoginInfo info = TkdRESTLoginInfo::fromNative(m_ctx.rest.signup_loginInfo(handle()));
    if (info.isValid())
        m_loginInfo = info;
    else
        m_ctx.log.panic("Recive invalid login info after signup");
    TkdRESTRequest::onCompleted();
}

} // namespace TKD::Rest
