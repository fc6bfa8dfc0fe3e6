#include "DP/Net/SessionImpl.h"

#include "ASIO/Processor.h"
#include "TestSupport/Pump.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using namespace std::chrono_literals;

TEST(CallOnLoopTest, RunsOnTheLoopThreadAndAnswersWhenDone)
{
    ASIO::Processor loop("DPTEST");
    loop.start();
    auto* s = new DP::Net::SessionImpl(nullptr, "dp://h:1/", loop);
    bool onLoop = false;
    EXPECT_TRUE(s->callOnLoop([&] { onLoop = loop.isLoopThread(); }, 20s));
    EXPECT_TRUE(onLoop);
    // From the loop itself the call runs at once instead of waiting on itself.
    bool inner = false;
    EXPECT_TRUE(s->callOnLoop([&] { inner = s->callOnLoop([] {}, 1h); }, 20s));
    EXPECT_TRUE(inner);
    s->release(true);
    loop.stop(true);
    TestSupport::drain(loop);
    EXPECT_EQ(DP::Net::SessionImpl::liveCount(), 0);
}

TEST(CallOnLoopTest, ALoopThatDoesNotAnswerEndsTheWaitAndTheLateCallStillRunsSafely)
{
    ASIO::EventLoop loop(false);
    auto* s = new DP::Net::SessionImpl(nullptr, "dp://h:1/", loop);
    auto reply = std::make_shared<std::string>();
    EXPECT_FALSE(s->callOnLoop([reply] { *reply = "late"; }, 10ms));
    s->release(true);
    ASSERT_TRUE(TestSupport::pumpUntil(loop, [] { return DP::Net::SessionImpl::liveCount() == 0; }));
    EXPECT_EQ(*reply, "late");
}

} // namespace
