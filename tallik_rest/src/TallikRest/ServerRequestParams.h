#pragma once
// TallikRest::ServerRequestParams: what one execution sends: query entries, headers, body
// entries and the access token behind the Authorization header.
#include "TallikRest/AccessToken.h"
#include "TallikRest/Json.h"

#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace TallikRest {

class ServerRequestParams {
public:
    Json params = Json::object();
    std::vector<std::pair<QString, QString>> headers;
    Json body = Json::object();
    std::optional<AccessToken> accessToken;

    void setHeader(const QString& name, const QString& value);
    void removeHeader(const QString& name);
    // The value of a header, or nothing.
    std::optional<QString> header(const QString& name) const;

    // Keeps a non-empty token and sends it as "Bearer <token>"; an empty one drops both.
    void _setAccessToken(const AccessToken& token);
    // "params: {…}, body: {…}, headers: {…}" (empty maps left out), credentials masked.
    QString print() const;

    // {key: value, …} as logs write maps.
    static QString printMap(const Json& map);
};

} // namespace TallikRest
