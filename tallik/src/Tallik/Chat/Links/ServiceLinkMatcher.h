#pragma once
// Tallik::Chat::Links::ServiceLinkMatcher: the service's own links in message texts, each a whole
// text, any case: a user link "http(s)://[prefix.]<web host>/u/<digits>[/path][?query|#fragment]"
// (its dial number) and a meeting link "http(s)://[prefix.]<web host>/m/<code>" (its access code,
// no "/" in it). User links take the four prefixes of the link matcher, meeting links two more.
// One per context (of), over the web address the native core reports; tests and fuzzing build
// their own. Thread: its UI thread.
#include "TKD/Zaz/ZazLinkMatcher.h"

#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace TKD {
class UiContext;
}

namespace Tallik::Chat::Links {

class ServiceLinkMatcher {
public:
    static QStringList meetingPrefixes();

    explicit ServiceLinkMatcher(TKD::UiContext& ctx);
    explicit ServiceLinkMatcher(const QString& webHost);
    static ServiceLinkMatcher& of(TKD::UiContext& ctx);

    bool isUserLink(const QString& address) const { return m_user.isTallikLink(address).has_value(); }
    // The dial number of a user link; empty for any other text.
    QString dialNumber(const QString& address) const;
    // The access code of a meeting link; empty for any other text.
    QString meetingCode(const QString& address) const;
    // The part after the last "/" (the whole text without one).
    static QString lastPathPart(const QString& address);

    const QString& webHost() const { return m_user.webHost(); }

private:
    TKD::Zaz::ZazLinkMatcher m_user;
};

} // namespace Tallik::Chat::Links
