#pragma once
// ZAZ::UxUser: a user of a persona as the UI reads it: the model's user plus the avatar URL of its
// profile, read at construction and after every new info. Counted; the UI thread of its client.
#include "ZAZ/UI/Contacts/AUser.h"

#include <string>

namespace ZAZ {

class UxUser : public ZAZ::UI::AUser {
public:
    UxUser(ZAZ::UI::AUserInfo* info, ZAZ::UI::NetClient* client, uint64_t personaUid);

    void setInfo(ZAZ::UI::AUserInfo* info) override;

    const std::string& avatar() const noexcept { return m_avatar; }

private:
    // An empty profile keeps the avatar; a profile without "avatar" clears it.
    void refreshAvatar();

    std::string m_avatar;
};

} // namespace ZAZ
