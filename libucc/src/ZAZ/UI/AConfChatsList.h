#pragma once
// ZAZ::UI::AConfChatsList: the conference chats of a client.
#include "ZAZ/UI/BaseChatsList.h"

namespace ZAZ::UI {

class AConfChatsList : public BaseChatsList {
public:
    using BaseChatsList::BaseChatsList;
};

} // namespace ZAZ::UI
