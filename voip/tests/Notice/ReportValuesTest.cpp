// The numbers that call state, media state, media kind and direction reports carry on the wire.
#include "CallState.h"
#include "MediaSet.h"
#include "MediaState.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>

namespace {

TEST(ReportValues, CallStatesKeepTheirNumbers)
{
    using qv::CallState;
    // Ending is 6 and no entry here has 5, so the table spells out each number instead of counting
    // positions.
    const std::pair<CallState, int32_t> table[] = {
        {CallState::Idle, 0},      {CallState::SettingUp, 1}, {CallState::Ringing, 2}, {CallState::Inactive, 3},
        {CallState::Connected, 4}, {CallState::Ending, 6},    {CallState::Closed, 7},
    };
    for (const auto& [named, wire] : table) {
        EXPECT_EQ(qv::toWire(named), wire);
        // A plain number also has to compare equal to the enumerator without a call to toWire.
        EXPECT_TRUE(wire == named);
    }
}

TEST(ReportValues, MediaKindsStatesAndDirectionsKeepTheirNumbers)
{
    using qv::MediaDirection, qv::MediaKind, qv::MediaLineState, qv::toWire;
    // The kinds are 1, 2 and 4, separate bits, so 3 names none of them.
    EXPECT_EQ(toWire(MediaKind::Audio), 1);
    EXPECT_EQ(toWire(MediaKind::ScreenSharing), 2);
    EXPECT_EQ(toWire(MediaKind::Video), 4);
    EXPECT_EQ(toWire(MediaLineState::Unknown), 0);
    EXPECT_EQ(toWire(MediaLineState::Inactive), 3);
    EXPECT_EQ(toWire(MediaLineState::Active), 4);
    EXPECT_EQ(toWire(MediaLineState::Removed), 7);
    // SendRecv is 0, so a zeroed direction means both ways, while Inactive is 3 as in the line
    // states.
    EXPECT_EQ(toWire(MediaDirection::SendRecv), 0);
    EXPECT_EQ(toWire(MediaDirection::SendOnly), 1);
    EXPECT_EQ(toWire(MediaDirection::RecvOnly), 2);
    EXPECT_EQ(toWire(MediaDirection::Inactive), 3);
}

} // namespace
