#pragma once
// ZAZ::UI::RecentCallsTask: the resolver task made from a pushed RecentCalls packet. This base keeps the packet;
// reading and applying it are filled in by the contacts and calls stages.
#include "UCP/PKT/BasePacket.h"
#include "ZAZ/UI/ResolvTask.h"

namespace UCP::PKT {
class KVPacket;
}

namespace ZAZ::UI {

class RecentCallsTask : public ResolvTask {
public:
    RecentCallsTask() noexcept : ResolvTask("RecentCalls") {}

    // Keeps a reference of the packet.
    virtual void readPacket(UCP::PKT::KVPacket* packet);
    bool isReady(Resolver& resolver) override { (void)resolver; return true; }
    std::string taskName() const override { return "RecentCalls"; }

protected:
    UCP::PKT::Ptr<UCP::PKT::BasePacket> m_packet;
};

} // namespace ZAZ::UI
