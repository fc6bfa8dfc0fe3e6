/*
 * Answers questions about the service's own links by handing each address to the wrapped link
 * matcher, and turns a failed match into an empty string, so callers test for emptiness instead of
 * an optional.
 */
#include "Tallik/Chat/Links/ServiceLinkMatcher.h"

#include "TKD/UiContext.h"

namespace Tallik::Chat::Links {

QStringList ServiceLinkMatcher::meetingPrefixes()
{
    return TKD::Zaz::ZazLinkMatcher::meetingPrefixes();
}

ServiceLinkMatcher::ServiceLinkMatcher(TKD::UiContext& ctx) : m_user(ctx) {}

ServiceLinkMatcher::ServiceLinkMatcher(const QString& webHost) : m_user(webHost) {}

ServiceLinkMatcher& ServiceLinkMatcher::of(TKD::UiContext& ctx)
{
    return ctx.single<ServiceLinkMatcher>();
}

QString ServiceLinkMatcher::dialNumber(const QString& address) const
{
    const auto link = m_user.isTallikLink(address);
    return link ? link->dialNumber : QString();
}

QString ServiceLinkMatcher::meetingCode(const QString& address) const
{
    return m_user.isTallikMLink(address).value_or(QString());
}

QString ServiceLinkMatcher::lastPathPart(const QString& address)
{
    // "a/b" gives "b"; a text ending in a slash gives an empty string.
    const qsizetype slash = address.lastIndexOf('/');
    return slash < 0 ? address : address.mid(slash + 1);
}

} // namespace Tallik::Chat::Links
