/*
 * Reads one captcha session object, in which only the id is mandatory; the other two fields stay
 * unset when their keys give no text.
 */
#include "TallikRest/Captcha/CaptchaSession.h"

namespace TallikRest::Captcha {

CaptchaSession CaptchaSession::fromJson(const Json& map)
{
    CaptchaSession s;
    const std::optional<QString> id = JsonRead::text(map, "id");
    if (!id) throw JsonTypeError("\"id\" is missing");
    s.id = *id;
    s.url = JsonRead::text(map, "url");
    s.gRecaptchaResponseData = JsonRead::text(map, "g-recaptcha-response-data");
    return s;
}

} // namespace TallikRest::Captcha
