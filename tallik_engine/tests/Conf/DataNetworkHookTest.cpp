#include "TKE/Conf/DataNetworkHook.h"

#include "DP/Net/SessionImpl.h"
#include "DP/Net/SessionMgr.h"

#include "ASIO/EventLoop.h"
#include "TestSupport/Pump.h"
#include "Utils/SOM.h"

#include <gtest/gtest.h>

TEST(DataNetworkHook, TheApplicationsStopDropsTheParkedSessionsWhileTheManagerExists)
{
    TKE::Conf::DataNetworkHook hook;
    // Before the process-wide objects exist there is nothing to drop.
    ASSERT_EQ(DP::Net::SessionMgr::instance(), nullptr);
    hook.clearFreeList();

    ASIO::EventLoop loop{false};
    Utils::SOM::instance().createAll();
    DP::Net::SessionMgr* sessions = DP::Net::SessionMgr::instance();
    ASSERT_NE(sessions, nullptr);
    sessions->getSession("dp://127.0.0.1:1/", loop, nullptr)->release(false);
    ASSERT_TRUE(TestSupport::pumpUntil(loop, [&] { return sessions->parkedCount() == 1; }));
    hook.clearFreeList();
    EXPECT_EQ(sessions->parkedCount(), 0u);
    EXPECT_TRUE(TestSupport::pumpUntil(loop, [] { return DP::Net::SessionImpl::liveCount() == 0; }));
    Utils::SOM::instance().destroyAll();
}
