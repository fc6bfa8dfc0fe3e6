#pragma once
// The objects behind the handles of the message exports: a handle is the object's address.
#include "ZAZ/UI/Chats/AChat.h"
#include "ZAZ/UI/Chats/AMessage.h"

namespace ZAZ::UxHandles {

inline UI::AMessage* messageOf(void* handle) noexcept
{
    return static_cast<UI::AMessage*>(handle);
}

inline UI::AChat* chatOf(void* handle) noexcept
{
    return static_cast<UI::AChat*>(handle);
}

} // namespace ZAZ::UxHandles
