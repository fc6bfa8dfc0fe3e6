#pragma once
// ZAZ::ChatNotification: a chat notification, built from a received NotifyMessage.
#include "ZAZ/BaseMessage.h"

namespace ZAZ {

class ChatNotification : public BaseMessage {};

} // namespace ZAZ
