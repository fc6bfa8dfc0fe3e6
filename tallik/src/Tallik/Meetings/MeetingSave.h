#pragma once
// Tallik::Meetings::MeetingSave: the save of an edited meeting: the information update when any
// field changed, then the attendee removals, then the invitations, each sent after the previous
// one finished (read from the meeting's state flags at each update). A failure is reported once
// under "Save meeting failed" with the meeting's error, which is then cleared.
#include "TKD/Zaz/ZazMeeting.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace TKD {
class UiContext;
}
namespace TKD::Zaz {
struct ZazMeetinsListener;
}

namespace Tallik::Meetings {

class MeetingSave {
public:
    static constexpr uint32_t kUpdating = 0x4, kUpdateFailed = 0x8, kAttendeesChanging = 0x10, kAttendeesFailed = 0x20;
    enum class Next { report, wait, remove, invite, done };

    static Next next(uint32_t flags, bool toRemove, bool toAdd);
    static bool infoChanged(const TKD::Zaz::ZazMeeting& meeting, const TKD::Zaz::ZazCreateMeetingInfo& info);

    // Starts the save; onDone(true) once everything was sent and finished, onDone(false) after a
    // reported failure.
    static std::shared_ptr<MeetingSave> start(TKD::UiContext& ctx, std::shared_ptr<TKD::Zaz::ZazMeeting> meeting,
                                              const TKD::Zaz::ZazCreateMeetingInfo& info,
                                              std::vector<uint64_t> toRemove, std::vector<uint64_t> toAdd,
                                              std::function<void(bool)> onDone);
    MeetingSave(TKD::UiContext& ctx, std::shared_ptr<TKD::Zaz::ZazMeeting> meeting, std::vector<uint64_t> toRemove,
                std::vector<uint64_t> toAdd, std::function<void(bool)> onDone);
    ~MeetingSave();
    // One progress step over the meeting's current state.
    void step();

private:
    void finish(bool ok);

    TKD::UiContext& m_ctx;
    std::shared_ptr<TKD::Zaz::ZazMeeting> m_meeting;
    std::vector<uint64_t> m_remove, m_add;
    std::function<void(bool)> m_onDone;
    std::shared_ptr<TKD::Zaz::ZazMeetinsListener> m_listener;
};

} // namespace Tallik::Meetings
