#pragma once
// TallikRest::Account::AccountApi: the signed-in user's account: profile changes, one
// subscription, identity verifications, the name check and a widget's voicemail settings. Each
// operation says whether it passes failures on or turns them into a neutral result.
// Reached as RestApi::get(ctx).account; holds no state. Thread: its UI thread.
#include "TallikRest/AccessToken.h"
#include "TallikRest/Account/IdentityVerificaiton.h"
#include "TallikRest/Account/WidgetAclConfiguration.h"
#include "TallikRest/Completion.h"
#include "TallikRest/Contacts/AccountSubscription.h"
#include "TKD/Zaz/ZazContactInfo.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <vector>

namespace TKD {
class UiContext;
}

namespace TallikRest::Account {

// The named arguments of AccountApi::updateProfileInfo; only those given are sent.
struct ProfileChange {
    std::optional<QString> name{};
    std::optional<QString> bio{};
    std::optional<bool> denySearchByName{};
    std::optional<std::vector<TKD::Zaz::ZazSocialIdInfo>> socialIds{};
    std::optional<int64_t> personaId{};
    std::function<void(std::exception_ptr)> onError{};
};

class AccountApi {
public:
    using ProfileChange = Account::ProfileChange;

    explicit AccountApi(TKD::UiContext& ctx) : m_ctx(ctx) {}
    // The window's one instance, RestApi's account member.
    static AccountApi& shared(TKD::UiContext& ctx);

    // Empty after a failure.
    Completion<std::vector<IdentityVerificaiton>>::Ptr getVerifications(const AccessToken& token);
    // true; none after a failure.
    Completion<std::optional<bool>>::Ptr deleteVerification(const AccessToken& token, int64_t id);
    // The address of a new verification session; none after a failure.
    Completion<std::optional<QString>>::Ptr startStripeVerificationLink(const AccessToken& token);
    // true; false after a failure.
    Completion<bool>::Ptr resetVerification(const AccessToken& token);
    // Whether the service finds name verified; false after a failure.
    Completion<bool>::Ptr checkNameVerified(const AccessToken& token, const QString& name);
    // These two pass failures on.
    Completion<WidgetAclConfiguration>::Ptr pullACLConfiguration(const AccessToken& token, const QString& widgetId);
    Completion<WidgetAclConfiguration>::Ptr updateACLConfiguration(const AccessToken& token,
                                                                   const WidgetAclConfiguration& configuration,
                                                                   const QString& widgetId);
    // The changed subscription; after a failure (an answer without one included) none, and
    // change.onError with the failure.
    Completion<std::optional<Contacts::AccountSubscription>>::Ptr updateProfileInfo(
        const AccessToken& token, const std::optional<QString>& avatarUrl, const QString& subscriptionId,
        ProfileChange change = {});
    // The subscription with token put in; passes failures on.
    Completion<Contacts::AccountSubscription>::Ptr pullSubscriptionById(const AccessToken& token,
                                                                        std::optional<int64_t> personaId,
                                                                        const QString& subscriptionId);

    // The body of updateProfileInfo, in the service's order.
    static Json profileBody(const std::optional<QString>& avatarUrl, const ProfileChange& change);

private:
    // c's value, or after a failure the line "AccountApi::<operation> FAILED <error>" and fallback.
    template <class T>
    typename Completion<T>::Ptr logged(const typename Completion<T>::Ptr& c, const char* operation, T fallback);

    TKD::UiContext& m_ctx;
};

} // namespace TallikRest::Account
