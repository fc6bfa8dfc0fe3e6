#pragma once
// ZAZ::UI::AChat::Timer: the one-second chat timer on the main channel; expires typing and upload
// statuses and re-sends the own typing notice. Holds its chat uncounted; the chat stops it.
#include "ZAZ/UI/Chats/AChat.h"
#include "ZAZ/UI/Session/UITimer.h"

namespace ZAZ::UI {

class AChat::Timer : public UITimer {
public:
    Timer(NetClient* netClient, AChat* chat);
    ~Timer() override;

    bool onTimer() override;
    void detach() noexcept { m_chat = nullptr; }

private:
    AChat* m_chat;
};

} // namespace ZAZ::UI
