// The leg refreshes its session's call sounds whenever a join leaves two attendees or a drop
// leaves one, whether or not the event changed the list.
#include "ConfFixture.h"
#include "QuietLegOwner.h"
#include "TKE/Conf/VoipCall.h"
#include "TKE/EngineThread.h"
#include "Utils/Format.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace TKE::Conf;

namespace {

std::string joinLine(uint32_t callId)
{
    return Utils::format("NOTIFY-JOIN %u audio Private x x False x x False x x x x x x +200 'Bob' x x 7 x x", callId);
}

TEST(LegSounds, JoinsAndDropsRefreshAtTwoAndOneAttendees)
{
    TKE::EngineThread engineThread;
    ConfTest::PortLog port;
    ConfTest::QuietLegOwner owner;
    VoipCall leg(&owner, std::make_unique<ConfTest::FakeLegPort>(port), MediaChoice{});
    port.events->onRTMessage(joinLine(1));
    EXPECT_EQ(owner.soundUpdates, 0);
    port.events->onRTMessage(joinLine(2));
    EXPECT_EQ(owner.soundUpdates, 1);
    // A repeated join adds nobody; the list still holds two.
    port.events->onRTMessage(joinLine(2));
    EXPECT_EQ(owner.soundUpdates, 2);
    port.events->onRTMessage("NOTIFY-DROP 2");
    EXPECT_EQ(owner.soundUpdates, 3);
    // A drop of an unknown attendee leaves one.
    port.events->onRTMessage("NOTIFY-DROP 9");
    EXPECT_EQ(owner.soundUpdates, 4);
    port.events->onRTMessage("NOTIFY-DROP 1");
    EXPECT_EQ(owner.soundUpdates, 4);
}

} // namespace
