#include "Tallik/Chat/Links/ServiceLinkActions.h"

#include "TKD/TkdUserSession.h"
#include "TKD/UiContext.h"
#include "TKD/Zaz/Api/ZazAPILookupUser.h"
#include "TKD/Zaz/ZazClient.h"
#include "TKD/Zaz/ZazContact.h"
#include "TKD/Zaz/ZazContactsList.h"
#include "TKD/Zaz/ZazPersona.h"
#include "TKD/Zaz/ZazState.h"
#include "Tallik/Chat/ChatViewController.h"
#include "Tallik/Chat/Links/LinkEntries.h"
#include "Tallik/Chat/Links/ServiceLinkMatcher.h"
#include "Tallik/Utils/UrlCheck.h"
#include "Tallik/Chat/CallStart.h"
#include "Tallik/Contacts/ContactInfoPage.h"
#include "Tallik/Utils/PhoneNumber.h"
#include "Tallik/Widgets/Dialogs/TallikConfirmDialog.h"

namespace Tallik::Chat::Links {

void ServiceLinkActions::applyTallikLinkAction(TKD::UiContext& ctx, const QString& address, bool searchContext,
                                               QString action)
{
    if (action.isEmpty()) action = ServiceLinkMatcher::lastPathPart(address);
    const QString dial = ServiceLinkMatcher::of(ctx).dialNumber(address);
    if (dial.isEmpty()) {
        ctx.log.panic("Can't parse dial number from url " + Utils::UrlCheck::forLog(address));
        return;
    }
    if (action == "call") {
        askFirst(ctx, "Call " + dial + "?", [&ctx, dial] { CallStart::startOutCall2(ctx, 0, dial, dial, {}); });
    } else if (action == "chat") {
        Utils::PhoneNumber::openChatForNumber(ctx, dial);
    } else if (action == "meet") {
        askFirst(ctx, "Join the meeting call " + dial + "?", [&ctx, dial] {
            TKD::TkdUserSession::OutCall more;
            more.isMeet = true;
            CallStart::startOutCall2(ctx, 0, dial, dial, more);
        });
    } else {
        Utils::PhoneNumber::lookup(ctx, dial, [&ctx, searchContext](const TKD::Zaz::ZazNLCEntry& entry) {
            showContactPage(ctx, entry.userId, searchContext);
        });
    }
}

namespace {

std::shared_ptr<TKD::Zaz::ZazContact> clientContact(TKD::UiContext& ctx, uint64_t userId)
{
    const std::shared_ptr<TKD::Zaz::ZazClient>& client = TKD::Zaz::ZazState::of(ctx).client();
    const std::shared_ptr<TKD::Zaz::ZazPersona> persona = client ? client->mainPersona() : nullptr;
    if (!persona || !persona->contactsList()) return nullptr;
    return persona->contactsList()->needForUser(userId);
}

} // namespace

QString ServiceLinkActions::cardText(TKD::UiContext& ctx, const TKD::Zaz::ZazContactCard& card)
{
    QString name = card.name;
    if (name.isEmpty())
        if (const auto contact = clientContact(ctx, card.userId); contact && contact->isValidObj())
            name = contact->displayName();
    return LinkEntries::tallikUrlText(LinkEntries::cardAction(card), name, card.url);
}

void ServiceLinkActions::showContactPage(TKD::UiContext& ctx, uint64_t userId, bool searchContext)
{
    const std::shared_ptr<TKD::Zaz::ZazContact> contact = clientContact(ctx, userId);
    if (!contact || !contact->isValidObj()) return;
    contact->loadFullInfo();
    if (searchContext) return;
    ChatViewController::instance(ctx).setSecondPage(std::make_shared<Contacts::ContactInfoPage>(ctx, contact));
}

void ServiceLinkActions::openDefaultUrl(TKD::UiContext& ctx, const QString& address, bool searchContext, Rebuild item)
{
    if (ServiceLinkMatcher::of(ctx).isUserLink(address)) {
        applyTallikLinkAction(ctx, address, searchContext);
        return;
    }
    if (tryProcessMLink(ctx, address, std::move(item))) return;
    Utils::UrlCheck::open(ctx, address);
}

bool ServiceLinkActions::tryProcessMLink(TKD::UiContext& ctx, const QString& address, Rebuild item)
{
    const QString code = ServiceLinkMatcher::of(ctx).meetingCode(address);
    if (code.isEmpty()) return false;
    PendingURLs& pending = ctx.single<PendingURLs>();
    if (pending.map.count(address)) return true;
    auto request = TKD::Zaz::Api::ZazAPILookupUser::create(ctx);
    pending.map[address] = Pending{item, request};
    request->start(
        code, [&ctx, address, code] { onLookedUp(ctx, address, code, true); },
        [&ctx, address, code](const TKD::Zaz::Api::ZazError&) { onLookedUp(ctx, address, code, false); });
    if (item) item();
    return true;
}

void ServiceLinkActions::onLookedUp(TKD::UiContext& ctx, const QString& address, const QString& code, bool ok)
{
    PendingURLs& pending = ctx.single<PendingURLs>();
    auto it = pending.map.find(address);
    const std::shared_ptr<TKD::Zaz::Api::ZazAPILookupUser> request =
        it == pending.map.end() ? nullptr : it->second.request;
    clearPendingURL(ctx, address);
    // The request whose callback runs now is released on the next turn.
    if (request) ctx.scheduler().after(0, [request] {});
    if (!ok || !request) {
        Utils::UrlCheck::open(ctx, address);
        return;
    }
    // The access code is part of the link: the log names the link's host only.
    ctx.log.debug("User lookup response for [" + Utils::UrlCheck::forLog(address) +
                  "]: " + QString::number(request->status()) + ", " + QString::number(request->userId()) + ", " +
                  QString::number(request->secondId()));
    if (request->userId() == 0 || request->status() != 0) {
        Utils::UrlCheck::open(ctx, address);
        return;
    }
    const uint64_t userId = request->userId();
    askFirst(ctx, "Join this meeting call?", [&ctx, userId, code] {
        TKD::TkdUserSession::OutCall more;
        more.isMeet = true;
        CallStart::startOutCall2(ctx, userId, "ac:" + code, "", more);
    });
}

void ServiceLinkActions::askFirst(TKD::UiContext& ctx, const QString& question, std::function<void()> start)
{
    Widgets::TallikConfirmDialog::push(ctx, std::move(start), question, "Tallik");
}

void ServiceLinkActions::clearPendingURL(TKD::UiContext& ctx, const QString& address)
{
    PendingURLs& pending = ctx.single<PendingURLs>();
    auto it = pending.map.find(address);
    if (it == pending.map.end()) return;
    Rebuild item = std::move(it->second.item);
    std::shared_ptr<TKD::Zaz::Api::ZazAPILookupUser> request = std::move(it->second.request);
    pending.map.erase(it);
    if (request) ctx.scheduler().after(0, [request] {});
    if (item) item();
}

bool ServiceLinkActions::takePending(TKD::UiContext& ctx, const QString& address, Rebuild item)
{
    PendingURLs& pending = ctx.single<PendingURLs>();
    auto it = pending.map.find(address);
    if (it == pending.map.end()) return false;
    it->second.item = std::move(item);
    return true;
}

bool ServiceLinkActions::isPending(TKD::UiContext& ctx, const QString& address)
{
    return ctx.single<PendingURLs>().map.count(address) > 0;
}

} // namespace Tallik::Chat::Links
