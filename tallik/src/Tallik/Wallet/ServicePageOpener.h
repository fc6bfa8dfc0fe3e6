#pragma once
// Tallik::Wallet::ServicePageOpener: opens a page the service returned (checkout, card entry,
// onboarding, identity) in the system browser. Such addresses carry one-time tokens: only their
// scheme and host are logged, and only https with a host is opened (http with a host too when the
// setting TK_ALLOW_HTTP_PAGES is "1", for a local stand-in). Anything else is refused and logged.
#include <QString>

namespace TKD {
class UiContext;
}

namespace Tallik::Wallet {

class ServicePageOpener {
public:
    static constexpr const char* kAllowHttpSetting = "TK_ALLOW_HTTP_PAGES";

    // Whether url may be opened.
    static bool acceptable(TKD::UiContext& ctx, const QString& url);
    // "https://host" of url, for logs.
    static QString shown(const QString& url);
    // Opens url when acceptable; what names the page in the log. Answers whether it was opened.
    static bool open(TKD::UiContext& ctx, const QString& url, const QString& what);
};

} // namespace Tallik::Wallet
