#pragma once
// TallikRest::Account::SubscriptionType: the kind of one of the user's subscriptions.
#include <QString>

namespace TallikRest::Account {

enum class SubscriptionType { persona, flow };

// "SubscriptionType." and the member's name.
inline QString toString(SubscriptionType type)
{
    return type == SubscriptionType::persona ? QStringLiteral("SubscriptionType.persona")
                                             : QStringLiteral("SubscriptionType.flow");
}

} // namespace TallikRest::Account
