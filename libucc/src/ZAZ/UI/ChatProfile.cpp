/*
 * Holds profile values; assigning equal ones returns false, which lets a caller skip its change
 * event.
 */
#include "ZAZ/UI/ChatProfile.h"

namespace ZAZ::UI {

void ChatProfile::parse() {}

std::string ChatProfile::buildAppMeta() const
{
    return appMeta;
}

bool ChatProfile::assign(const ChatProfile& other)
{
    if (*this == other) return false;
    *this = other;
    return true;
}

bool ChatProfile::update(const std::string&, const std::string&)
{
    return false;
}

} // namespace ZAZ::UI
