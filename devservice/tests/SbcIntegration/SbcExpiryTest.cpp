// The SBC expires a session that stays without a link longer than the client's reconnect guard
// (on a manual clock): until then it can be resumed, after it its room hears NOTIFY-DROP and it is
// gone; sessions with a link never expire.
#include "SbcDial.h"
#include "SBCInfo.h"
#include "TestSupport/TempDir.h"
#include "VoIPSession.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>

namespace {

using voiptest::pumpUntil;
using voiptest::RecordingClient;

TEST(SbcExpiry, ADetachedSessionExpiresAfterItsTimeOnly)
{
    TestSupport::TempDir dir("tk-sbc-expiry");
    std::unique_ptr<DevService::Server> server;
    std::shared_ptr<DevService::WebApi::Module> webApi;
    ASSERT_TRUE(TestSupport::startQuietWebApi(server, webApi, dir.path));
    std::atomic<uint64_t> clock{5000};
    DevService::Sbc::Settings settings;
    settings.clock = [&clock] { return clock.load(); };
    auto sbc = std::make_unique<DevService::Sbc::Server>(*server, settings);
    voiptest::serviceLoop();

    auto sidOf = [](RecordingClient& c) {
        auto info = c.session()->sbcInfo();
        std::lock_guard<std::mutex> g(info->lock);
        return info->sid;
    };
    auto a = sbctest::dial(*webApi, *sbc, "910", "Ann", 9);
    auto b = sbctest::dial(*webApi, *sbc, "910", "Bob", 9);
    ASSERT_TRUE(pumpUntil([&] { return a->reached(4) && b->reached(4); }));
    const uint32_t sidA = sidOf(*a), sidB = sidOf(*b);
    const std::string dropA = "NOTIFY-DROP " + std::to_string(a->getSessionId()) + "\n";

    // A loses its link and may not come back; its session stays on the SBC.
    sbc->redirectUpgrades(403, "", 1000);
    sbc->dropTcp(sidA);
    ASSERT_TRUE(pumpUntil([&] { return a->reached(7); }));
    ASSERT_TRUE(pumpUntil([&] { return !sbc->session(sidA).connected; }));
    clock += settings.detachedExpiryMs - 1;
    sbc->expireDetached();
    EXPECT_EQ(sbc->session(sidA).sid, sidA);
    EXPECT_TRUE(sbc->session(sidA).inCall);
    EXPECT_EQ(sbc->expiredSessions(), 0u);

    clock += 1;
    sbc->expireDetached();
    EXPECT_EQ(sbc->session(sidA).sid, 0u); // gone
    EXPECT_EQ(sbc->expiredSessions(), 1u);
    ASSERT_TRUE(pumpUntil([&] { return b->rt.find(dropA) != std::string::npos; })) << b->rt;
    // B kept its link all along and stays.
    EXPECT_EQ(sbc->session(sidB).sid, sidB);
    EXPECT_TRUE(sbc->session(sidB).connected);

    sbc->redirectUpgrades(403, "", 0);
    b->terminateCall(-1);
    ASSERT_TRUE(pumpUntil([&] { return b->reached(7); }));
    a.reset();
    b.reset();
    TestSupport::drain(voiptest::serviceLoop());
    sbc.reset();
}

} // namespace
