#pragma once
// ZAZ::UI::ACallHistoryItem: one call of a group. Counted; UI thread.
#include "ZAZ/UI/Calls/ACallHistoryObject.h"

namespace ZAZ::UI {

class ACallHistoryItem : public ACallHistoryObject {
public:
    using Ptr = RefObj::Ptr<ACallHistoryItem>;

    explicit ACallHistoryItem(const CallPeerInfo& record);
    ~ACallHistoryItem() override;
};

} // namespace ZAZ::UI
