#pragma once
// ZAZ::UI::RequestTrackersMap: the request trackers of one UI client by cookie (unsigned order).
// Owned by the client; UI thread only. Destruction releases the trackers without telling them.
#include "ZAZ/UI/Session/RequestTracker.h"

#include <cstdint>
#include <map>

namespace ZAZ::UI {

class RequestTrackersMap {
public:
    // Takes over the caller's reference; a tracker already filed under the cookie is replaced.
    void add(RequestTracker* tracker);
    // Hands result to the cookie's tracker; a final code (3, 4) removes it.
    void deliver(uint32_t cookie, ZAZ::ProgressStatus& result);
    // Offers an intermediate item; false when no tracker has the cookie.
    bool onProgress(uint32_t cookie, ZAZ::ProgressStatus& item);
    // Cancels and releases every tracker.
    void clear();

    size_t size() const noexcept { return m_map.size(); }
    RequestTracker* find(uint32_t cookie) const;

private:
    std::map<uint32_t, RequestTracker::Ptr> m_map;
};

} // namespace ZAZ::UI
