#pragma once
// Tallik::Login::TermsOfServiceLink: the bare "Terms of Service" link, and where the page is: the
// path "/terms-of-service" over https on the web host of the setting TK_WEB_SITE_URL.
#include "TKD/Tkd.h"

#include <QString>

class QWidget;

namespace TKD {
class UiContext;
}

namespace Tallik::Login {

class TermsOfServiceLink {
public:
    static constexpr const char* kSiteSetting = TKD::Tkd::kWebSiteSetting;

    // The page's https address (Tkd::termsOfServiceURL).
    static QString url(TKD::UiContext& ctx);
    // Opens the page through the native open operation; nothing without an address.
    static void open(TKD::UiContext& ctx);
    // Tkd::openTermOfServiceURL: through the facade, which logs the address it opens.
    static void openLogged(TKD::UiContext& ctx);

    // "Terms of Service", 14 regular grey, underlined, centred; a click opens the page.
    static QWidget* build(TKD::UiContext& ctx, QWidget* parent = nullptr);
};

} // namespace Tallik::Login
