#pragma once
// ZAZ::PrivateChat: the handle of a private chat.
#include "ZAZ/BaseChat.h"

namespace ZAZ {

class PrivateChat : public BaseChat {
public:
    using BaseChat::BaseChat;
};

} // namespace ZAZ
