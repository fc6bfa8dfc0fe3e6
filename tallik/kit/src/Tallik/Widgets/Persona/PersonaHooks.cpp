/*
 * Looks up a window's hooks and runs them for the persona controls, so a caller can run one
 * without first checking that it was set.
 */
#include "Tallik/Widgets/Persona/PersonaHooks.h"

#include "TKD/TkdSubscription.h"
#include "TKD/UiContext.h"

namespace Tallik::Widgets {

PersonaHooks& PersonaHooks::of(TKD::UiContext& ctx)
{
    return ctx.single<PersonaHooks>();
}

void PersonaHooks::runOpenSubscription(const TKD::TkdSubscription& subscription)
{
    // An empty std::function throws when called, hence the test first.
    if (openSubscription) {
        openSubscription(subscription);
        return;
    }
    ctx.log.info(QString("No subscription page for %1").arg(subscription.subscriptionId));
}

void PersonaHooks::runShowPhoneNumberManager()
{
    if (showPhoneNumberManager) {
        showPhoneNumberManager();
        return;
    }
    ctx.log.info("No phone number manager page");
}

} // namespace Tallik::Widgets
