/*
 * Builds an account from its JSON, filling absent keys with fixed defaults, so that most fields
 * need no optional. The access token is not read here; apply() puts it into a copy and leaves the
 * original as it was.
 */
#include "TallikRest/Contacts/AccountSubscription.h"

#include "TallikRest/Account/Name.h"

namespace TallikRest::Contacts {

AccountSubscription AccountSubscription::fromJson(const Json& map)
{
    AccountSubscription s;
    // The fallback stands in for an absent key only; a present but empty text is kept as it is.
    const auto text = [&map](const char* key, const QString& fallback) {
        return JsonRead::text(map, key).value_or(fallback);
    };
    s.id = text("id", {});
    s.serviceName = text("service_name", {});
    s.wsToken = text("ws_token", {});
    s.stripeVerified = JsonRead::boolean(map, "stripe_verified").value_or(false);
    s.balance = JsonRead::number(map, "balance").value_or(0);
    if (const Json* c = JsonRead::member(map, "customizations"); c && !c->is_null()) {
        if (!c->is_object()) throw JsonTypeError("\"customizations\" is not an object");
        // Comparing an optional with a text is false when it is empty, so a missing key, "off" and
        // "ON" all leave the flag false.
        s.softphoneFraudDetected = JsonRead::text(*c, "softphone_fraud_detected") == QStringLiteral("on");
        s.denySearchByName = JsonRead::text(*c, "deny_search_by_name") == QStringLiteral("on");
    }
    s.countryCode = text("country_code", QStringLiteral("us"));
    s.countryId = text("country_id", QStringLiteral("1"));
    s.accessCode = text("access_code", QStringLiteral("-"));
    s.firstName = text("first_name", {});
    s.lastName = text("last_name", {});
    s.email = text("email", {});
    s.bio = text("bio", {});
    (void)JsonRead::text(map, "status");
    const Json* avatar = JsonRead::member(map, "avatar");
    // Stricter than "customizations" above: a null avatar throws too.
    if (!avatar || !avatar->is_object()) throw JsonTypeError("\"avatar\" is not an object");
    s.avatar = AccountAvatar::fromJson(*avatar);
    return s;
}

AccountSubscription AccountSubscription::apply(const std::optional<AccessToken>& token) const
{
    AccountSubscription copy = *this;
    if (token) copy.accessToken = *token;
    return copy;
}

QString AccountSubscription::name() const
{
    return Account::Name::compose(firstName, lastName);
}

} // namespace TallikRest::Contacts
