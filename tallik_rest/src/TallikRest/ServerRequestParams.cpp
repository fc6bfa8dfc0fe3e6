/*
 * Keeps headers as an ordered list searched without regard to case, and keeps the access token and
 * its Authorization header in step. ServerRequest changes the token between runs through
 * _setAccessToken, and print gives the log a masked view while the values to be sent stay as they
 * are.
 */
#include "TallikRest/ServerRequestParams.h"

#include "TallikRest/LogMask.h"

#include <QStringList>

namespace TallikRest {

// A match keeps its place and its first spelling: setting "authorization" after "Authorization"
// changes only the value, so no second header appears.
void ServerRequestParams::setHeader(const QString& name, const QString& value)
{
    for (auto& [k, v] : headers) {
        if (k.compare(name, Qt::CaseInsensitive) == 0) {
            v = value;
            return;
        }
    }
    headers.emplace_back(name, value);
}

// Removes all matches, as the public list may have been filled directly with duplicates.
void ServerRequestParams::removeHeader(const QString& name)
{
    std::erase_if(headers, [&](const auto& h) { return h.first.compare(name, Qt::CaseInsensitive) == 0; });
}

std::optional<QString> ServerRequestParams::header(const QString& name) const
{
    for (const auto& [k, v] : headers)
        if (k.compare(name, Qt::CaseInsensitive) == 0) return v;
    return std::nullopt;
}

void ServerRequestParams::_setAccessToken(const AccessToken& token)
{
    if (!token.token.isEmpty()) {
        accessToken = token;
        setHeader("Authorization", "Bearer " + token.token);
    } else {
        accessToken.reset();
        removeHeader("Authorization");
    }
}

QString ServerRequestParams::printMap(const Json& map)
{
    QStringList parts;
    for (auto it = map.begin(); it != map.end(); ++it)
        parts << QString::fromStdString(it.key()) + ": " + JsonRead::plain(it.value());
    return '{' + parts.join(", ") + '}';
}

QString ServerRequestParams::print() const
{
    QString out;
    if (!params.empty()) {
        // A copy, because the mask overwrites values that still have to be sent.
        Json shown = params;
        for (auto it = shown.begin(); it != shown.end(); ++it)
            if (LogMask::secretQueryKey(QString::fromStdString(it.key()))) it.value() = LogMask::kMask.toStdString();
        out += "params: " + printMap(shown) + ", ";
    }
    if (!body.empty()) out += "body: " + printMap(LogMask::masked(body)) + ", ";
    if (!headers.empty()) {
        QStringList parts;
        for (const auto& [k, v] : headers) parts << k + ": " + LogMask::header(k, v);
        out += "headers: {" + parts.join(", ") + '}';
    }
    return out;
}

} // namespace TallikRest
