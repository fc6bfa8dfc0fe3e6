/*
 * Answers status queries from a per-subscription cache and starts a server request when the entry
 * is absent, expired or a refresh is forced. When a request ends, its callback clears the
 * in-progress mark and hides the dialog first, then stores and announces a status if there is one,
 * and runs the caller's onDone last. A failed request leaves the cache as it was, so an older
 * status can still be returned by later calls.
 */
#include "Tallik/Utils/StripeStatusManager.h"

#include "TKD/UiContext.h"
#include "TKL/Stripe/TSRStripeRequests.h"
#include "Tallik/Widgets/Dialogs/TallikProgressDialog.h"
#include "Tallik/Widgets/Dialogs/TallikWarningDialog.h"
#include "TallikRest/AccessToken.h"

#include <algorithm>
#include <any>

namespace Tallik::Utils {

using Widgets::TallikProgressDialog;

StripeStatusManager& StripeStatusManager::of(TKD::UiContext& ctx)
{
    return ctx.single<StripeStatusManager>();
}

void StripeStatusManager::addObserver(StripeStatusChangeListenerMixin* observer)
{
    // Null and repeated registrations are ignored, so one observer gets one call per fresh status.
    if (observer && std::find(_observers.begin(), _observers.end(), observer) == _observers.end())
        _observers.push_back(observer);
}

void StripeStatusManager::removeObserver(StripeStatusChangeListenerMixin* observer)
{
    std::erase(_observers, observer);
}

std::optional<StripeStatusManager::Status> StripeStatusManager::statusForSubId(int64_t subscriptionId,
                                                                               bool forceRefresh, OnDone onDone,
                                                                               bool withProgress)
{
    auto it = _accountsStatusCache.find(subscriptionId);
    // Copied before a fetch or onDone can run, so the caller gets the status as it was at the time
    // of the call even if the entry is overwritten meanwhile.
    const std::optional<Status> cached =
        it == _accountsStatusCache.end() ? std::nullopt : std::optional<Status>(it->second.status);
    // The end test comes first because the later tests read the entry. Expiry is strict: a status
    // stored at 1000 is still fresh at 31000 and expired at 31001.
    if (it == _accountsStatusCache.end() || forceRefresh || it->second.isExpired(m_ctx.main.appTime())) {
        _fetchStatusForSubId(subscriptionId, std::move(onDone), withProgress);
    } else if (onDone) {
        onDone(cached);
    }
    return cached;
}

void StripeStatusManager::doneFetching(int64_t subscriptionId, bool withProgress)
{
    if (withProgress) TallikProgressDialog::hide(m_ctx);
    std::erase(_fetchingIdsInProgress, subscriptionId);
}

void StripeStatusManager::_fetchStatusForSubId(int64_t subscriptionId, OnDone onDone, bool withProgress)
{
    // Returning before the dialog is shown keeps each show matched by the one hide in
    // doneFetching.
    if (std::find(_fetchingIdsInProgress.begin(), _fetchingIdsInProgress.end(), subscriptionId) !=
        _fetchingIdsInProgress.end())
        return;
    _fetchingIdsInProgress.push_back(subscriptionId);
    if (withProgress) TallikProgressDialog::show(m_ctx);
    TKD::UiContext& ctx = m_ctx;
    auto request = std::make_shared<TKL::Stripe::TSRStripeGetBankStatus>(
        ctx, [&ctx] { return TallikRest::AccessToken::fromAppConfig(ctx).token; }, ctx.tkd.apiURL(), subscriptionId);
    request->start(
        [this, subscriptionId, onDone, withProgress](TKL::TallikServerRequest& r) {
            // The mark goes before anyone is told, so an observer or onDone that asks for a forced
            // refresh can start a new request.
            doneFetching(subscriptionId, withProgress);
            std::optional<Status> status;
            // The pointer form of any_cast gives null instead of throwing when the result holds
            // another type; then nothing is cached and onDone gets none.
            if (const auto* s = std::any_cast<Status>(&r.result())) status = *s;
            if (status) {
                _accountsStatusCache[subscriptionId] = CacheEntry{*status, m_ctx.main.appTime()};
                // The loop runs over a copy because an observer may add or remove observers in its
                // callback; the lookup in the live list skips those removed meanwhile.
                const auto observers = _observers;
                for (auto* o : observers)
                    if (std::find(_observers.begin(), _observers.end(), o) != _observers.end())
                        o->onStripeStatusUpdated(subscriptionId);
            }
            if (onDone) onDone(status);
            r.dispose();
        },
        [this, subscriptionId, onDone, withProgress](TKL::TallikServerRequest& r, const TKL::TSRError& e) {
            doneFetching(subscriptionId, withProgress);
            Widgets::TallikWarningDialog::showError(m_ctx, "Failed to get Stripe status", e);
            if (onDone) onDone(std::nullopt);
            r.dispose();
        });
}

} // namespace Tallik::Utils
