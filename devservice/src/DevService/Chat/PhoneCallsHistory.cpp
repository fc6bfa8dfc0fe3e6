// DevService::Chat::PhoneCalls, the call-history records routed calls leave when they end (see
// PhoneCalls.h).
#include "DevService/Chat/CallHistory.h"
#include "DevService/Chat/Module.h"
#include "DevService/Chat/PhoneCalls.h"

#include <chrono>

namespace DevService::Chat {

namespace {

// The record's result: an incoming call with 2 or 3 is a missed call.
enum Result : uint32_t { Answered = 1, NotAnswered = 2, Declined = 3 };

} // namespace

uint64_t PhoneCalls::nowSeconds()
{
    return static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count());
}

void PhoneCalls::logEnded(const Call& call, bool endedHere, uint64_t endedAt)
{
    CallRecord r;
    r.peerId = call.peerUid;
    r.localNumber = call.ownNumber;
    r.peerName = call.peerName;
    r.peerNumber = call.peerNumber;
    // The host's own meeting is a call to no one: its record names the meeting (kind 2: its title
    // is the record's name), under the host's own id.
    if (hostsMeeting(call)) {
        r.peerId = call.owner;
        r.peerKind = 2;
        r.peerName = "Personal meeting";
    }
    r.time = call.startedAt;
    r.direction = call.direction;
    if (call.answeredAt != 0) {
        r.status = Answered;
        r.duration = static_cast<uint32_t>(endedAt > call.answeredAt ? endedAt - call.answeredAt : 0);
    } else if (call.direction == 1 && endedHere) {
        r.status = Declined;
    } else {
        r.status = NotAnswered;
        // The callee did not see the call end: it has an alert until it looks.
        if (call.direction == 1) r.flags |= CallHistory::kAlertFlag;
    }
    m.callHistory().addCall(call.owner, r);
}

} // namespace DevService::Chat
