#include "Tallik/Chat/Links/ServiceLinkMatcher.h"

#include "TKD/UiContext.h"

namespace Tallik::Chat::Links {

QStringList ServiceLinkMatcher::meetingPrefixes()
{
    return TKD::Zaz::ZazLinkMatcher::defaultPrefixes() + QStringList{"meet", "conf"};
}

ServiceLinkMatcher::ServiceLinkMatcher(TKD::UiContext& ctx) : m_user(ctx)
{
    build();
}

ServiceLinkMatcher::ServiceLinkMatcher(const QString& webHost) : m_user(webHost)
{
    build();
}

ServiceLinkMatcher& ServiceLinkMatcher::of(TKD::UiContext& ctx)
{
    return ctx.single<ServiceLinkMatcher>();
}

void ServiceLinkMatcher::build()
{
    QStringList escaped;
    for (const QString& p : meetingPrefixes()) escaped << QRegularExpression::escape(p);
    m_meeting =
        QRegularExpression("\\Ahttps?://(?:(?:" + escaped.join('|') + ")\\.)?" + QRegularExpression::escape(webHost()) +
                               "/m/(?<ac>[^/]+)\\z",
                           QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
}

QString ServiceLinkMatcher::dialNumber(const QString& address) const
{
    const auto link = m_user.isTallikLink(address);
    return link ? link->dialNumber : QString();
}

QString ServiceLinkMatcher::meetingCode(const QString& address) const
{
    if (webHost().isEmpty()) return {};
    const QRegularExpressionMatch m = m_meeting.match(address);
    return m.hasMatch() ? m.captured("ac") : QString();
}

QString ServiceLinkMatcher::lastPathPart(const QString& address)
{
    const qsizetype slash = address.lastIndexOf('/');
    return slash < 0 ? address : address.mid(slash + 1);
}

} // namespace Tallik::Chat::Links
