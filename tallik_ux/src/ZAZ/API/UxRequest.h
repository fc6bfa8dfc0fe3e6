#pragma once
// ZAZ::API::UxRequest: a client API request of one kind made for the UI: its end reaches the
// calling window through a UxZAZDelegate. The exports hand it out as its APIRequest base and find
// the kind again by a checked cast. Counted: the creator's reference is the UI's.
#include "ZAZ/API/UxZAZDelegate.h"
#include "ZAZ/UI/Session/GenericAPIRequest.h"

namespace ZAZ::API {

template <class Data>
class UxRequest : public UI::GenericAPIRequest<Data> {
public:
    UxRequest(UI::NetClient* netClient, UCP::PKT::BasePacket* packet, TKE::UIQueue::Ptr queue)
        : UI::GenericAPIRequest<Data>(netClient, packet, new UxZAZDelegate(std::move(queue)))
    {}

    UxZAZDelegate* uxDelegate() const noexcept { return static_cast<UxZAZDelegate*>(this->delegate()); }
};

} // namespace ZAZ::API
