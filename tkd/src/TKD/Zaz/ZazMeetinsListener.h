#pragma once
// TKD::Zaz::ZazMeetinsListener: the callbacks one screen gives the meetings managers of its window;
// every manager's events reach it. A callback left empty is skipped.
#include <functional>
#include <memory>

namespace TKD::Zaz {

class ZazMeeting;

struct ZazMeetinsListener {
    using Callback = std::function<void(const std::shared_ptr<ZazMeeting>&)>;
    Callback onMeetingAdded;
    Callback onMeetingsUpdated;
    Callback onMeetingRemoved;
};

} // namespace TKD::Zaz
