#pragma once
// ZAZ::UI::UCPUserInfo: a user info filled from protocol entries (resolve replies, profile pushes).
// The network loop only.
#include "ZAZ/UI/Contacts/ANetUserInfo.h"
#include "ZAZ/UI/Contacts/UserEntry.h"

namespace ZAZ::UI {

class NetClient;

class UCPUserInfo : public ANetUserInfo {
public:
    // User 0 is resolved at once (as "System"); without user resolving (option 0x1) so is any user.
    UCPUserInfo(uint64_t uid, const UserEntry* entry, NetClient* netClient);

    // Takes the entry's values; without force an empty text keeps the old one. Sets resolved.
    void applyInfo(const UserEntry& entry, bool force);
    // The same with every differing text taken.
    void applyAll(const UserEntry& entry);
};

} // namespace ZAZ::UI
