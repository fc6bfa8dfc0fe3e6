#pragma once
// TallikRest::LogMask: keeps credentials out of log lines. Secret keys, in any case: token and
// every *_token / *-token, password and *_password, secret and *_secret, authorization,
// g-recaptcha-response-data, and the verification codes code, auth_code and verification_code
// (masked when their value is text, so numeric error codes stay readable). Queries also hide key.
// Headers: Authorization, Proxy-Authorization, cookies and any header named like a secret key.
#include "TallikRest/Json.h"

#include <QString>

namespace TallikRest {

class LogMask {
public:
    static inline const QString kMask = QStringLiteral("***");

    static bool secretQueryKey(const QString& key);
    // A key whose value never shows (codes only when they are text: see codeKey).
    static bool secretBodyKey(const QString& key);
    // A key of a verification code.
    static bool codeKey(const QString& key);
    // A header's value as logs show it.
    static QString header(const QString& name, const QString& value);
    // url with the values of secret query keys masked.
    static QString url(const QString& url);
    // A body as logs show it, everything but the secret values kept as it is: a form body with
    // secret fields masked, any other text (JSON, whole or cut off) with the values of its
    // "key": value pairs of secret keys masked.
    static QString body(const QString& text);
    // value with secret members masked at any depth.
    static Json masked(Json value);
};

} // namespace TallikRest
