#pragma once
// ZAZ::UxPersona: a persona of the main window's client: creates the C interface's users list,
// contacts list (mirrored to the second client), call history (loading the recent calls), meetings
// manager and chats list, and asks for the persona's subscription object when it becomes ready.
// Counted; the main window's UI thread.
#include "ZAZ/UI/Session/APersona.h"

namespace ZAZ {

class UxPersona : public ZAZ::UI::APersona {
public:
    // Recent calls the call history loads at once.
    static constexpr uint32_t kRecentCalls = 40;

    UxPersona(ZAZ::UI::NetClient* client, uint64_t uid);
    ~UxPersona() override;

    ZAZ::UI::AUsersList* createUsersList() override;
    ZAZ::UI::AContactsList* createContactsList() override;
    ZAZ::UI::ACallHistory* createCallHistory() override;
    ZAZ::UI::AMeetingsManager* createMeetingsManager() override;
    ZAZ::UI::AChatsList* createChatsList() override;
    void onReady() override;
};

} // namespace ZAZ
