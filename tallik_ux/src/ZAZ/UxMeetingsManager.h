#pragma once
// ZAZ::UxMeetingsManager: a persona's meetings manager as the UI sees it: added, updated and
// removed meetings go to the callbacks of the UI's link. Owned by its persona; its UI thread.
#include "TKD/RefOps.h"
#include "ZAZ/UI/AMeetingsManager.h"
#include "tkd_api.h"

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

    void onMeetingUpdated(UI::AMeeting* meeting) override;
    void onMeetingAdded(UI::AMeeting* meeting) override;
    void onMeetingRemoved(UI::AMeeting* meeting) override;

private:
    Link m_link;
};

} // namespace ZAZ
