#pragma once
// TKE::EventTracker::EventRequest: posts one event document to "track_events" and logs a refused
// or failed delivery; nothing returns to the tracker. Reference counted (starts at 1).
// Thread: its event loop (the engine thread).
#include "ASIO/HTTPLoader.h"
#include "Utils/StrSlice.h"

#include <string>

namespace TKE::EventTracker {

class EventRequest : public ASIO::HTTPLoader {
public:
    using Ptr = RefObj::Ptr<EventRequest>;

    explicit EventRequest(ASIO::EventLoop& loop);
    ~EventRequest() override;

    // The reply's "retcode" (0 without one); throws Exception for a body that is no JSON.
    static int32_t retcodeOf(Utils::StrSlice body);

    void onStateChanged() override;
    void onLoadFailed(const std::string& text) override;
};

} // namespace TKE::EventTracker
