#pragma once
// Tallik::Meetings::MeetingCreate: follows a meeting being created from the schedule dialog: once
// it exists its attendees are invited, and once that finished the user is told "Meeting has been
// scheduled. Info has been copied to clipboard" and the invitation goes to the clipboard. A failed
// creation is reported under "Create meeting failed"; a failed invitation after it is not.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace TKD {
class UiContext;
}
namespace TKD::Zaz {
class ZazMeeting;
struct ZazMeetinsListener;
} // namespace TKD::Zaz

namespace Tallik::Meetings {

class MeetingCreate {
public:
    enum class Next { report, wait, invite, done };
    static Next next(uint32_t flags, bool toAdd);

    // onDone(true) once created and invited, onDone(false) after a reported failure.
    static std::shared_ptr<MeetingCreate> start(TKD::UiContext& ctx, std::shared_ptr<TKD::Zaz::ZazMeeting> meeting,
                                                std::vector<uint64_t> toAdd, std::function<void(bool)> onDone);
    MeetingCreate(TKD::UiContext& ctx, std::shared_ptr<TKD::Zaz::ZazMeeting> meeting, std::vector<uint64_t> toAdd,
                  std::function<void(bool)> onDone);
    ~MeetingCreate();
    void step();

private:
    void finish(bool ok);

    TKD::UiContext& m_ctx;
    std::shared_ptr<TKD::Zaz::ZazMeeting> m_meeting;
    std::vector<uint64_t> m_add;
    std::function<void(bool)> m_onDone;
    std::shared_ptr<TKD::Zaz::ZazMeetinsListener> m_listener;
};

} // namespace Tallik::Meetings
