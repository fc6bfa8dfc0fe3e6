// The SBC expires a session that stays without a link longer than the client's reconnect guard
// (on a manual clock): until then it can be resumed, after it its room hears NOTIFY-DROP and it is
// gone; sessions with a link never expire. An expired call leg names its party and how long it was
// without a link, so that the service ends that party's call.
#include "SbcDial.h"
#include "SBCInfo.h"
#include "TestSupport/TempDir.h"
#include "VoIPSession.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <vector>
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
        Utils::MutexLock g(info->lock);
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

// A call leg that expires is told with its party (as callMember named it) and the time it spent
// without a link; its peer, which kept its link, is not until its client stops its leg.
TEST(SbcExpiry, AnExpiredCallLegNamesItsPartyAndItsTimeWithoutALink)
{
    TestSupport::TempDir dir("tk-sbc-expiry-leg");
    std::unique_ptr<DevService::Server> server;
    std::shared_ptr<DevService::WebApi::Module> webApi;
    ASSERT_TRUE(TestSupport::startQuietWebApi(server, webApi, dir.path));
    const std::string dialString = "room91_123456", key = "00112233445566778899aabbccddeeff";
    std::atomic<uint64_t> clock{5000};
    std::mutex lock;
    std::vector<std::pair<DevService::Sbc::Settings::LegMember, uint64_t>> expired;
    DevService::Sbc::Settings settings;
    settings.clock = [&clock] { return clock.load(); };
    settings.detachedExpiryMs = 60000;
    settings.callLine = [&](const std::string& d, const std::string& k) { return d == dialString && k == key; };
    settings.callMember = [&](const std::string&, const std::string&, const std::string& number) {
        return number == "+15550101" ? DevService::Sbc::Settings::LegMember{41, 0x5001}
                                     : DevService::Sbc::Settings::LegMember{42, 0x5002};
    };
    settings.legExpired = [&](const DevService::Sbc::Settings::LegMember& leg, uint64_t detachedMs) {
        std::lock_guard<std::mutex> g(lock);
        expired.emplace_back(leg, detachedMs);
    };
    auto sbc = std::make_unique<DevService::Sbc::Server>(*server, settings);
    sbc->setDetachedExpiry(3000);
    voiptest::serviceLoop();

    auto leg = [&](const char* number) { return sbctest::dialLeg(sbc->url(), dialString, key, number); };
    auto a = leg("+15550101");
    auto b = leg("+15550102");
    ASSERT_TRUE(pumpUntil([&] { return a->reached(4) && b->reached(4); }));
    auto info = a->session()->sbcInfo();
    uint32_t sidA = 0;
    {
        Utils::MutexLock g(info->lock);
        sidA = info->sid;
    }

    sbc->redirectUpgrades(403, "", 1000);
    sbc->dropTcp(sidA);
    ASSERT_TRUE(pumpUntil([&] { return !sbc->session(sidA).connected; }));
    clock += 2999;
    sbc->expireDetached();
    {
        std::lock_guard<std::mutex> g(lock);
        EXPECT_TRUE(expired.empty()) << "not before the expiry time set";
    }
    clock += 1;
    sbc->expireDetached();
    {
        std::lock_guard<std::mutex> g(lock);
        ASSERT_EQ(expired.size(), 1u);
        EXPECT_EQ(expired[0].first.userId, 41u);
        EXPECT_EQ(expired[0].first.memberId, 0x5001u);
        EXPECT_EQ(expired[0].second, 3000u);
    }
    sbc->expireDetached();
    {
        std::lock_guard<std::mutex> g(lock);
        EXPECT_EQ(expired.size(), 1u) << "told once";
    }

    // B's client stops its leg in the call: its session expires in its time, and its party is told
    // as of a lost leg (the chat server ends the call, unless its hang-up ended it already).
    sbc->redirectUpgrades(403, "", 0);
    auto infoB = b->session()->sbcInfo();
    uint32_t sidB = 0;
    {
        Utils::MutexLock g(infoB->lock);
        sidB = infoB->sid;
    }
    b->terminateCall(-1);
    ASSERT_TRUE(pumpUntil([&] { return b->reached(7) && !sbc->session(sidB).connected; }));
    clock += 3000;
    sbc->expireDetached();
    EXPECT_EQ(sbc->expiredSessions(), 2u);
    {
        std::lock_guard<std::mutex> g(lock);
        ASSERT_EQ(expired.size(), 2u) << "a leg stopped in a call ends its party's call";
        EXPECT_EQ(expired[1].first.memberId, 0x5002u);
        EXPECT_EQ(expired[1].second, 3000u);
    }
    a.reset();
    b.reset();
    TestSupport::drain(voiptest::serviceLoop());
    sbc.reset();
}

} // namespace
