#pragma once
// The objects behind the handles of the message exports: a handle is the object's address.
#include "TKD/Handle.h"
#include "tkd_api.h"
#include "ZAZ/UI/Chats/AChat.h"
#include "ZAZ/UI/Chats/AMessage.h"

namespace ZAZ::UxHandles {

inline UI::AMessage* messageOf(tkd_zaz_msg* handle) noexcept
{
    return TKD::objectOrNull<UI::AMessage>(handle);
}

inline UI::AChat* chatOf(tkd_zaz_chat* handle) noexcept
{
    return TKD::objectOrNull<UI::AChat>(handle);
}

} // namespace ZAZ::UxHandles
