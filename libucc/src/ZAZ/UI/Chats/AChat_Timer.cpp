#include "ZAZ/UI/Chats/AChat_Timer.h"

namespace ZAZ::UI {

AChat::Timer::Timer(NetClient* netClient, AChat* chat) : UITimer(netClient, 0), m_chat(chat) {}

AChat::Timer::~Timer() = default;

bool AChat::Timer::onTimer()
{
    return m_chat && m_chat->onTimerTick();
}

} // namespace ZAZ::UI
