#pragma once
// ZAZ::UI::GenericAPIRequest: an API request joined with the data record of its type; the record
// names the request, builds its packet and reads each OK packet of the reply.
#include "UCP/PKT/KVPacket.h"
#include "UCP/PKT/Ok.h"
#include "ZAZ/UI/Session/APIRequest.h"

namespace ZAZ::UI {

template <class Data>
class GenericAPIRequest : public APIRequest {
public:
    GenericAPIRequest(NetClient* netClient, UCP::PKT::BasePacket* packet, UIDelegate* delegate = nullptr)
        : APIRequest(Data::kName, netClient, packet, delegate)
    {}

    const Data& data() const noexcept { return m_data; }

protected:
    void readReply(UCP::PKT::KVPacket* packet) override
    {
        if (packet->type() != UCP::PKT::Ok::kType) {
            logUnread(*packet);
            return;
        }
        m_data.read(*packet);
    }
    // A record with kQuietOnOtherPackets passes over packets of other kinds without a log line.
    void logUnread(const UCP::PKT::BasePacket& packet) const override
    {
        if constexpr (!requires { requires Data::kQuietOnOtherPackets; }) APIRequest::logUnread(packet);
    }

private:
    Data m_data;
};

} // namespace ZAZ::UI
