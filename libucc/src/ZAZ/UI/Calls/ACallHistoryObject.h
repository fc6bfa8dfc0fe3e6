#pragma once
// ZAZ::UI::ACallHistoryObject: a call-history entry holding one call record. Counted; UI thread.
#include "RefObj.h"
#include "ZAZ/UI/Calls/CallPeerInfo.h"

namespace ZAZ::UI {

class ACallHistoryObject : public RefObj {
public:
    explicit ACallHistoryObject(const CallPeerInfo& record) : info(record) {}

    CallPeerInfo info;
};

} // namespace ZAZ::UI
