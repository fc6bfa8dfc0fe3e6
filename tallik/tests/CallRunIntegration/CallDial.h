#pragma once
// CallRun's steps of a call between A and B as a person takes them: A dials B's number from its
// Phone tab; B answers in the incoming-call window it rang in, and both legs join one SBC room.
#include "CallRun.h"

#include <gtest/gtest.h>

namespace CallRun {

inline void aDialsB(Run& run)
{
    ASSERT_NO_FATAL_FAILURE(run.a.clickWhenShown("mwButton.phone"));
    ASSERT_NO_FATAL_FAILURE(run.a.clickWhenShown("dialInput"));
    run.a.type(ChatRun::Run::kBobPhone);
    ASSERT_TRUE(run.a.waitForText("dialInput", "2025550177")) << Run::probes(run.a);
    ASSERT_NO_FATAL_FAILURE(run.a.clickWhenShown("dialCall"));
}

inline void bAnswers(Run& run, int ringing)
{
    ASSERT_NE(ringing, 0) << Run::probes(run.b) << run.b.log();
    ASSERT_NO_FATAL_FAILURE(run.b.clickWhenShown("incomingCallAccept", ringing));
    ASSERT_TRUE(run.a.waitUntil([&] { return run.bothLegsInOneRoom(); }, kCallWait)) << run.a.log() << run.b.log();
}

} // namespace CallRun
