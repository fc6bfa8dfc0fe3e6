#pragma once
// ZAZ::UxMeetingsManager: a persona's meetings manager as the UI sees it: added, updated and
// removed meetings go to the callbacks of the UI's link. Owned by its persona; its UI thread.
#include "TKD/RefOps.h"
#include "ZAZ/Error.h"
#include "ZAZ/UI/Meetings/AMeetingsManager.h"
#include "tkd_api.h"

#include <map>

namespace ZAZ {

class UxMeetingsManager : public UI::AMeetingsManager {
public:
    struct Callbacks {
        tkd_zaz_mm_MeetingFn onMeetingAdded;
        tkd_zaz_mm_MeetingFn onMeetingUpdated;
        tkd_zaz_mm_MeetingFn onMeetingRemoved;
    };
    using Link = TKD::Link<Callbacks>;
    static_assert(sizeof(Link) == sizeof(tkd_zaz_mm_Link));

    explicit UxMeetingsManager(UI::BasePersona* persona) : AMeetingsManager(persona) {}

    void setLink(const tkd_zaz_mm_Link& link) noexcept { m_link.assign(&link); }

    // The meeting as the UI reads it; views into the meeting.
    static tkd_zaz_MeetingInfo infoRecord(const UI::AMeeting& meeting) noexcept;
    // The meeting's last error as the client's error object (read by tkd_zaz_error_*), kept
    // while the meeting keeps that error; null without one.
    ZAZ::Error* errorObject(const UI::AMeeting& meeting);
    void dropErrorObject(const UI::AMeeting& meeting) { m_errors.erase(&meeting); }

    void onMeetingUpdated(UI::AMeeting* meeting) override;
    void onMeetingAdded(UI::AMeeting* meeting) override;
    void onMeetingRemoved(UI::AMeeting* meeting) override;

private:
    struct ErrorObject {
        RefObj::Ptr<ZAZ::Error2> source; // held: a new error of the meeting has another address
        RefObj::Ptr<ZAZ::Error> object;
    };

    Link m_link;
    std::map<const UI::AMeeting*, ErrorObject> m_errors;
};

} // namespace ZAZ
