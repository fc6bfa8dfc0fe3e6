#include "TallikRest/HttpUtils.h"

#include <QStringList>

namespace TallikRest {

namespace {

bool unreserved(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

QString encode(const QString& text, bool spaceAsPlus)
{
    static const char hex[] = "0123456789ABCDEF";
    QString out;
    const QByteArray bytes = text.toUtf8();
    out.reserve(bytes.size());
    for (char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        if (unreserved(c)) {
            out += QChar(c);
        } else if (c == ' ' && spaceAsPlus) {
            out += '+';
        } else {
            out += '%';
            out += QChar(hex[c >> 4]);
            out += QChar(hex[c & 15]);
        }
    }
    return out;
}

} // namespace

QString HttpUtils::appendPathToUrl(const QString& url, const QString& path)
{
    if (url.isEmpty() || path.isEmpty()) return url;
    const bool urlSlash = url.endsWith('/');
    const bool pathSlash = path.startsWith('/');
    if (!urlSlash && !pathSlash) return url + '/' + path;
    if (urlSlash && pathSlash) return url + path.mid(1);
    return url + path;
}

QString HttpUtils::appendParamsToUrl(const QString& url, const Json& params)
{
    if (!params.is_object() || params.empty()) return url;
    QString out = url.trimmed();
    if (out.contains('?')) {
        if (!out.endsWith('&')) out += '&';
    } else {
        out += '?';
    }
    return out + urlPramsToString(params);
}

QString HttpUtils::urlPramsToString(const Json& params)
{
    QStringList parts;
    if (!params.is_object()) return {};
    for (auto it = params.begin(); it != params.end(); ++it) {
        if (it.key().empty()) continue;
        parts << encodeComponent(QString::fromStdString(it.key())) + '=' + encodeComponent(JsonRead::plain(it.value()));
    }
    return parts.join('&');
}

QString HttpUtils::encodeComponent(const QString& text)
{
    return encode(text, true);
}

QString HttpUtils::encodePathSegment(const QString& text)
{
    return encode(text, false);
}

} // namespace TallikRest
