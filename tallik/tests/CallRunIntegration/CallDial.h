#pragma once
// CallRun's steps of a call as a person takes them: a side dials a number from its Phone tab; B
// answers in the incoming-call window it rang in, and both legs join one SBC room.
#include "CallRun.h"

#include <gtest/gtest.h>

#include <string>

namespace CallRun {

// side types number on its Phone tab's dial pad (the field then shows digits) and calls.
inline void dial(const AppSide& side, const std::string& number, const std::string& digits)
{
    ASSERT_NO_FATAL_FAILURE(side.clickWhenShown("mwButton.phone"));
    ASSERT_NO_FATAL_FAILURE(side.clickWhenShown("dialInput"));
    side.type(number);
    ASSERT_TRUE(side.waitForText("dialInput", digits)) << Run::probes(side);
    ASSERT_NO_FATAL_FAILURE(side.clickWhenShown("dialCall"));
}

inline void aDialsB(Run& run)
{
    ASSERT_NO_FATAL_FAILURE(dial(run.a, ChatRun::Run::kBobPhone, "2025550177"));
}

inline void bAnswers(Run& run, int ringing)
{
    ASSERT_NE(ringing, 0) << Run::probes(run.b) << run.b.log();
    ASSERT_NO_FATAL_FAILURE(run.b.clickWhenShown("incomingCallAccept", ringing));
    ASSERT_TRUE(run.a.waitUntil([&] { return run.bothLegsInOneRoom(); }, kCallWait)) << run.a.log() << run.b.log();
}

} // namespace CallRun
