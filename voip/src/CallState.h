#pragma once
// qv::CallState: the call state a signalling channel reports ("call_state") and the client,
// the session controller and the media dispatcher act on. The wire carries the number; an
// int32_t compares with the named state directly.
#include "Utils/WireEnum.h"

#include <cstdint>

namespace qv {

enum class CallState : int32_t {
    Idle = 0,      // constructed, or reset after a call
    SettingUp = 1, // the engine has started the channel
    Ringing = 2,   // the other side answered the offer with 180
    Inactive = 3,  // numbered as the media's inactive; no channel here sets it, notices go out as in 4
    Connected = 4, // the first answer was applied
    Ending = 6,    // hang-up, replaced, stopped, or the transport terminated
    Closed = 7,    // the engine removed the channel
};

TK_WIRE_ENUM(CallState)

} // namespace qv
