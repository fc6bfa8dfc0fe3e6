#pragma once
// ZAZ::UI::AConfChatsList: the conference chats of a client (list type 4).
#include "ZAZ/UI/Chats/BaseChatsList.h"

namespace ZAZ::UI {

class AConfChatsList : public BaseChatsList {
public:
    static constexpr uint32_t kListType = 4;

    explicit AConfChatsList(NetClient* client) : BaseChatsList(client, kListType) {}
};

} // namespace ZAZ::UI
