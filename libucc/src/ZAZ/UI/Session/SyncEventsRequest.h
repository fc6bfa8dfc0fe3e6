#pragma once
// ZAZ::UI::SyncEventsRequest: asks for a persona's events after its sync time; the events become
// tasks of the persona's resolver, then the flush step and "EvntsReady". The network loop only.
#include "RefObj.h"
#include "ZAZ/UI/Session/ZAZRequest.h"

namespace ZAZ::UI {

class Resolver;

class SyncEventsRequest : public ZAZRequest {
public:
    SyncEventsRequest(Resolver* resolver, uint64_t syncTime);
    ~SyncEventsRequest() override;

    void onOkPacket(UCP::PKT::KVPacket* packet) override;
    void onOtherPacket(UCP::PKT::BasePacket* packet) override;
    void onError(ZAZ::ProgressStatus*) override {}

    // The answer's new sync time: its top-level u64 entry 11 (entries inside groups are not
    // looked at); 0 when there is none.
    static uint64_t answerStamp(const UCP::PKT::KVPacket& ok);

private:
    RefObj::Ptr<Resolver> m_resolver;
};

} // namespace ZAZ::UI
