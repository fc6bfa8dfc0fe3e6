#pragma once
// TKD::Zaz::ZazActiveMeetings: the meetings of a window by call-bridge id, so that a call whose
// bridge changes reaches its meeting. One per context (ctx.single); holds the meetings weakly.
// Thread: its UI thread only.
#include <cstdint>
#include <map>
#include <memory>

namespace TKD {
class UiContext;
}

namespace TKD::Zaz {

class ZazMeeting;

class ZazActiveMeetings {
public:
    explicit ZazActiveMeetings(UiContext&) {}

    // Called by the call models when a call's bridge changes.
    static void onCallBridgeChanged(UiContext& ctx, uint64_t oldBridgeId, uint64_t newBridgeId);

    // Maps bridgeId to meeting (0 maps nothing).
    void put(uint64_t bridgeId, const std::shared_ptr<ZazMeeting>& meeting);
    // Drops bridgeId's entry when it maps to meeting.
    void drop(uint64_t bridgeId, const ZazMeeting& meeting);
    std::shared_ptr<ZazMeeting> find(uint64_t bridgeId) const;
    size_t size() const { return m_map.size(); }

private:
    std::map<uint64_t, std::weak_ptr<ZazMeeting>> m_map;
};

} // namespace TKD::Zaz
