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
        TKD::TkdAvatarInfo info = s.avatar;
        if (info.initials.isEmpty()) info.initials = s.fullName.left(1).toUpper();
        if (!info.defaultIndex) info.defaultIndex = int64_t(s.subscriptionId);
        return info;
    }
    static QString numberDisplay(const TKD::TkdSubscription& s)
    {
        return s.phoneNumbers.empty() ? QString() : s.phoneNumbers.front().display;
    }
};

} // namespace Tallik::Utils
