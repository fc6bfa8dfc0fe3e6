#pragma once
// Tallik::Utils::SubscriptionDisplay: how the profile pages show a subscription: its avatar
// description and the display form of its first number ("" without one).
#include "TKD/TkdAvatarInfo.h"
#include "TKD/TkdSubscription.h"

namespace Tallik::Utils {

class SubscriptionDisplay {
public:
    static TKD::TkdAvatarInfo avatarInfo(const TKD::TkdSubscription& s)
    {
        TKD::TkdAvatarInfo info;
        info.url = s.avatar.url;
        info.initials = s.avatar.initials.isEmpty() ? s.fullName.left(1).toUpper() : s.avatar.initials;
        info.isTallik = s.avatar.isService;
        info.defaultIndex = s.avatar.defaultIndex ? s.avatar.defaultIndex : int64_t(s.subscriptionId);
        info.plus = s.avatar.plus;
        return info;
    }
    static QString numberDisplay(const TKD::TkdSubscription& s)
    {
        return s.phoneNumbers.empty() ? QString() : s.phoneNumbers.front().display;
    }
};

} // namespace Tallik::Utils
