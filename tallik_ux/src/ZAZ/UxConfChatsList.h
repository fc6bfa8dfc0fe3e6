#pragma once
// ZAZ::UxConfChatsList: the conference chats of the client; its chats are ZAZ::DummyChat objects,
// which report nothing to the UI. Thread: the main window's UI thread.
#include "ZAZ/UI/Chats/AConfChatsList.h"

namespace ZAZ {

class UxConfChatsList : public UI::AConfChatsList {
public:
    explicit UxConfChatsList(UI::NetClient* client) : AConfChatsList(client) {}

    UI::AChat* createChat(UI::AChatInfo* info) override;
};

} // namespace ZAZ
