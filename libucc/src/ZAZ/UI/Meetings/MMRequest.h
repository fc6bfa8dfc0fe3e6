#pragma once
// ZAZ::UI::MMRequest: the base of the meeting requests (MeetingPacket, type 43). Replies of another
// type are logged and ignored; a meeting reply is read by the subclass on the network loop, and a
// reply that cannot be read ends through the subclass's failure like an error. Results reach the
// persona's meetings manager on its UI side. Holds one reference of its meeting, if any.
#include "UCP/PKT/MeetingPacket.h"
#include "ZAZ/Error2.h"
#include "ZAZ/UI/Meetings/AMeeting.h"
#include "ZAZ/UI/Session/ZAZPersonaRequest.h"

#include <cstdint>
#include <functional>
#include <set>
#include <vector>

namespace ZAZ::UI {

class AMeetingsManager;

class MMRequest : public ZAZPersonaRequest {
public:
    using ErrorPtr = RefObj::Ptr<ZAZ::Error2>;
    // Kind of a malformed reply's error (a local failure).
    static constexpr uint32_t kBadReplyKind = 2;

    // Takes the packet.
    MMRequest(const char* name, BasePersona* persona, AMeeting* meeting, UCP::PKT::MeetingPacket* packet);
    ~MMRequest() override;

    void onOtherPacket(UCP::PKT::BasePacket* packet) override;
    void onError(ZAZ::ProgressStatus* result) override;

    AMeeting* meeting() const noexcept { return m_meeting.get(); }

    // The standard conversion of an error result.
    static ErrorPtr makeError(const ZAZ::ProgressStatus& result);
    static ErrorPtr badReply(const char* what);
    // The user ids (ascending, as the set orders them) as one entry of 8 bytes each.
    static void addUserIds(UCP::PKT::MeetingPacket& packet, uint32_t key, const std::set<uint64_t>& userIds);
    // The 16-byte attendee records of a string entry: user id in bytes 0-7, state in byte 15.
    static void readAttendees(Utils::StrSlice bytes, std::vector<AMeeting::Attendee>& out);

protected:
    // Reads the meeting reply; throws on a malformed entry.
    virtual void onMeetingReply(const UCP::PKT::MeetingPacket& packet) = 0;
    // Ends the request as failed; the base only logs.
    virtual void fail(ErrorPtr error);
    // The line logged for a reply of another packet type (one %u); null logs nothing.
    virtual const char* otherPacketText() const = 0;
    virtual ErrorPtr errorOf(const ZAZ::ProgressStatus& result) const { return makeError(result); }
    uint64_t personaUid() const noexcept;
    // Runs fn with the persona's meetings manager on the persona's UI side.
    void post(std::function<void(AMeetingsManager&)> fn);

    AMeeting::Ptr m_meeting;
};

} // namespace ZAZ::UI
