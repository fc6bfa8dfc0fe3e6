#pragma once
// TallikRest::Captcha::CaptchaSession: the captcha session of a sign-in: its page, and the
// answer once the captcha was solved.
#include "TallikRest/Json.h"

#include <QString>

#include <optional>

namespace TallikRest::Captcha {

struct CaptchaSession {
    QString id;
    std::optional<QString> url;
    std::optional<QString> gRecaptchaResponseData;

    // Throws JsonTypeError without an "id" text or for a key of the wrong type.
    static CaptchaSession fromJson(const Json& map);
};

} // namespace TallikRest::Captcha
