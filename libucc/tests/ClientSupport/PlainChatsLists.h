#pragma once
// Chats lists whose chats are plain ZAZ::UI::AChat objects: the lists of a client without a C
// interface over it.
#include "ZAZ/UI/Chats/AChat.h"
#include "ZAZ/UI/Chats/AChatsList.h"
#include "ZAZ/UI/Chats/AConfChatsList.h"

namespace ClientTest {

class PlainChatsList : public ZAZ::UI::AChatsList {
public:
    using AChatsList::AChatsList;
    ZAZ::UI::AChat* createChat(ZAZ::UI::AChatInfo* info) override { return new ZAZ::UI::AChat(info, owner()); }
};

class PlainConfChatsList : public ZAZ::UI::AConfChatsList {
public:
    using AConfChatsList::AConfChatsList;
    ZAZ::UI::AChat* createChat(ZAZ::UI::AChatInfo* info) override { return new ZAZ::UI::AChat(info, owner()); }
};

} // namespace ClientTest
