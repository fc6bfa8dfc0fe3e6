#pragma once
// ZAZ::UxPhoneHistory: a persona's call history as the UI sees it: groups are UxCallHistoryGroup,
// every added or changed group goes to the link, and a group's missed-call alert is reported once
// when it appears and once when it clears. Counted; the persona's UI thread.
#include "TKD/RefOps.h"
#include "ZAZ/UI/Calls/ACallHistory.h"
#include "ZAZ/UI/Session/NetClient.h"
#include "ZAZ/UxCallHistoryGroup.h"
#include "tkd_api.h"

namespace ZAZ {

class UxPhoneHistory : public UI::ACallHistory {
public:
    struct Callbacks {
        tkd_zaz_ph_GroupChangedFn onGroupChanged;
        tkd_zaz_ph_AlertFn onAlertAdded;
        tkd_zaz_ph_AlertFn onAlertRemoved;
    };
    using Link = TKD::Link<Callbacks>;
    static_assert(sizeof(Link) == sizeof(tkd_zaz_PhoneHistoryLink));

    // Outgoing calls raise the peers' activity scores in the client's priority manager.
    explicit UxPhoneHistory(UI::NetClient* client, uint64_t ownerUid = 0, uint32_t clientIndex = 0)
        : ACallHistory(client, ownerUid, clientIndex)
    {
        if (client) attachPriorityManager(client->priorityManager());
    }

    void setLink(const tkd_zaz_PhoneHistoryLink& link) noexcept { m_link.assign(&link); }
    // The group at index when this history holds it.
    UxCallHistoryGroup* uxGroup(size_t index) const { return static_cast<UxCallHistoryGroup*>(group(index)); }
    bool holds(const UI::ACallHistoryGroup* g) const { return g && findGroup(g->key()) == g; }

protected:
    UI::ACallHistoryGroup* createGroup(const UI::CallPeerInfo& record) override
    {
        return new UxCallHistoryGroup(record);
    }
    void onGroupAdded(UI::ACallHistoryGroup* group, UI::ACallHistoryItem* item) override;
    void onGroupChanged(UI::ACallHistoryGroup* group, UI::ACallHistoryItem* item, bool moved) override;

private:
    void report(UI::ACallHistoryGroup* group, int32_t flag);

    Link m_link;
};

} // namespace ZAZ
