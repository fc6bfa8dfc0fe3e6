/*
 * Callers register a listener, start a load or an update, and read profiles() when the listener is
 * told. The request methods return nothing: outcomes come through the cache, the listeners and,
 * where there is one, the callback parameter.
 */
#pragma once
// Tallik::Utils::SubscriptionController: loads and changes a subscription's profile and its widget
// access configuration, keeps the last known configuration per subscription and tells the pages
// that show that subscription. One per window.
#include "Tallik/Utils/SubscriptionListenerMixin.h"
#include "Tallik/Utils/UserProfile.h"
#include "TallikRest/Account/AccountApi.h"
#include "TallikRest/Contacts/AccountSubscription.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace TKD {
class UiContext;
}

namespace Tallik::Utils {

class SubscriptionController {
public:
    using Subscription = TallikRest::Contacts::AccountSubscription;
    using AclConfiguration = TallikRest::Account::WidgetAclConfiguration;
    using SocialIds = std::vector<TKD::Zaz::ZazSocialIdInfo>;

    explicit SubscriptionController(TKD::UiContext& ctx) : m_ctx(ctx) {}
    static SubscriptionController& of(TKD::UiContext& ctx);

    void addListener(SubscriptionListenerMixin* listener);
    void delListener(SubscriptionListenerMixin* listener);
    // A view of the live map, which later answers change. An id is absent until its first
    // successful answer, and its entry may still lack a configuration.
    const std::map<QString, UserProfile>& profiles() const { return m_profiles; }

    void loadACLConfiguration(const QString& subscriptionId);
    void updateACLConfiguration(const QString& subscriptionId, const AclConfiguration& configuration);
    // The callback may be empty; otherwise it gets the subscription, or none when the request
    // failed.
    void loadProfile(const QString& subscriptionId, std::function<void(const std::optional<Subscription>&)> callback,
                     std::optional<int64_t> personaId = std::nullopt);
    // Values left empty are handed to the request as empty. onUpdated gets the id from the answer
    // and is not called when no subscription came back.
    void updateProfile(const QString& subscriptionId, const std::optional<QString>& avatar,
                       const std::optional<QString>& bio, const std::optional<bool>& denySearchByName,
                       const std::optional<QString>& name, std::function<void(const QString&)> onUpdated,
                       std::optional<int64_t> personaId = std::nullopt,
                       const std::optional<SocialIds>& socialIds = std::nullopt);

    // Takes data already in hand without a request. The subscription itself is not stored; its
    // presence is enough to have the listeners told.
    void _updateProfile(const QString& subscriptionId, const std::optional<AclConfiguration>& ivrAclConfig,
                        const std::optional<Subscription>& subscription);

private:
    TKD::UiContext& m_ctx;
    std::map<QString, UserProfile> m_profiles;
    // Not owned: a listener has to call delListener before it is destroyed.
    std::vector<SubscriptionListenerMixin*> m_listeners;
};

} // namespace Tallik::Utils
