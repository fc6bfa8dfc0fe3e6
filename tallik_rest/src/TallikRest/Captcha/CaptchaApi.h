#pragma once
// TallikRest::Captcha::CaptchaApi: the captcha session that the sign-in flow needs. Both
// operations give none for any failure. Reached as RestApi::get(ctx).captcha; holds no state.
// Thread: its UI thread.
#include "TallikRest/AccessToken.h"
#include "TallikRest/Captcha/CaptchaSession.h"
#include "TallikRest/Completion.h"

#include <optional>

namespace TKD {
class UiContext;
}

namespace TallikRest::Captcha {

class CaptchaApi {
public:
    explicit CaptchaApi(TKD::UiContext& ctx) : m_ctx(ctx) {}
    // The window's one instance, RestApi's captcha member.
    static CaptchaApi& shared(TKD::UiContext& ctx);

    Completion<std::optional<CaptchaSession>>::Ptr startSession(const AccessToken& token);
    Completion<std::optional<CaptchaSession>>::Ptr getSessionStatus(const AccessToken& token, const QString& sessionId);

    // The answer's "captcha_session"; none when it is missing or has no "id".
    static std::optional<CaptchaSession> parseSession(const Json& answer);

private:
    TKD::UiContext& m_ctx;
};

} // namespace TallikRest::Captcha
