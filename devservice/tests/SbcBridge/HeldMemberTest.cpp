// A member the SBC holds (its media re-offered with "c=IN IP4 0.0.0.0") goes on sending, as a client
// does while held, and the bridge takes its audio to nobody until the media are resumed; a mute and
// unmute meanwhile leave the hold as it is.
#include "SbcBridgeFixture.h"
#include "../../../voip/tests/MediaTestSupport/FakeEngines.h"
#include "../../../voip/tests/MediaTestSupport/ScopedMediaHalf.h"
#include "DevService/Media/ConferenceBridge.h"
#include "DevService/Sbc/Server.h"
#include "MTE/DualRTPTransport.h"
#include "MTE/RTPHeader.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using voiptest::pumpUntil;
using voiptest::RecordingClient;

TEST_F(SbcBridge, AHeldMemberStillSendsButReachesNobodyUntilResumed)
{
    auto& loop = voiptest::serviceLoop();
    MediaTest::ScopedFakeEngines engines;
    engines.factory->carryMedia = true;
    MediaTest::ScopedMediaHalf media(loop);

    auto callers = dialBoth("820");
    auto& a = callers.first;
    auto& b = callers.second;
    ASSERT_TRUE(a && b);
    const uint32_t sidA = sidOf(*a), sidB = sidOf(*b);
    // A's voice, one mu-law packet per call.
    Voice send{voiceOf(engines, *a)};
    ASSERT_TRUE(send.channel);
    const auto relayedToB = [&] { return bridge.view(sidB).rtpSent; };
    ASSERT_TRUE(pumpUntil([&] {
        send();
        return relayedToB() > 0;
    })) << "B gets A's voice";

    sbc->holdReoffer(sidA);
    ASSERT_TRUE(pumpUntil([&] { return !sbc->session(sidA).responses.empty(); })) << "the re-offer is answered";
    ASSERT_TRUE(bridge.view(sidA).held);
    const uint32_t relayed = relayedToB();
    bridge.setMuted(sidA, true);
    bridge.setMuted(sidA, false);
    ASSERT_TRUE(pumpUntil([&] {
        send();
        return bridge.view(sidA).heldPackets >= 10;
    })) << "A still sends while held";
    EXPECT_EQ(relayedToB(), relayed) << "B gets nothing of A while A is held";
    EXPECT_TRUE(bridge.view(sidA).held);
    EXPECT_EQ(bridge.view(sidA).mutedPackets, 0u);

    sbc->resumeReoffer(sidA);
    EXPECT_FALSE(bridge.view(sidA).held);
    EXPECT_TRUE(pumpUntil([&] {
        send();
        return relayedToB() > relayed;
    })) << "B gets A's voice again";

    endBoth(a, b);
}

} // namespace
