/*
 * Finds the contact behind a meeting link in two stages. lookUp returns at once with a contact
 * made from the account's own subscriptions, and when none matches it also asks the service, whose
 * answer arrives later through found. The contacts come from the persona selected at the time of
 * the call.
 */
#include "Tallik/CallFlow/FlowMeetingOwner.h"

#include "TKD/TkdSubscriptionList.h"
#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazContact.h"
#include "TKD/Zaz/ZazContactsList.h"
#include "TKD/Zaz/ZazPersona.h"
#include "TKD/Zaz/ZazState.h"
#include "TKL/Ivr/TSRUserIdByMeetingUrl.h"
#include "TallikRest/AccessToken.h"

namespace Tallik::CallFlow {

std::shared_ptr<TKD::Zaz::ZazContactsList> FlowMeetingOwner::contacts(TKD::UiContext& ctx)
{
    auto persona = TKD::Zaz::ZazState::of(ctx).selectedPersona();
    return persona ? persona->contactsList() : nullptr;
}

std::shared_ptr<TKD::Zaz::ZazContact> FlowMeetingOwner::contactFor(TKD::UiContext& ctx, uint64_t userId)
{
    auto list = contacts(ctx);
    if (!list) return nullptr;
    auto contact = list->needForUser(userId);
    if (contact) contact->loadShortInfo();
    return contact;
}

std::shared_ptr<TKD::Zaz::ZazContact> FlowMeetingOwner::lookUp(TKD::UiContext& ctx, const QString& url,
                                                               QPointer<QObject> guard,
                                                               std::function<void(uint64_t)> found)
{
    auto subscriptions = TKD::TkdSubscriptionList::current(ctx);
    const uint64_t id = subscriptions ? subscriptions->findMeetingUrl(url).subscriptionId : 0;
    // Made even for id 0, so the caller has a contact to show while the service is asked.
    auto contact = contactFor(ctx, id);
    if (id >= 1) return contact;
    auto request = std::make_shared<TKL::Ivr::TSRUserIdByMeetingUrl>(
        ctx, [&ctx] { return TallikRest::AccessToken::fromAppConfig(ctx).token; }, ctx.tkd.apiURL(), url);
    request->start(
        [guard, found](TKL::TallikServerRequest& r) {
            const auto* owner = std::any_cast<int64_t>(&r.result());
            // A result of another type counts as owner 0, which is not reported.
            const int64_t ownerId = owner ? *owner : 0;
            r.dispose();
            // The guard turns null when its object is destroyed, so found may use that object. The
            // sign is tested before the cast, which would turn -1 into a huge id.
            if (guard && ownerId > 0) found(uint64_t(ownerId));
        },
        [](TKL::TallikServerRequest& r, const TKL::TSRError&) { r.dispose(); });
    return contact;
}

} // namespace Tallik::CallFlow
