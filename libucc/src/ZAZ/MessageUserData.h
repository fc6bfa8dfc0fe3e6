#pragma once
// ZAZ::MessageUserData: user data attached to a message of a chat (the message's time stamp and
// the text of entry 17). Immutable once handed to the listener.
#include "RefObj.h"
#include "ZAZ/ChatID.h"

#include <cstdint>
#include <string>

namespace ZAZ {

class MessageUserData : public RefObj {
public:
    UserChatID key;
    uint64_t timeStamp = 0;
    std::string text;
};

} // namespace ZAZ
