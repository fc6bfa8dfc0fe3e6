#pragma once
// Tallik::Meetings::MeetingsWiring: puts the meeting dialogs behind the chat's meeting message
// (information or invitation) and the message editor's "Meeting request". Once per window.
namespace TKD {
class UiContext;
}

namespace Tallik::Meetings {

struct MeetingsWiring {
    static void install(TKD::UiContext& ctx);
};

} // namespace Tallik::Meetings
