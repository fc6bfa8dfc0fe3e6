#pragma once
// ZAZ::UI::ZAZSyncRosterRequest: fetches a persona's whole roster; its items travel through the
// listener's roster events, the final Ok completes the sync. The network loop only.
#include "RefObj.h"
#include "ZAZ/UI/Session/ZAZRequest.h"

namespace ZAZ::UI {

class Resolver;

class ZAZSyncRosterRequest : public ZAZRequest {
public:
    explicit ZAZSyncRosterRequest(Resolver* resolver);
    ~ZAZSyncRosterRequest() override;

    void onOkPacket(UCP::PKT::KVPacket* packet) override;
    void onError(ZAZ::ProgressStatus* result) override;
    void onOtherPacket(UCP::PKT::BasePacket* packet) override;

private:
    RefObj::Ptr<Resolver> m_resolver;
};

} // namespace ZAZ::UI
