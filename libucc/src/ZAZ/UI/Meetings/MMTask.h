#pragma once
// ZAZ::UI::MMTask: the meeting tasks the client core makes from pushed meeting packets: an
// activation (command 11) or its end (12) becomes a "MeetingEvent" persona task that hands the
// bridge state to the persona's meetings manager.
#include "ZAZ/UI/Meetings/MeetingActiveInfo.h"

namespace UCP::PKT {
class MeetingPacket;
}

namespace ZAZ::UI {

class ResolvTask;

class MMTask {
public:
    enum Command : uint16_t { Activated = 11, Ended = 12 };

    // A "MeetingEvent" persona task for the packet (count 1), or none, logged, for another command
    // or a packet that cannot be read.
    static ResolvTask* makeMeetingEventTask(UCP::PKT::MeetingPacket* packet);
    // The record of an activation packet: 153 bridge id, 154 bridge key, 83 owner, 49 status; other
    // entries are logged and skipped. False for another command. Throws on a malformed entry.
    static bool readActivation(const UCP::PKT::MeetingPacket& packet, MeetingActiveInfo& out);
};

} // namespace ZAZ::UI
