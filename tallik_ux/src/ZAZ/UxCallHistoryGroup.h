#pragma once
// ZAZ::UxCallHistoryGroup: a call-history group with the alert state last reported to the UI, and
// its records as the UI reads them. Owned by its history; UI thread.
#include "ZAZ/UI/Calls/ACallHistoryGroup.h"
#include "tkd_api.h"

namespace ZAZ {

class UxCallHistoryGroup : public UI::ACallHistoryGroup {
public:
    explicit UxCallHistoryGroup(const UI::CallPeerInfo& record) : ACallHistoryGroup(record) {}

    tkd_zaz_PHItemInfo itemInfo() const noexcept;
    // The call at index; zeros past the end.
    tkd_zaz_PHGroupEntryInfo entryInfo(uint32_t index) const noexcept;

    // Whether the UI was told of the group's missed-call alert.
    bool alertReported = false;
};

} // namespace ZAZ
