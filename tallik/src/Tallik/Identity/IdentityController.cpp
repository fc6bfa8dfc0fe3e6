/*
 * Tracks the identity verification status of the account's main subscription and the list of its
 * verifications, and tells observers when either changes. The status comes from the subscription
 * list, which follow attaches to and onSubscriptionChanged reads; a change to a verified status
 * fetches the verifications. Account requests go through RestApi and report their outcome to
 * observers, a callback or a dialog. An optional timer refreshes the main subscription, and any
 * new status then takes the same path.
 */
#include "Tallik/Identity/IdentityController.h"

#include "TKD/TkdSubscriptionList.h"
#include "TKD/UiContext.h"
#include "TallikRest/AccessToken.h"
#include "TallikRest/RestApi.h"
#include "Tallik/Wallet/ServicePageOpener.h"
#include "Tallik/Widgets/Dialogs/TallikProgressDialog.h"
#include "Tallik/Widgets/Dialogs/TallikWarningDialog.h"

#include <algorithm>

namespace Tallik::Identity {

namespace {

// An empty status counts as "not_verified", so that comparing old and new never sees a change
// between the two.
QString statusOf(const TKD::TkdSubscription& s)
{
    return s.stripeStatus.isEmpty() ? QString("not_verified") : s.stripeStatus;
}

void warn(TKD::UiContext& ctx, const QString& message, const QString& title)
{
    Widgets::TallikWarningDialog::show(ctx, message, title, {"Ok", nullptr, {}});
}

} // namespace

IdentityController::IdentityController(TKD::UiContext& ctx) : m_ctx(ctx)
{
    follow();
}

// The timer and the listener both call back into this object, so both must be gone before it is.
IdentityController::~IdentityController()
{
    stopStripeStatusLoopFetch();
    if (auto list = m_list.lock(); list && m_listener) list->removeListener(m_listener);
}

// Each access also checks for a new subscription list, which is how the one shared object moves on
// to a later session.
IdentityController& IdentityController::shared(TKD::UiContext& ctx)
{
    IdentityController& store = ctx.single<IdentityController>();
    store.follow();
    return store;
}

// Attaches to the current subscription list; with none, or the same one, nothing changes. The
// first attachment only records the status. A later one also clears the verifications and notifies
// observers: going from "not_verified" to "verified" sends a data update, then a status update,
// then starts a fetch.
void IdentityController::follow()
{
    auto list = TKD::TkdSubscriptionList::current(m_ctx);
    auto old = m_list.lock();
    if (!list || list == old) return;
    // Has to be read before m_listener is replaced below, after which it would always be true.
    const bool again = m_listener != nullptr; // a later session than the one first followed
    if (old && m_listener) old->removeListener(m_listener);
    m_list = list;
    m_listener = list->createListener([this](uint64_t id) { onSubscriptionChanged(id); });
    const QString status = list->listSize() > 0 ? statusOf(list->mainSubscription()) : QString("not_verified");
    if (!again) {
        m_status = status;
        return;
    }
    m_verifications.clear();
    const bool changed = status != m_status;
    m_status = status;
    dataUpdated();
    if (!changed) return;
    statusUpdated();
    if (isVerifiedStatus(status)) fetchVerifications();
}

// "redacted" and "name_mismatch" count as verified too; any other status does not.
bool IdentityController::isVerifiedStatus(const QString& status)
{
    return status == "verified" || status == "redacted" || status == "name_mismatch";
}

void IdentityController::removeObserver(IdentityControllerObserver* observer)
{
    auto it = std::find(m_observers.begin(), m_observers.end(), observer);
    if (it != m_observers.end()) m_observers.erase(it);
}

void IdentityController::dataUpdated()
{
    // A callback may add or remove observers, so a copy is walked and each entry is looked up in
    // the live list before its call. One removed by an earlier callback is skipped; one added
    // meanwhile waits for the next update.
    const auto observers = m_observers;
    for (auto* o : observers)
        if (std::find(m_observers.begin(), m_observers.end(), o) != m_observers.end()) o->onIdentityDataUpdate();
}

void IdentityController::statusUpdated()
{
    const auto observers = m_observers;
    for (auto* o : observers)
        if (std::find(m_observers.begin(), m_observers.end(), o) != m_observers.end()) o->onVerificationStatusUpdate();
}

// Changes of other subscriptions are ignored, and so is an unchanged status, which keeps repeated
// refreshes from disturbing observers.
void IdentityController::onSubscriptionChanged(uint64_t subscriptionId)
{
    auto list = TKD::TkdSubscriptionList::current(m_ctx);
    if (!list || list->listSize() == 0) return;
    const TKD::TkdSubscription main = list->mainSubscription();
    if (main.subscriptionId != subscriptionId) return;
    const QString status = statusOf(main);
    if (status == m_status) return;
    m_status = status;
    statusUpdated();
    if (isVerifiedStatus(status)) fetchVerifications();
}

// One request runs at a time; a call made meanwhile is dropped. The flag is set before the first
// update and cleared before the last, so observers see the right state in both. A failed request
// leaves the list empty, not as it was.
void IdentityController::fetchVerifications()
{
    if (m_fetching) return;
    m_fetching = true;
    dataUpdated();
    TallikRest::RestApi::get(m_ctx)
        .account.getVerifications(TallikRest::AccessToken::fromAppConfig(m_ctx))
        ->then([this](const std::vector<Verification>* list, std::exception_ptr) {
            m_verifications = list ? *list : std::vector<Verification>();
            m_fetching = false;
            dataUpdated();
        });
}

// A failed request gives done false, the same as a name that is not verified. Observers are
// updated before done runs.
void IdentityController::checkNameVerified(const QString& name, std::function<void(bool)> done)
{
    m_checking = true;
    dataUpdated();
    TallikRest::RestApi::get(m_ctx)
        .account.checkNameVerified(TallikRest::AccessToken::fromAppConfig(m_ctx), name)
        ->then([this, done](const bool* verified, std::exception_ptr) {
            m_checking = false;
            dataUpdated();
            if (done) done(verified && *verified);
        });
}

// Looks only at the verifications already fetched and makes no request; the name must match
// exactly.
bool IdentityController::hasVerifiedNameMatching(const QString& name) const
{
    return std::any_of(m_verifications.begin(), m_verifications.end(),
                       [&](const Verification& v) { return v.isVerified && v.fullName == name; });
}

void IdentityController::startStripeStatusLoopFetch()
{
    // Cancels a running timer first, so that starting twice does not leave one that can no longer
    // be cancelled.
    stopStripeStatusLoopFetch();
    m_loop = m_ctx.scheduler().every(kStatusLoopMs, [this] {
        // The session may have changed since the last tick, so the refresh must go to the list now
        // current.
        follow();
        auto list = TKD::TkdSubscriptionList::current(m_ctx);
        if (list && list->listSize() > 0) list->refreshSubscription(list->mainSubscription().subscriptionId);
    });
}

void IdentityController::stopStripeStatusLoopFetch()
{
    if (m_loop) m_ctx.scheduler().cancel(m_loop);
    // Zero stands for no timer, so stopping again is harmless.
    m_loop = 0;
}

void IdentityController::startVerification()
{
    TKD::UiContext& ctx = m_ctx;
    Widgets::TallikProgressDialog::show(ctx);
    TallikRest::RestApi::get(ctx)
        .account.startStripeVerificationLink(TallikRest::AccessToken::fromAppConfig(ctx))
        ->then([&ctx](const std::optional<QString>* url, std::exception_ptr) {
            Widgets::TallikProgressDialog::hide(ctx);
            // A failed request, a missing link and an empty link all end in the same warning.
            if (!url || !*url || (*url)->isEmpty())
                return warn(ctx, "Failed to start verification session. Try again later.", "Error");
            Wallet::ServicePageOpener::open(ctx, **url, "identity verification");
        });
}

void IdentityController::resetVerification()
{
    TKD::UiContext& ctx = m_ctx;
    Widgets::TallikProgressDialog::show(ctx);
    TallikRest::RestApi::get(ctx)
        .account.resetVerification(TallikRest::AccessToken::fromAppConfig(ctx))
        ->then([this, &ctx](const bool* ok, std::exception_ptr) {
            Widgets::TallikProgressDialog::hide(ctx);
            // Success reloads the list from the service instead of editing it here.
            if (ok && *ok) return fetchVerifications();
            warn(ctx, "Failed to reset verification session. Try again later.", "Error");
        });
}

void IdentityController::deleteVerification(int64_t id)
{
    TKD::UiContext& ctx = m_ctx;
    Widgets::TallikProgressDialog::show(ctx);
    TallikRest::RestApi::get(ctx)
        .account.deleteVerification(TallikRest::AccessToken::fromAppConfig(ctx), id)
        ->then([this, &ctx, id](const std::optional<bool>* ok, std::exception_ptr) {
            Widgets::TallikProgressDialog::hide(ctx);
            // The answer has three layers: the request may fail, the value may be absent, or it
            // may be false. Only a true value removes the entry, locally by its id and without a
            // new fetch.
            if (!ok || !*ok || !**ok) return warn(ctx, "Please, try again later.", "Failed to remove identity");
            std::erase_if(m_verifications, [id](const Verification& v) { return v.id == id; });
            dataUpdated();
        });
}

} // namespace Tallik::Identity
