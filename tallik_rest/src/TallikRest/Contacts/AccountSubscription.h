#pragma once
// TallikRest::Contacts::AccountSubscription: a service account as the web API returns it inside
// contacts, group members and profile answers. Only "avatar" is required.
#include "TallikRest/AccessToken.h"
#include "TallikRest/Contacts/AccountAvatar.h"
#include "TallikRest/Json.h"

#include <QString>

#include <optional>

namespace TallikRest::Contacts {

struct AccountSubscription {
    QString id;
    QString serviceName;
    AccessToken accessToken; // not in JSON: put in by apply()
    QString wsToken;
    bool stripeVerified = false;
    bool softphoneFraudDetected = false; // "customizations"."softphone_fraud_detected" is "on"
    double balance = 0;
    bool denySearchByName = false; // "customizations"."deny_search_by_name" is "on"
    QString countryCode = QStringLiteral("us");
    QString countryId = QStringLiteral("1");
    QString accessCode = QStringLiteral("-");
    QString firstName;
    QString lastName;
    QString email;
    QString bio;
    AccountAvatar avatar;

    // Throws JsonTypeError when "avatar" is missing or a key has the wrong type.
    static AccountSubscription fromJson(const Json& map);
    // A copy with the access token replaced by token when one is given.
    AccountSubscription apply(const std::optional<AccessToken>& token) const;
    // First and last name joined.
    QString name() const;
};

} // namespace TallikRest::Contacts
