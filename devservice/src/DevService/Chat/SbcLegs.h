#pragma once
// DevService::Chat::wireSbcLegs: how the session border controller knows the phone calls' media
// legs: a leg with its call's key is taken for its dial string and named as its party; a signed-in
// user's leg without one enters only the room of a call of its own; a party whose leg the SBC lost
// for good (its link gone, or its client silent for 6.5 s) hangs up as of the moment its link went
// or its client was last heard; a leg joining a hosted meeting is told the meeting's chat. The
// settings keep a reference to calls.
#include "DevService/Sbc/Server.h"

namespace DevService::Chat {

class PhoneCalls;

void wireSbcLegs(Sbc::Settings& settings, PhoneCalls& calls);

} // namespace DevService::Chat
