/*
 * Turns an address into one the system may open, or refuses it. checked() trims the text, rejects
 * blanks and control characters, picks the rules by scheme and parses strictly; open() passes on
 * the result of checked(), not the raw address. Both outcomes are logged through forLog(), which
 * has to cope with addresses that were refused.
 */
#include "Tallik/Utils/UrlCheck.h"

#include "TKD/UiContext.h"

#include <QRegularExpression>
#include <QUrl>

namespace Tallik::Utils {

namespace {

// The scheme in front of an address; none when the address starts with a host ("example.com:8080").
QString schemeOf(const QString& address)
{
    const QRegularExpression re("\\A([A-Za-z][A-Za-z0-9+.\\-]*):");
    const QRegularExpressionMatch m = re.match(address);
    // A dot in front of the colon marks a host, so "example.com:8080" has no scheme, while
    // "localhost:8080" has the scheme "localhost". Lower-casing lets callers compare "HTTPS"
    // directly.
    if (!m.hasMatch() || m.captured(1).contains('.')) return {};
    return m.captured(1).toLower();
}

bool hasControlOrSpace(const QString& text)
{
    for (QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || c.isSpace()) return true;
    return false;
}

} // namespace

std::optional<QString> UrlCheck::checked(const QString& address, Kind kind)
{
    const QString text = address.trimmed();
    if (text.isEmpty() || hasControlOrSpace(text)) return std::nullopt;
    const QString scheme = schemeOf(text);
    if (scheme == "mailto") {
        if (kind != Kind::mail) return std::nullopt;
        const QUrl url(text, QUrl::StrictMode);
        // A mailto address has no host; its recipient is the path, so that is what must not be
        // empty.
        if (!url.isValid() || url.path().isEmpty()) return std::nullopt;
        return url.toString(QUrl::FullyEncoded);
    }
    if (!scheme.isEmpty() && scheme != "http" && scheme != "https") return std::nullopt;
    const QUrl url(scheme.isEmpty() ? "https://" + text : text, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()) return std::nullopt;
    return url.toString(QUrl::FullyEncoded);
}

QString UrlCheck::forLog(const QString& address)
{
    const QString text = address.trimmed();
    const QString scheme = schemeOf(text);
    if (scheme == "mailto") {
        const QString path = QUrl(text).path();
        const qsizetype at = path.lastIndexOf('@');
        QString domain = at < 0 ? QString() : path.mid(at + 1);
        domain.remove(QRegularExpression("[^A-Za-z0-9.\\-]"));
        return "mailto:" + domain.left(64);
    }
    const QUrl url(scheme.isEmpty() ? "https://" + text : text);
    const QString host = url.host(QUrl::FullyEncoded);
    if (scheme.isEmpty() && host.isEmpty()) return "(no scheme)";
    return (scheme.isEmpty() ? QStringLiteral("https") : scheme) + "://" + host;
}

bool UrlCheck::open(TKD::UiContext& ctx, const QString& address, Kind kind)
{
    // An empty address returns before the log calls, so it leaves no "Refused" entry.
    if (address.trimmed().isEmpty()) return false;
    const std::optional<QString> target = checked(address, kind);
    if (!target) {
        ctx.log.event("Refused to open url [" + forLog(address) + "]");
        return false;
    }
    ctx.log.event("Try open url [" + forLog(*target) + "]");
    ctx.main.openUrl(ctx.tkd.tmpStr1(*target));
    return true;
}

} // namespace Tallik::Utils
