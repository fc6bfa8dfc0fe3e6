#include "SBCInfo.h"

#include <gtest/gtest.h>

// The screen-share engine takes the DP gateway from the record's host: the welcome's gateway URL,
// none once a new signalling channel starts.
TEST(SBCInfo, TheHostIsTheWelcomesGatewayUntilANewChannelStarts)
{
    qv::SBCInfo sbc;
    EXPECT_EQ(sbc.getHost(), "");
    {
        Utils::MutexLock guard(sbc.lock);
        sbc.gatewayUrl = "wss://gw.example/gw/7/token/";
        sbc.stunServer = "stun.example:3478";
    }
    EXPECT_EQ(sbc.getHost(), "wss://gw.example/gw/7/token/");
    {
        Utils::MutexLock guard(sbc.lock);
        sbc.resetForChannel();
    }
    EXPECT_EQ(sbc.getHost(), "");
}
