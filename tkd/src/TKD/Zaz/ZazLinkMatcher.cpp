/*
 * Builds three patterns around one web host and uses them to recognise user-page and meeting
 * links. Both constructors fix the host first and then compile the patterns, which stay unchanged
 * afterwards; the matching methods only read them.
 */
#include "TKD/Zaz/ZazLinkMatcher.h"

#include "TKD/UiContext.h"

#include <QUrl>

namespace TKD::Zaz {

ZazLinkMatcher::ZazLinkMatcher(UiContext& ctx) : m_host(hostOf(ctx.tkd.webURL()))
{
    build(defaultPrefixes());
}

// webHost is used as it stands, without hostOf, so it must already be bare of prefixes.
ZazLinkMatcher::ZazLinkMatcher(const QString& webHost, const QStringList& prefixes) : m_host(webHost)
{
    build(prefixes);
}

QString ZazLinkMatcher::hostOf(const QString& webAddress, const QStringList& prefixes)
{
    QString host = QUrl(webAddress.trimmed()).host().toLower();
    // A web address without a scheme parses as a path and has no host; the whole text is then
    // taken as the host.
    if (host.isEmpty()) host = webAddress.trimmed().toLower();
    for (const QString& p : prefixes)
        if (host.startsWith(p.toLower() + '.') && host.size() > p.size() + 1) return host.mid(p.size() + 1);
    return host;
}

void ZazLinkMatcher::build(const QStringList& prefixes)
{
    QStringList escaped;
    for (const QString& p : prefixes) escaped << QRegularExpression::escape(p);
    const QString head = "https?://(?:(?:" + escaped.join('|') + ")\\.)?" + QRegularExpression::escape(m_host) +
                         "/u/(?<dialNumber>[0-9]+)";
    // With Unicode properties \s also covers spaces such as the no-break space, while [0-9] still
    // takes ASCII digits only.
    const auto options = QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption;
    // A path of "/u/123/chat?x=1" gives dialNumber "123" and trailingPath "/chat"; the query is
    // accepted but not captured. \z, unlike $, refuses a trailing line break.
    m_whole = QRegularExpression("\\A" + head + "(?<trailingPath>/[^\\s?#]*?)?(?:[?#]\\S*)?\\z", options);
    // Inside a text a comma is no part of a link, and a link must be followed by white space or the end.
    m_inText = QRegularExpression(head + "(?:/[^\\s?#,]*)?(?:[?#][^\\s,]*)?(?=\\s|\\z)", options);
    // The caller's prefixes govern user-page links only; meeting links use this fixed list.
    QStringList meeting;
    for (const QString& p : meetingPrefixes()) meeting << QRegularExpression::escape(p);
    m_meeting = QRegularExpression("\\Ahttps?://(?:(?:" + meeting.join('|') + ")\\.)?" +
                                       QRegularExpression::escape(m_host) + "/m/(?<ac>[^/]+)\\z",
                                   options);
}

std::optional<ZazLinkMatcher::Link> ZazLinkMatcher::isTallikLink(const QString& text) const
{
    if (m_host.isEmpty()) return std::nullopt;
    const QRegularExpressionMatch m = m_whole.match(text);
    if (!m.hasMatch()) return std::nullopt;
    return Link{m.captured("dialNumber"), m.captured("trailingPath")};
}

std::optional<QString> ZazLinkMatcher::isTallikMLink(const QString& text) const
{
    if (m_host.isEmpty()) return std::nullopt;
    const QRegularExpressionMatch m = m_meeting.match(text);
    if (!m.hasMatch()) return std::nullopt;
    return m.captured("ac");
}

QStringList ZazLinkMatcher::isTallikLinkInText(const QString& text) const
{
    QStringList out;
    if (m_host.isEmpty()) return out;
    auto it = m_inText.globalMatch(text);
    while (it.hasNext()) out << it.next().captured(0);
    return out;
}

QString ZazLinkMatcher::getActionFromPathComponent(const QString& path)
{
    QString p = path;
    // "/chat/" becomes "chat", while "/chat/x" and a lone "/" give no action. The comparison is
    // case-sensitive, unlike the link patterns, so "/Chat" gives none either.
    if (p.startsWith('/') && p.size() > 1) p.remove(0, 1);
    if (p.endsWith('/') && p.size() >= 2) p.chop(1);
    if (p == "call" || p == "chat" || p == "meet") return p;
    return QString();
}

} // namespace TKD::Zaz
