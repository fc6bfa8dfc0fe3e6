/*
 * Starts a captcha session with a POST, or asks for one by its id with a GET, and reads either
 * answer through parseSession. Both calls end in orNone, which replaces a failed completion by one
 * holding nullopt, so a caller cannot tell a failure from an answer without a session.
 */
#include "TallikRest/Captcha/CaptchaApi.h"

#include "TallikRest/ApiRequest.h"
#include "TallikRest/Chain.h"
#include "TallikRest/RestApi.h"

namespace TallikRest::Captcha {

CaptchaApi& CaptchaApi::shared(TKD::UiContext& ctx)
{
    return RestApi::get(ctx).captcha;
}

namespace {

Completion<std::optional<CaptchaSession>>::Ptr orNone(const Completion<std::optional<CaptchaSession>>::Ptr& c)
{
    return orElse<std::optional<CaptchaSession>>(c, [](std::exception_ptr) { return std::nullopt; });
}

} // namespace

std::optional<CaptchaSession> CaptchaApi::parseSession(const Json& answer)
{
    const Json* session = JsonRead::member(answer, "captcha_session");
    if (!session || session->is_null()) return std::nullopt;
    // Only an absent or null member means "no session"; a text or an array here is an error.
    if (!session->is_object()) throw JsonTypeError("\"captcha_session\" is not an object");
    const Json* id = JsonRead::member(*session, "id");
    // Tested before fromJson, which throws without an id: {"captcha_session": {}} gives none here.
    if (!id || id->is_null()) return std::nullopt;
    return CaptchaSession::fromJson(*session);
}

Completion<std::optional<CaptchaSession>>::Ptr CaptchaApi::startSession(const AccessToken& token)
{
    auto r = ApiRequest::createRequest(m_ctx, "tallik/captcha_sessions", token);
    return orNone(r->call(r->params(), Performs::postWithoutBody(m_ctx), &parseSession));
}

Completion<std::optional<CaptchaSession>>::Ptr CaptchaApi::getSessionStatus(const AccessToken& token,
                                                                            const QString& sessionId)
{
    auto r = ApiRequest::createRequest(m_ctx, "/tallik/captcha_sessions/" + ApiRequest::segment(sessionId), token);
    return orNone(r->call(r->params(), Performs::get(m_ctx), &parseSession));
}

} // namespace TallikRest::Captcha
