#pragma once
// Tallik::Mw::ConfWindowIPC: the main window's requests to the conference window. The conference
// screens fill the senders when they come; until then an unset sender does nothing. One per
// window (ctx.single).
#include <cstdint>
#include <functional>
#include <vector>

#include "TKD/UiContext.h"

namespace Tallik::Mw {

struct ConfWindowIPC {
    explicit ConfWindowIPC(TKD::UiContext&) {}
    static ConfWindowIPC& of(TKD::UiContext& ctx) { return ctx.single<ConfWindowIPC>(); }

    // A hosted meeting's present attendees (their user ids, in the meeting's order).
    std::function<void(uint64_t personaUid, uint64_t bridgeId, const std::vector<uint64_t>& attendees)>
        sendMeetingAttendees;
};

} // namespace Tallik::Mw
