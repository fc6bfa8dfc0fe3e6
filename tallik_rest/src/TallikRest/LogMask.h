#pragma once
// TallikRest::LogMask: keeps credentials out of log lines. Secret keys, in any case: token and
// every *_token / *-token, password and *_password, secret and *_secret, authorization,
// g-recaptcha-response-data, and the verification codes code, auth_code and verification_code
// (masked when their value is text, so numeric error codes stay readable). Queries also hide key.
// Headers: Authorization, Proxy-Authorization, cookies and any header named like a secret key.
// Text values of page addresses ("url" and every *_url) show their scheme and host only: the
// service's checkout, card, onboarding and identity pages carry one-time tokens in path or query.
#include "TallikRest/Json.h"

#include <QString>

namespace TallikRest {

class LogMask {
public:
    static inline const QString kMask = QStringLiteral("***");

    static bool secretQueryKey(const QString& key);
    // A key whose value never shows (codes only when they are text: see codeKey).
    static bool secretBodyKey(const QString& key);
    // A key of a page address, whose text value shows as pageAddress.
    static bool pageUrlKey(const QString& key);
    // "https://host/***" of an address with more than its host, else the address itself.
    static QString pageAddress(const QString& url);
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
