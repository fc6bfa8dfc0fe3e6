#pragma once
// Tallik::Login::TermsOfServiceLink: the bare "Terms of Service" link, and where the page is: the
// path "/terms-of-service" over https on the web host of the setting TK_WEB_SITE_URL.
#include <QString>

class QWidget;

namespace TKD {
class UiContext;
}

namespace Tallik::Login {

class TermsOfServiceLink {
public:
    static constexpr const char* kSiteSetting = "TK_WEB_SITE_URL";

    // The page's https address; empty (and a warning line) when the setting names no host.
    static QString url(TKD::UiContext& ctx);
    // Opens the page through the native open operation; nothing without an address.
    static void open(TKD::UiContext& ctx);
    // The same through the facade, which logs the address it opens.
    static void openLogged(TKD::UiContext& ctx);

    // "Terms of Service", 14 regular grey, underlined, centred; a click opens the page.
    static QWidget* build(TKD::UiContext& ctx, QWidget* parent = nullptr);
};

} // namespace Tallik::Login
