#pragma once
// DevService::Chat::ProfileNumbers: the phone numbers a user's profile lists ("phone_numbers" of its
// JSON text: country, e164, global, local, name), the numbers the client's persona calls from.
// Any thread.
#include <string>

namespace DevService::Chat {

class ProfileNumbers {
public:
    // profile (a JSON object's text, or empty) listing also e164 under name, with its country
    // and national form; the same list when it holds the number already. A profile that is no JSON
    // object is replaced.
    static std::string withNumber(const std::string& profile, const std::string& e164, const std::string& name);
    // Whether profile lists e164.
    static bool lists(const std::string& profile, const std::string& e164);
};

} // namespace DevService::Chat
