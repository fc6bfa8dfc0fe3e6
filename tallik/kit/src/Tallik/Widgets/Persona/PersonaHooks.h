#pragma once
// Tallik::Widgets::PersonaHooks: what the persona controls open on screens of later stages: a
// persona's subscription page, the number manager and the notifications bell. Unset hooks log and
// do nothing (the bell is left out). One per window in ctx.single<PersonaHooks>().
#include <QString>

#include <functional>
#include <memory>

class QWidget;

namespace TKD {
class UiContext;
struct TkdSubscription;
}

namespace TKD::Zaz {
class ZazChat;
}

namespace Tallik::Utils {
class RootViewController;
}

namespace Tallik::Widgets {

struct PersonaHooks {
    explicit PersonaHooks(TKD::UiContext& ctx) : ctx(ctx) {}
    static PersonaHooks& of(TKD::UiContext& ctx);

    // Pushes the subscription's page onto the main window's page stack.
    std::function<void(const TKD::TkdSubscription&)> openSubscription;
    // Makes the number manager the main window's second page.
    std::function<void()> showPhoneNumberManager;
    // The bell of the header: the assistant chat, the header as anchor, the vertical shift of
    // its popup and the tab's view controller.
    std::function<QWidget*(const std::shared_ptr<TKD::Zaz::ZazChat>& assistant, QWidget* anchor, double overlayYOffset,
                           Utils::RootViewController* root)>
        bell;

    void runOpenSubscription(const TKD::TkdSubscription& subscription);
    void runShowPhoneNumberManager();

    TKD::UiContext& ctx;
};

} // namespace Tallik::Widgets
