#pragma once
// Tallik::Utils::UserProfile: what the UI last knew of a subscription's profile: its widget access
// configuration, or none before it was loaded.
#include "TallikRest/Account/WidgetAclConfiguration.h"

#include <optional>

namespace Tallik::Utils {

struct UserProfile {
    std::optional<TallikRest::Account::WidgetAclConfiguration> ivrAclConfig;
};

} // namespace Tallik::Utils
