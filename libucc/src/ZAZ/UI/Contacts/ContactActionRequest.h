#pragma once
// ZAZ::UI::ContactActionRequest: the request class of one contact action's row, named as the client
// names it (CntAddRequest and the others, in ContactActions.h). It reads and completes like every
// contact command (CntActionRequest).
#include "ZAZ/UI/Contacts/CntActionRequest.h"

namespace ZAZ::UI {

template <class Row>
class ContactActionRequest final : public CntActionRequest {
public:
    static constexpr const char* kName = Row::kRequestName;

    // Takes over the packet; holds a reference of the action.
    ContactActionRequest(NetClient* client, UCP::PKT::KVPacket* packet, AContactAction* action)
        : CntActionRequest(kName, client, packet, action)
    {}
};

} // namespace ZAZ::UI
