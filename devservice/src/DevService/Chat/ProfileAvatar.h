#pragma once
// DevService::Chat::ProfileAvatar: the picture a user's profile names ("avatar" of its JSON text),
// which the client shows for the user, its own headers included. Any thread.
#include <string>

namespace DevService::Chat {

class ProfileAvatar {
public:
    // profile (a JSON object's text, or empty) naming url as the avatar; profile itself when it
    // names it already or url is empty (an account without a picture leaves the profile's own).
    // A profile that is no JSON object is replaced.
    static std::string withAvatar(const std::string& profile, const std::string& url);
};

} // namespace DevService::Chat
