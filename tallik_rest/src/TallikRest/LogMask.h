#pragma once
// TallikRest::LogMask: keeps credentials out of log lines: the Authorization and cookie headers,
// the query values key, token, access_token and client_secret, and the body values
// access_token, refresh_token, ws_token and client_secret.
#include "TallikRest/Json.h"

#include <QString>

namespace TallikRest {

class LogMask {
public:
    static inline const QString kMask = QStringLiteral("***");

    static bool secretQueryKey(const QString& key);
    static bool secretBodyKey(const QString& key);
    // A header's value as logs show it.
    static QString header(const QString& name, const QString& value);
    // url with the values of secret query keys masked.
    static QString url(const QString& url);
    // A body as logs show it: JSON with secret members masked at any depth, a form body with
    // secret fields masked, other text with "key": "value" pairs of secret keys masked.
    static QString body(const QString& text);
    // value with secret members masked at any depth.
    static Json masked(Json value);
};

} // namespace TallikRest
