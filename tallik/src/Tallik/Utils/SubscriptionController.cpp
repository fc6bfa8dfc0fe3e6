/*
 * Sends account requests and feeds successful answers into _updateProfile, which updates the
 * cached entry and tells the listeners of that subscription. The access configuration is the one
 * part of an answer that is stored; a loaded subscription goes to the caller's callback, and after
 * a profile update its id does. Failures of the two configuration calls and of loadProfile go to
 * UnhandledError, while updateProfile shows a warning dialog.
 */
#include "Tallik/Utils/SubscriptionController.h"

#include "TKD/Rest/TkdRESTError.h"
#include "TKD/UiContext.h"
#include "TKD/UnhandledError.h"
#include "Tallik/Widgets/Dialogs/ProgressHold.h"
#include "Tallik/Utils/RequestError.h"
#include "Tallik/Widgets/Dialogs/TallikProgressDialog.h"
#include "Tallik/Widgets/Dialogs/TallikWarningDialog.h"
#include "TallikRest/AccessToken.h"
#include "TallikRest/Chain.h"
#include "TallikRest/RestApi.h"
#include "TallikRest/ServerApiException.h"

#include <algorithm>

namespace Tallik::Utils {

using TallikRest::AccessToken;
using Widgets::TallikProgressDialog;

namespace {

// The error of a failed profile update: a service answer also carries its errors as details;
// anything else has empty texts.
TKD::Rest::TkdRESTError profileUpdateError(std::exception_ptr error)
{
    TKD::Rest::TkdRESTError shown = requestError(error);
    // Emptied so that a text set by requestError does not reach the dialog; the
    // ServerApiServerException branch below is what fills it again.
    shown.desc = QString();
    try {
        // Rethrowing is how the type behind an exception_ptr can be told apart. The null test is
        // needed because rethrowing a null pointer is undefined.
        if (error) std::rethrow_exception(error);
    } catch (const TallikRest::ServerApiServerException& e) {
        shown.desc = e.errors();
    } catch (...) {}
    return shown;
}

} // namespace

SubscriptionController& SubscriptionController::of(TKD::UiContext& ctx)
{
    return ctx.single<SubscriptionController>();
}

void SubscriptionController::addListener(SubscriptionListenerMixin* listener)
{
    // Null and repeated registrations are ignored, so a page is told once per change however often
    // it registers.
    if (listener && std::find(m_listeners.begin(), m_listeners.end(), listener) == m_listeners.end())
        m_listeners.push_back(listener);
}

void SubscriptionController::delListener(SubscriptionListenerMixin* listener)
{
    // Removing a listener that is not registered does nothing.
    std::erase(m_listeners, listener);
}

void SubscriptionController::loadACLConfiguration(const QString& subscriptionId)
{
    TallikProgressDialog::show(m_ctx);
    TallikRest::RestApi::get(m_ctx)
        .account.pullACLConfiguration(AccessToken::fromAppConfig(m_ctx), subscriptionId)
        ->then([this, subscriptionId](const AclConfiguration* c, std::exception_ptr error) {
            if (c)
                _updateProfile(subscriptionId, *c, std::nullopt);
            else
                TKD::UnhandledError::report(m_ctx, error);
            // Hidden on success and failure alike, after the listeners have run.
            TallikProgressDialog::hide(m_ctx);
        });
}

void SubscriptionController::updateACLConfiguration(const QString& subscriptionId,
                                                    const AclConfiguration& configuration)
{
    // No progress dialog here, unlike in loadACLConfiguration. The cache takes the configuration
    // from the answer, not the one passed in, so it changes once the server has replied.
    TallikRest::RestApi::get(m_ctx)
        .account.updateACLConfiguration(AccessToken::fromAppConfig(m_ctx), configuration, subscriptionId)
        ->then([this, subscriptionId](const AclConfiguration* c, std::exception_ptr error) {
            if (c)
                _updateProfile(subscriptionId, *c, std::nullopt);
            else
                TKD::UnhandledError::report(m_ctx, error);
        });
}

void SubscriptionController::loadProfile(const QString& subscriptionId,
                                         std::function<void(const std::optional<Subscription>&)> callback,
                                         std::optional<int64_t> personaId)
{
    TallikProgressDialog::show(m_ctx);
    TallikRest::RestApi::get(m_ctx)
        .account.pullSubscriptionById(AccessToken::fromAppConfig(m_ctx), personaId, subscriptionId)
        ->then([this, subscriptionId, callback](const Subscription* s, std::exception_ptr error) {
            // The empty configuration argument means "not part of this answer": a configuration
            // loaded earlier stays in the entry, and the listeners are still told.
            if (s)
                _updateProfile(subscriptionId, std::nullopt, *s);
            else
                TKD::UnhandledError::report(m_ctx, error);
            TallikProgressDialog::hide(m_ctx);
            // Runs last, so the listeners have been told and the dialog is hidden by then. After a
            // failure it is called too, with none.
            if (callback) callback(s ? std::optional<Subscription>(*s) : std::nullopt);
        });
}

void SubscriptionController::updateProfile(const QString& subscriptionId, const std::optional<QString>& avatar,
                                           const std::optional<QString>& bio,
                                           const std::optional<bool>& denySearchByName,
                                           const std::optional<QString>& name,
                                           std::function<void(const QString&)> onUpdated,
                                           std::optional<int64_t> personaId, const std::optional<SocialIds>& socialIds)
{
    TKD::UiContext& ctx = m_ctx;
    // The dialog closes once: on the error or, without one, at the end.
    auto progress = Widgets::ProgressHold::show(ctx);
    TallikRest::Account::ProfileChange change;
    change.name = name;
    change.bio = bio;
    change.denySearchByName = denySearchByName;
    change.socialIds = socialIds;
    change.personaId = personaId;
    change.onError = [&ctx, progress](std::exception_ptr error) {
        // The progress dialog closes before the warning opens, so the two are not up together.
        progress->hide();
        Widgets::TallikWarningDialog::showError(ctx, "Profile update failed", profileUpdateError(error));
    };
    TallikRest::RestApi::get(ctx)
        .account.updateProfileInfo(AccessToken::fromAppConfig(ctx), avatar, subscriptionId, std::move(change))
        ->then([this, subscriptionId, onUpdated, progress](const std::optional<Subscription>* s, std::exception_ptr) {
            // Two things can be absent: the answer itself (null pointer) and the subscription
            // inside it (empty optional). Either way the cache, the listeners and onUpdated are
            // left alone. The exception goes unused here because the warning comes from
            // change.onError.
            if (s && *s) {
                _updateProfile(subscriptionId, std::nullopt, **s);
                if (onUpdated) onUpdated((*s)->id);
            }
            // Also reached after onError has hidden the dialog; the shared hold makes the second
            // hide harmless.
            progress->hide();
        });
}

void SubscriptionController::_updateProfile(const QString& subscriptionId,
                                            const std::optional<AclConfiguration>& ivrAclConfig,
                                            const std::optional<Subscription>& subscription)
{
    // Without either part there is no news, so no entry is created and no listener is called.
    if (!ivrAclConfig && !subscription) return;
    auto it = m_profiles.find(subscriptionId);
    if (it != m_profiles.end()) {
        // Overwritten only by a given configuration. After loadACLConfiguration, a loadProfile for
        // the same id arrives here with none and must not wipe what was stored.
        if (ivrAclConfig) it->second.ivrAclConfig = ivrAclConfig;
    } else {
        // A profile answer for an unknown id creates an entry without a configuration, so finding
        // an id in the map does not mean its configuration was loaded.
        m_profiles.emplace(subscriptionId, UserProfile{ivrAclConfig});
    }
    // A copy, because a listener may register or unregister others while it is being told.
    const auto listeners = m_listeners;
    // The lookup in the live list must come before subscriptionId(): a listener removed by an
    // earlier callback may be destroyed already, and its pointer must not be followed.
    for (auto* l : listeners)
        if (std::find(m_listeners.begin(), m_listeners.end(), l) != m_listeners.end() &&
            l->subscriptionId() == subscriptionId)
            l->onSubscriptionProfileChanged();
}

} // namespace Tallik::Utils
