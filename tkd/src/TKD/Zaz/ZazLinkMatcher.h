#pragma once
// TKD::Zaz::ZazLinkMatcher: finds links to service users' pages ("http(s)://[prefix.]<web host>/u/<dial
// number>[/path][?query|#fragment]", any case) in message texts, and reads meeting links
// ("http(s)://[prefix.]<web host>/m/<code>", two more prefixes). One per context (ctx.single), built
// from the web address the native core reports; tests and fuzzing build their own. Thread: its UI
// thread only.
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace TKD {
class UiContext;
}

namespace TKD::Zaz {

class ZazLinkMatcher {
public:
    // The four host prefixes accepted in front of the web host.
    static QStringList defaultPrefixes() { return {"www", "app", "my", "web"}; }
    // Meeting links accept these and two more.
    static QStringList meetingPrefixes() { return defaultPrefixes() + QStringList{"meet", "conf"}; }

    // Over the host of the context's web address.
    explicit ZazLinkMatcher(UiContext& ctx);
    ZazLinkMatcher(const QString& webHost, const QStringList& prefixes = defaultPrefixes());

    struct Link {
        QString dialNumber;
        QString trailingPath; // empty when the link has none
    };
    // The whole text as one user-page link.
    std::optional<Link> isTallikLink(const QString& text) const;
    // Every user-page link inside text, in order. A link ends at white space or the end of the text.
    QStringList isTallikLinkInText(const QString& text) const;
    // The whole text as one meeting link: its access code (group "ac", no "/" in it).
    std::optional<QString> isTallikMLink(const QString& text) const;
    // The action word of a link's trailing path: "call", "chat", "meet" or empty.
    static QString getActionFromPathComponent(const QString& path);

    // The bare web host: the web address's host less one accepted prefix.
    static QString hostOf(const QString& webAddress, const QStringList& prefixes = defaultPrefixes());
    const QString& webHost() const { return m_host; }

private:
    void build(const QStringList& prefixes);

    QString m_host;
    QRegularExpression m_whole;
    QRegularExpression m_inText;
    QRegularExpression m_meeting;
};

} // namespace TKD::Zaz
