#pragma once
// Scripted answers the call-model tests need beyond CallWorld: the application clock, a call's
// start time and its chat-call mark, each read from the test's own variables.
#include "TKDFake/Core.h"

#include <cstdint>

struct CallScript {
    uint64_t appTime = 0;
    uint64_t startTime = 0;
    int32_t chatCall = 0;

    CallScript()
    {
        TKD_FAKE_ON(tkd_appTime, [this]() { return appTime; });
        TKD_FAKE_ON(tkd_csb_startTime, [this](void*) { return startTime; });
        TKD_FAKE_ON(tkd_csb_isChatCall, [this](void*) { return chatCall; });
    }
};
