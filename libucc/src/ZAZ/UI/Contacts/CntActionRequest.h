#pragma once
// ZAZ::UI::CntActionRequest: the contact command of one contact action. The reply is read for the
// action on the network loop, then the action completes on its channel's UI side; an error reply
// reaches the action as a refusal. A request that could not be sent leaves the action waiting.
#include "ZAZ/UI/Contacts/AContactAction.h"
#include "ZAZ/UI/Session/ZAZRequest.h"

namespace ZAZ::UI {

class CntActionRequest : public ZAZRequest {
public:
    // Takes over the packet; holds a reference of the action.
    CntActionRequest(const char* name, NetClient* client, UCP::PKT::KVPacket* packet, AContactAction* action);
    ~CntActionRequest() override;

    void onOkPacket(UCP::PKT::KVPacket* packet) override;
    void onErrorPacket(UCP::PKT::KVPacket* packet) override;

private:
    void post(bool refused);

    AContactAction::Ptr m_action;
};

} // namespace ZAZ::UI
