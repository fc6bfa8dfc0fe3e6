#include "ZAZ/UI/PhoneNumberInfo.h"

namespace ZAZ::UI {

uint32_t PhoneNumberInfo::typeFromString(Utils::StrSlice text) noexcept
{
    if (text == Utils::StrSlice("mobile")) return Mobile;
    if (text == Utils::StrSlice("home")) return Home;
    if (text == Utils::StrSlice("work")) return Work;
    return Unknown;
}

} // namespace ZAZ::UI
