#include "Tallik/CallFlow/FlowNames.h"

#include "TKD/TkdSubscriptionList.h"
#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazClient.h"
#include "TKD/Zaz/ZazContact.h"
#include "TKD/Zaz/ZazContactsList.h"
#include "TKD/Zaz/ZazPersona.h"

#include <optional>

namespace Tallik::CallFlow {

namespace {

std::shared_ptr<TKD::Zaz::ZazContactsList> contacts(TKD::UiContext& ctx)
{
    TKD::Zaz::ZazClient* client = TKD::Zaz::ZazClient::single(ctx);
    if (!client) return nullptr;
    auto persona = client->selectedPersona();
    return persona ? persona->contactsList() : nullptr;
}

QString nameOf(const std::shared_ptr<TKD::Zaz::ZazContact>& contact)
{
    if (!contact) return {};
    contact->loadShortInfo();
    return contact->displayName();
}

struct GivenNames {
    explicit GivenNames(TKD::UiContext&) {}
    std::optional<FlowNames> names;
};

} // namespace

void FlowNames::setForWindow(TKD::UiContext& ctx, FlowNames names)
{
    ctx.single<GivenNames>().names = std::move(names);
}

FlowNames FlowNames::forWindow(TKD::UiContext& ctx)
{
    if (auto* given = ctx.findSingle<GivenNames>(); given && given->names) return *given->names;
    FlowNames names;
    names.userName = [&ctx](uint64_t userId) {
        auto list = contacts(ctx);
        return list ? nameOf(list->needForUser(userId)) : QString();
    };
    names.numberName = [&ctx](const QString& number) {
        auto list = contacts(ctx);
        return list ? nameOf(list->findForNumber(number)) : QString();
    };
    names.subscriptionName = [&ctx](uint64_t subscriptionId) {
        auto list = TKD::TkdSubscriptionList::current(ctx);
        return list ? list->find(subscriptionId).fullName : QString();
    };
    return names;
}

} // namespace Tallik::CallFlow
