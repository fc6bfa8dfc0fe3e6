#pragma once
// ZAZ::UI::AMeeting: one meeting of a persona: its record, attendees with their loaded version, the
// live bridge state, the bits of the user's pending change and the error of the last failed one.
// Only the persona's meetings manager changes it. Counted (requests in flight hold references);
// the persona's UI thread.
#include "RefObj.h"
#include "ZAZ/Error2.h"
#include "ZAZ/UI/Meetings/MeetingActiveInfo.h"
#include "ZAZ/UI/Meetings/MeetingInfoFull.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace ZAZ::UI {

class BasePersona;

class AMeeting : public RefObj {
public:
    using Ptr = RefObj::Ptr<AMeeting>;

    enum Flag : uint32_t {
        creating = 0x1,
        createFailed = 0x2,
        updating = 0x4,
        updateFailed = 0x8,
        attendeesChanging = 0x10,
        attendeesFailed = 0x20,
        temporary = 0x80,
        infoFailed = 0x100,
        canceling = 0x200,
        cancelFailed = 0x400,
        dynamic = 0x800,
    };
    static constexpr uint32_t kFailedBits = createFailed | updateFailed | attendeesFailed | infoFailed | cancelFailed;
    // How long after its start a meeting still counts as starting now.
    static constexpr uint32_t kStartWindowSeconds = 900;

    struct Attendee {
        uint64_t userId = 0;
        uint32_t state = 0;
        bool operator==(const Attendee&) const = default;
    };

    AMeeting(BasePersona* persona, uint64_t id, const MeetingInfoFull& record);
    ~AMeeting() override;

    uint64_t id() const noexcept { return m_id; }
    const MeetingInfoFull& info() const noexcept { return m_info; }
    uint32_t flags() const noexcept { return m_flags; }
    bool hasFlag(uint32_t f) const noexcept { return (m_flags & f) != 0; }
    uint64_t version() const noexcept { return m_info.version; }
    size_t attendeesCount() const noexcept { return m_attendees.size(); }
    // The entry, or a zero entry out of range.
    Attendee attendee(size_t index) const noexcept;
    const std::vector<Attendee>& attendees() const noexcept { return m_attendees; }
    uint64_t loadedAttendeesVersion() const noexcept { return m_loadedAttendeesVersion; }
    uint64_t bridgeId() const noexcept { return m_bridgeId; }
    uint64_t bridgeKey() const noexcept { return m_bridgeKey; }
    uint32_t status() const noexcept { return m_status; }
    ZAZ::Error2* error() const noexcept { return m_error.get(); }
    BasePersona* persona() const noexcept { return m_persona; }

    void resetError();
    bool isMeHost() const noexcept;
    bool isCanCallNow() const noexcept { return m_bridgeId != 0 || m_status == 2 || m_status == 3 || m_status == 4; }
    // Seconds until the start; 0 within the start window after it, else the negative seconds since.
    int32_t seconds2start(uint32_t now) const noexcept;
    // With the persona's server time.
    int32_t seconds2start() const;
    // "meeting:<bridge id>:<bridge key>" while bridged, else "ac:<access code>"; replaces out.
    void callDID(std::string& out) const;

    // The user's changes, forwarded to the persona's manager.
    void cancel();
    void inviteAttendee(uint64_t userId);
    void inviteAttendees(const std::set<uint64_t>& userIds);
    void removeAttendee(uint64_t userId);
    void removeAttendees(const std::set<uint64_t>& userIds);
    void updateInfo(const std::string& title, const std::string& description, uint32_t startTime, uint32_t repeatMode,
                    uint32_t weekDays);

private:
    friend class AMeetingsManager;

    // Copies every differing field but the id; true when one differed.
    bool applyInfo(const MeetingInfoFull& record);
    // True when the bridge state changed.
    bool applyActivation(const MeetingActiveInfo& activation);
    // True when the held list changed (a mismatch forces a reload).
    bool applyAttendeesVersion(uint64_t previous, uint64_t next, uint64_t userId);
    void setError(ZAZ::Error2* error) { m_error = RefObj::Ptr<ZAZ::Error2>(error); }
    void setFlag(uint32_t f, bool on) noexcept { m_flags = on ? (m_flags | f) : (m_flags & ~f); }

    uint64_t m_id;
    MeetingInfoFull m_info;
    uint32_t m_flags = 0;
    std::vector<Attendee> m_attendees;
    uint64_t m_loadedAttendeesVersion = 0;
    RefObj::Ptr<ZAZ::Error2> m_error;
    BasePersona* m_persona;
    uint64_t m_bridgeId = 0;
    uint64_t m_bridgeKey = 0;
    uint32_t m_status = 0;
};

} // namespace ZAZ::UI
