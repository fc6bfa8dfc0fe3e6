#pragma once
// ZAZ::UI::AMeetingsManager: the meetings of a persona: the listed meetings, temporary ones asked
// for by id, dynamic ones of the persona's own live conference, and the live bridge state of each
// meeting. The only component that changes meetings: it sends the meeting requests and applies
// their results and the service's meeting events. A failed list or attendee load retries after a
// delay that doubles up to a limit. Not counted: the persona destroys it. Thread: the persona's UI
// thread.
#include "ZAZ/Error2.h"
#include "ZAZ/UI/Meetings/AMeeting.h"
#include "ZAZ/UI/Meetings/MeetingCommand.h"
#include "ZAZ/UI/Meetings/MeetingActiveInfo.h"
#include "ZAZ/UI/Meetings/MeetingInfoFull.h"

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace UCP::PKT {
class MeetingPacket;
}

namespace ZAZ::UI {

class BasePersona;

class AMeetingsManager {
public:
    enum Flag : uint32_t { reloadWanted = 0x1, loading = 0x2 };
    // The requests the manager sends: the command of each, and 0x100 above it for the lists.
    enum Request : uint32_t {
        Create = wire(MeetingCommand::Create),
        LoadInfo = wire(MeetingCommand::LoadInfo),
        LoadList = wire(MeetingCommand::LoadList),
        Update = wire(MeetingCommand::Update),
        InviteOne = wire(MeetingCommand::Invite),
        LoadAttendees = wire(MeetingCommand::LoadAttendees),
        RemoveOne = wire(MeetingCommand::Remove),
        Cancel = wire(MeetingCommand::Cancel),
        InviteMany = 0x100 | InviteOne,
        RemoveMany = 0x100 | RemoveOne,
    };
    static constexpr uint32_t kRetryFirstMs = 1000;
    static constexpr uint32_t kRetryMaxMs = 60000;

    explicit AMeetingsManager(BasePersona* persona);
    AMeetingsManager(const AMeetingsManager&) = delete;
    AMeetingsManager& operator=(const AMeetingsManager&) = delete;
    virtual ~AMeetingsManager();

    // Notifications, empty in the base.
    virtual void onMeetingUpdated(AMeeting* /*meeting*/) {}
    // A new meeting of the persona (count 1).
    virtual AMeeting* createMeeting(uint64_t id, const MeetingInfoFull& record);
    virtual void onMeetingAdded(AMeeting* /*meeting*/) {}
    virtual void onMeetingRemoved(AMeeting* /*meeting*/) {}

    // The user's operations.
    AMeeting* createNewMeeting(const std::string& title, const std::string& description, uint32_t startTime,
                               uint32_t repeatMode, uint32_t weekDays);
    // The listed or temporary meeting of the id, else a new temporary one whose record is loaded.
    AMeeting* needMeeting(uint64_t id);
    void destroyTmpMeeting(uint64_t id);
    void cancelMeeting(AMeeting* meeting);
    void inviteAttendee(AMeeting* meeting, uint64_t userId);
    void inviteAttendees(AMeeting* meeting, const std::set<uint64_t>& userIds);
    void removeAttendee(AMeeting* meeting, uint64_t userId);
    void removeAttendees(AMeeting* meeting, const std::set<uint64_t>& userIds);
    void updateMeeting(AMeeting* meeting, const MeetingInfoFull& record);

    // The persona's points.
    virtual void sync();
    virtual void drainActiveInfo();
    virtual void onDisconnected();
    // Meeting events.
    virtual void onMeetingChanged(uint64_t meetingId, uint64_t version);
    virtual void onAttendeesChanged(uint64_t meetingId, uint64_t version);
    void onMeetingActivation(const MeetingActiveInfo& activation);

    // Results of the requests.
    void onMeetingsLoaded(const std::vector<MeetingInfoFull>& records);
    void onMeetingsLoadFailed();
    void onMeetingInfoLoaded(AMeeting* meeting, const MeetingInfoFull& record);
    void onMeetingInfoFailed(AMeeting* meeting, ZAZ::Error2* error);
    void onAttendeesLoaded(AMeeting* meeting, std::vector<AMeeting::Attendee> attendees, uint64_t loadedVersion,
                           uint64_t requestedVersion);
    void onAttendeesLoadFailed(AMeeting* meeting);
    void onMeetingCreated(AMeeting* meeting, const MeetingInfoFull& record);
    void onCreateFailed(AMeeting* meeting, ZAZ::Error2* error);
    void onUpdateCompleted(AMeeting* meeting, const MeetingInfoFull& record);
    void onUpdateFailed(AMeeting* meeting, ZAZ::Error2* error);
    void onCancelFailed(AMeeting* meeting, ZAZ::Error2* error);
    void onInviteCompleted(AMeeting* meeting, uint64_t previousVersion, uint64_t newVersion,
                           const AMeeting::Attendee& attendee);
    void onRemoveCompleted(AMeeting* meeting, uint64_t previousVersion, uint64_t newVersion, uint64_t userId);
    void onMembersCompleted(uint64_t meetingId, uint64_t newVersion);
    void onInviteFailed(AMeeting* meeting, ZAZ::Error2* error);

    BasePersona* persona() const noexcept { return m_persona; }
    uint32_t flags() const noexcept { return m_flags; }
    const std::vector<AMeeting::Ptr>& meetings() const noexcept { return m_meetings; }
    const std::map<uint64_t, AMeeting::Ptr>& temporaryMeetings() const noexcept { return m_temporary; }
    const std::map<uint64_t, MeetingActiveInfo>& activeInfo() const noexcept { return m_activeInfo; }
    AMeeting* findMeeting(uint64_t id) const;

protected:
    // Sends the request of that kind with the packet (taken); userId for a one-user remove.
    virtual void sendRequest(Request request, AMeeting* meeting, UCP::PKT::MeetingPacket* packet, uint64_t userId);
    // Runs fn with this persona's manager after ms on the persona's UI side.
    virtual void schedule(uint32_t ms, std::function<void(AMeetingsManager&)> fn);
    // The persona has processed its missed events.
    virtual bool isReadyForSync() const;
    virtual uint64_t localTimeZone() const;

    BasePersona* m_persona;

private:
    void requestList();
    bool attendeesGuard() const;
    void reloadAttendeesIfNeeded(AMeeting* meeting);
    void reloadAllAttendeesIfNeeded();
    void sendLoadAttendees(AMeeting* meeting);
    // The listed meeting, else logs "not found" (with suffix) and gives null.
    AMeeting* listed(AMeeting* meeting, const char* suffix = "") const;
    bool inState(AMeeting* meeting, uint32_t bit, const char* state) const;
    void applyActivationTo(AMeeting* meeting, const MeetingActiveInfo& activation);
    void removeAt(size_t index);
    void storeFailure(AMeeting* meeting, uint32_t clear, uint32_t set, ZAZ::Error2* error);
    static uint32_t grow(uint32_t& delay);

    std::vector<AMeeting::Ptr> m_meetings;
    std::map<uint64_t, AMeeting::Ptr> m_temporary;
    uint32_t m_flags = reloadWanted;
    std::map<uint64_t, MeetingActiveInfo> m_activeInfo;
    uint32_t m_listRetryMs = kRetryFirstMs;
    uint32_t m_attendeesRetryMs = kRetryFirstMs;
    bool m_listRetryArmed = false;
    bool m_attendeesRetryArmed = false;
};

} // namespace ZAZ::UI
