/*
 * Assembles the suspended screen from the AccountNotice pieces, stacked in the order they are
 * listed, with the logout button last. The logout route is chosen when the button is clicked, not
 * when the screen is built.
 */
#include "Tallik/Mw/AccountSuspended.h"

#include "TKD/TkdUserSession.h"
#include "Tallik/Mw/AccountNotice.h"
#include "Tallik/Mw/MainWindowIPCHooks.h"
#include "Tallik/Widgets/Controls/Button.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"

#include <QLabel>

namespace Tallik::Mw {

using namespace Widgets;

QWidget* AccountSuspended::create(TKD::UiContext& ctx)
{
    QWidget* logout = Button::withText(
        [&ctx] {
            // An installed hook takes precedence and the session is then left alone; with neither
            // a hook nor a current session the click does nothing.
            MainWindowIPCHooks& hooks = MainWindowIPCHooks::of(ctx);
            if (hooks.logout)
                hooks.logout(true);
            else if (TKD::TkdUserSession* session = TKD::TkdUserSession::current(ctx))
                session->logout(true);
        },
        "Logout");
    logout->setObjectName("logoutButton");
    // The empty widget near the end shows nothing but brings its own stretch, so the button stands
    // about two gaps below the terms link.
    return AccountNotice::frame(
        "accountSuspended", QSize(kMaxWidth, kMaxHeight),
        {AccountNotice::title(), AccountNotice::picture(ctx, "info", QSize(232, 232), QColor::fromRgba(KitColors::red)),
         AccountNotice::text("Account suspended", KitFont::semibold(16), QColor::fromRgba(KitColors::darkText)),
         AccountNotice::text(
             AccountNotice::accountName(ctx) +
                 ") has been suspended due to suspicious activity or a violation of our terms of service.",
             KitFont::regular(16), QColor::fromRgba(KitColors::grey), true),
         AccountNotice::contactLine(ctx), AccountNotice::termsLink(ctx), new QWidget, logout});
}

} // namespace Tallik::Mw
