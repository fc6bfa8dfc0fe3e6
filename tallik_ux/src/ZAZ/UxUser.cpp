/*
 * Keeps the avatar text in step with the JSON profile in the user's info. The constructor and
 * setInfo both end in refreshAvatar, which parses the profile again each time.
 */
#include "ZAZ/UxUser.h"

#include "JSON/Object.h"
#include "JSON/Parser.h"
#include "Log/Log.h"

#include <exception>

namespace ZAZ {

UxUser::UxUser(ZAZ::UI::AUserInfo* info, ZAZ::UI::NetClient* client, uint64_t personaUid)
    : AUser(info, client, personaUid)
{
    refreshAvatar();
}

void UxUser::setInfo(ZAZ::UI::AUserInfo* info)
{
    // The base must take the new info first, because refreshAvatar reads the profile back through
    // info().
    AUser::setInfo(info);
    refreshAvatar();
}

void UxUser::refreshAvatar()
{
    const std::string& text = this->info().profile;
    if (text.empty()) return;
    try {
        JSON::Object root;
        JSON::parseInto(&root, text);
        const JSON::Text none;
        // Reached only after the whole text has parsed, so a malformed profile is logged and the
        // earlier avatar stays.
        m_avatar = root.getString("avatar", none);
    } catch (const std::exception& e) {
        LOG_PNC("ZAZ::UxUser %llu bad profile: %s", static_cast<unsigned long long>(userId()), e.what());
    }
}

} // namespace ZAZ
