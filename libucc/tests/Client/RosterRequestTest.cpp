#include "ClientSupport/ClientHarness.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

using namespace ClientTest;

namespace {

// The client requests each persona's roster itself (option bit 2).
class RosterRequestTest : public ClientFixture {
protected:
    uint32_t netFlags() const override { return 3; }
};

TEST_F(RosterRequestTest, RequestLogsOnlyItsOwnLine)
{
    TestSupport::LogCapture log;
    establish();
    EXPECT_EQ(log.countContaining("request roster for persona"), 1u);
    EXPECT_EQ(log.countContaining("ZAZ::UI prepare roster to sync"), 0u);
}

} // namespace
