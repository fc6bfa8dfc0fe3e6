/*
 * Sets the four basic values; the other members keep their header defaults.
 */
#include "ZAZ/UI/Chats/MessageInfo.h"

namespace ZAZ::UI {

MessageInfo::MessageInfo(AChat* chat, uint32_t type, uint32_t flags, uint64_t ts)
    : chat(chat), type(type), flags(flags), ts(ts)
{}

} // namespace ZAZ::UI
