#pragma once
// ZAZ::UI::MMTask: the meeting tasks the client core makes from pushed meeting packets. The event
// tasks themselves are filled in by the meetings stage.
namespace UCP::PKT {
class MeetingPacket;
}

namespace ZAZ::UI {

class ResolvTask;

class MMTask {
public:
    // A "MeetingEvent" persona task for the packet (count 1), or none, logged, for a packet this
    // build does not handle.
    static ResolvTask* makeMeetingEventTask(UCP::PKT::MeetingPacket* packet);
};

} // namespace ZAZ::UI
