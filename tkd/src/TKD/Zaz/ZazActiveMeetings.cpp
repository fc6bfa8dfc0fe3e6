#include "TKD/Zaz/ZazActiveMeetings.h"

#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazMeeting.h"

namespace TKD::Zaz {

void ZazActiveMeetings::onCallBridgeChanged(UiContext& ctx, uint64_t oldBridgeId, uint64_t newBridgeId)
{
    ZazActiveMeetings& self = ctx.single<ZazActiveMeetings>();
    for (uint64_t id : {oldBridgeId, newBridgeId}) {
        if (id == 0) continue;
        if (std::shared_ptr<ZazMeeting> meeting = self.find(id)) meeting->onRelatedCallChanged();
    }
}

void ZazActiveMeetings::put(uint64_t bridgeId, const std::shared_ptr<ZazMeeting>& meeting)
{
    if (bridgeId != 0) m_map[bridgeId] = meeting;
}

void ZazActiveMeetings::drop(uint64_t bridgeId, const ZazMeeting& meeting)
{
    auto it = m_map.find(bridgeId);
    if (it == m_map.end()) return;
    std::shared_ptr<ZazMeeting> held = it->second.lock();
    if (!held || held.get() == &meeting) m_map.erase(it);
}

std::shared_ptr<ZazMeeting> ZazActiveMeetings::find(uint64_t bridgeId) const
{
    auto it = m_map.find(bridgeId);
    return it == m_map.end() ? nullptr : it->second.lock();
}

} // namespace TKD::Zaz
