/*
 * Funnels both group events into one report, which sends the group change first and an alert
 * callback only if the alert state differs from the one last reported.
 */
#include "TKD/Handle.h"
#include "ZAZ/UxPhoneHistory.h"

namespace ZAZ {

void UxPhoneHistory::onGroupAdded(UI::ACallHistoryGroup* group, UI::ACallHistoryItem*)
{
    report(group, 1);
}

void UxPhoneHistory::onGroupChanged(UI::ACallHistoryGroup* group, UI::ACallHistoryItem*, bool moved)
{
    // A moved group gets the same flag, 1, as an added one; 0 means it changed in place.
    report(group, moved ? 1 : 0);
}

void UxPhoneHistory::report(UI::ACallHistoryGroup* group, int32_t flag)
{
    // The unchecked cast holds because createGroup makes only UxCallHistoryGroup objects.
    auto* g = static_cast<UxCallHistoryGroup*>(group);
    m_link.call(&Callbacks::onGroupChanged, TKD::handleOf<tkd_zaz_phg>(group), flag);
    if (g->hasAlert() == g->alertReported) return;
    // Stored before the call, so a callback that leads back here for the same group does not send
    // the alert twice.
    g->alertReported = g->hasAlert();
    m_link.call(g->alertReported ? &Callbacks::onAlertAdded : &Callbacks::onAlertRemoved,
                TKD::handleOf<tkd_zaz_phg>(group));
}

} // namespace ZAZ
