#include "TallikRest/LogMask.h"

#include <QRegularExpression>
#include <QStringList>

namespace TallikRest {

namespace {

QString maskPairs(const QString& text, bool (*secret)(const QString&))
{
    // a=b&c=d: mask the secret fields' values.
    QStringList parts = text.split('&');
    for (QString& p : parts) {
        const qsizetype eq = p.indexOf('=');
        if (eq > 0 && secret(p.left(eq))) p = p.left(eq + 1) + LogMask::kMask;
    }
    return parts.join('&');
}

} // namespace

bool LogMask::secretQueryKey(const QString& key)
{
    static const QStringList keys{"key", "token", "access_token", "client_secret"};
    return keys.contains(key, Qt::CaseInsensitive);
}

bool LogMask::secretBodyKey(const QString& key)
{
    static const QStringList keys{"access_token", "refresh_token", "ws_token", "client_secret"};
    return keys.contains(key, Qt::CaseInsensitive);
}

QString LogMask::header(const QString& name, const QString& value)
{
    if (name.compare("Authorization", Qt::CaseInsensitive) == 0)
        return value.startsWith("Bearer", Qt::CaseInsensitive) ? "Bearer" + kMask : kMask;
    if (name.compare("Cookie", Qt::CaseInsensitive) == 0 || name.compare("Set-Cookie", Qt::CaseInsensitive) == 0)
        return kMask;
    return value;
}

QString LogMask::url(const QString& url)
{
    const qsizetype q = url.indexOf('?');
    if (q < 0) return url;
    const qsizetype hash = url.indexOf('#', q);
    const QString query = hash < 0 ? url.mid(q + 1) : url.mid(q + 1, hash - q - 1);
    return url.left(q + 1) + maskPairs(query, &secretQueryKey) + (hash < 0 ? QString() : url.mid(hash));
}

Json LogMask::masked(Json value)
{
    if (value.is_object()) {
        for (auto it = value.begin(); it != value.end(); ++it) {
            if (secretBodyKey(QString::fromStdString(it.key())) && !it.value().is_null())
                it.value() = kMask.toStdString();
            else
                it.value() = masked(std::move(it.value()));
        }
    } else if (value.is_array()) {
        for (auto& v : value) v = masked(std::move(v));
    }
    return value;
}

QString LogMask::body(const QString& text)
{
    const std::string bytes = text.toStdString();
    Json parsed = Json::parse(bytes, nullptr, false);
    if (!parsed.is_discarded() && (parsed.is_object() || parsed.is_array()))
        return QString::fromStdString(masked(std::move(parsed)).dump());
    if (text.contains('=') && !text.contains(' ') && !text.contains('"')) return maskPairs(text, &secretBodyKey);
    static const QRegularExpression pair(
        R"re("(access_token|refresh_token|ws_token|client_secret)"\s*:\s*"(?:[^"\\]|\\.)*")re",
        QRegularExpression::CaseInsensitiveOption);
    QString out = text;
    out.replace(pair, QString("\"\\1\": \"%1\"").arg(kMask));
    return out;
}

} // namespace TallikRest
