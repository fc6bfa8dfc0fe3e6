// How a call leg's link ends sets how long its session waits for a resume (on a manual clock): a
// link its peer cut (the socket closed without a close frame, as a killed program's kernel closes
// it) waits cutExpiryMs, then its party's call ends and the room hears NOTIFY-DROP; any other end
// (here the SBC's own drop, as a link gone silent ends) waits the full detachedExpiryMs. A live
// client that cuts its own link (its I/O timeout) resumes at once and keeps its call. A leg its
// client stopped in a call waits cutExpiryMs too. With silentMs, a leg heard of neither on its open
// link nor in the bridge for that long is lost at once; the SBC's PING on a quiet link gets a live
// client's PONG, which keeps its call.
#include "SbcDial.h"
#include "ASIO/ClientConnection.h"
#include "ASIO/Error.h"
#include "SBCInfo.h"
#include "TestSupport/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace {

using voiptest::pumpUntil;
using sbctest::onChannel;
using voiptest::RecordingClient;
using LegMember = DevService::Sbc::Settings::LegMember;

enum class Ending { ClientTimesOut, SbcDrops };

struct Case {
    const char* name;
    bool tls;
    Ending ending;
    uint64_t expiryMs;
};

constexpr uint64_t kFullMs = 60000, kCutMs = 5000;

uint32_t sidOf(RecordingClient& c)
{
    auto info = c.session()->sbcInfo();
    Utils::MutexLock g(info->lock);
    return info->sid;
}

// Two legs of one call (A +15550101, B +15550102), dialled as the chat server's call lines are.
class CallLegs : public ::testing::Test {
protected:
    void startLegs(bool tls)
    {
        ASSERT_TRUE(TestSupport::startQuietWebApi(server, webApi, dir.path));
        DevService::Sbc::Settings settings;
        settings.clock = [this] { return clock.load(); };
        settings.silentMs = silentMs;
        settings.callLine = [](const std::string& d, const std::string& k) { return d == kDial && k == kKey; };
        settings.callMember = [](const std::string&, const std::string&, const std::string& number) {
            return number == "+15550101" ? LegMember{41, 0x5001} : LegMember{42, 0x5002};
        };
        settings.legExpired = [this](const LegMember& leg, uint64_t detachedMs) {
            std::lock_guard<std::mutex> g(lock);
            expired.emplace_back(leg, detachedMs);
        };
        sbc = std::make_unique<DevService::Sbc::Server>(*server, settings);
        ASSERT_EQ(sbc->settings().detachedExpiryMs, kFullMs);
        ASSERT_EQ(sbc->settings().cutExpiryMs, kCutMs);
        voiptest::serviceLoop();
        a = leg("+15550101", tls);
        b = leg("+15550102", tls);
        ASSERT_TRUE(pumpUntil([&] { return a->reached(4) && b->reached(4); }));
        sidA = sidOf(*a);
    }
    void TearDown() override
    {
        if (sbc) sbc->redirectUpgrades(403, "", 0);
        for (auto* c : {&a, &b})
            if (*c && !(*c)->reached(7)) {
                (*c)->terminateCall(-1);
                EXPECT_TRUE(pumpUntil([&] { return (*c)->reached(7); }));
            }
        a.reset();
        b.reset();
        TestSupport::drain(voiptest::serviceLoop());
        sbc.reset();
    }

    std::unique_ptr<RecordingClient> leg(const char* number, bool tls)
    {
        return sbctest::dialLeg(tls ? sbc->tlsUrl() : sbc->url(), kDial, kKey, number);
    }
    // A's client gives up on its link as its I/O timeout does: its socket closes, no close frame.
    void aTimesOut()
    {
        onChannel(*a, [](qv::WSChannel& ch) {
            ch.connection()->reportIOError(ASIO::IOStream::READ, ASIO::Error("IO Timeout", ASIO::Error::kIOTimeout));
        });
    }
    std::vector<std::pair<LegMember, uint64_t>> expiredLegs()
    {
        std::lock_guard<std::mutex> g(lock);
        return expired;
    }
    std::string dropOfA() const { return "NOTIFY-DROP " + std::to_string(a->getSessionId()) + "\n"; }

    static constexpr const char* kDial = "room92_123456";
    static constexpr const char* kKey = "00112233445566778899aabbccddeeff";
    TestSupport::TempDir dir{"tk-sbc-cut"};
    std::unique_ptr<DevService::Server> server;
    std::shared_ptr<DevService::WebApi::Module> webApi;
    std::atomic<uint64_t> clock{5000};
    std::mutex lock;
    std::vector<std::pair<LegMember, uint64_t>> expired;
    std::unique_ptr<DevService::Sbc::Server> sbc;
    std::unique_ptr<RecordingClient> a, b;
    uint32_t sidA = 0;
    uint64_t silentMs = 0;
};

class SbcCutLink : public CallLegs, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override { startLegs(GetParam().tls); }
};

TEST_P(SbcCutLink, ALegThatCannotComeBackExpiresAfterTheWaitItsLinksEndGives)
{
    const Case& c = GetParam();
    sbc->redirectUpgrades(403, "", 1000); // A never comes back, as a killed program does not
    if (c.ending == Ending::ClientTimesOut)
        aTimesOut();
    else
        sbc->dropTcp(sidA);
    ASSERT_TRUE(pumpUntil([&] { return a->reached(7) && !sbc->session(sidA).connected; }));

    clock += c.expiryMs - 1;
    sbc->expireDetached();
    EXPECT_TRUE(sbc->session(sidA).inCall);
    EXPECT_TRUE(expiredLegs().empty());

    clock += 1;
    sbc->expireDetached();
    EXPECT_EQ(sbc->session(sidA).sid, 0u);
    const auto legs = expiredLegs();
    ASSERT_EQ(legs.size(), 1u);
    EXPECT_EQ(legs[0].first.memberId, 0x5001u);
    EXPECT_EQ(legs[0].second, c.expiryMs);
    ASSERT_TRUE(pumpUntil([&] { return b->rt.find(dropOfA()) != std::string::npos; })) << b->rt;
    EXPECT_TRUE(sbc->session(sidOf(*b)).connected);
}

INSTANTIATE_TEST_SUITE_P(Ends, SbcCutLink,
                         ::testing::Values(Case{"CutPlain", false, Ending::ClientTimesOut, kCutMs},
                                           Case{"CutTls", true, Ending::ClientTimesOut, kCutMs},
                                           Case{"DroppedBySbc", false, Ending::SbcDrops, kFullMs}),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

class SbcStoppedLeg : public CallLegs {
protected:
    void SetUp() override { startLegs(false); }
};

// A program that quits stops its leg ("<stoped>") and closes the link: its party's call ends after
// the short wait, as a killed program's does, not after the full one.
TEST_F(SbcStoppedLeg, ALegItsClientStoppedInACallEndsItsPartysCallAfterTheShortWait)
{
    a->terminateCall(-1);
    ASSERT_TRUE(pumpUntil([&] { return a->reached(7) && !sbc->session(sidA).connected; }));
    EXPECT_EQ(sbc->session(sidA).stopReason, "bye");

    clock += kCutMs - 1;
    sbc->expireDetached();
    EXPECT_TRUE(expiredLegs().empty());

    clock += 1;
    sbc->expireDetached();
    const auto legs = expiredLegs();
    ASSERT_EQ(legs.size(), 1u);
    EXPECT_EQ(legs[0].first.memberId, 0x5001u);
    EXPECT_EQ(legs[0].second, kCutMs);
}

class SbcCutResume : public CallLegs, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override { startLegs(GetParam()); }
};

TEST_P(SbcCutResume, AClientThatCutsItsOwnLinkResumesAtOnceAndKeepsItsCall)
{
    const size_t upgrades = sbc->upgradeTargets().size();
    aTimesOut();
    ASSERT_TRUE(pumpUntil([&] {
        int32_t state = 0;
        onChannel(*a, [&](qv::WSChannel& ch) { state = ch.connState(); });
        return state == qv::WSChannel::Connected && sbc->upgradeTargets().size() > upgrades &&
               sbc->session(sidA).connected;
    }));
    EXPECT_EQ(sbc->upgradeTargets().back().rfind("/ws2sip." + std::to_string(sidA) + "?key=", 0), 0u);

    clock += kFullMs;
    sbc->expireDetached();
    EXPECT_TRUE(expiredLegs().empty());
    a->sendMessage("MARK 92");
    ASSERT_TRUE(pumpUntil([&] { return a->rt.find("RESPONSE 92 0") != std::string::npos; })) << a->rt;
    EXPECT_FALSE(a->reached(6));
    EXPECT_EQ(b->rt.find(dropOfA()), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Links, SbcCutResume, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Tls" : "Plain"; });

class SbcSilentLeg : public CallLegs {
protected:
    static constexpr uint64_t kSilentMs = 6500;
    void SetUp() override
    {
        silentMs = kSilentMs;
        startLegs(false);
    }
    bool pongOf(uint32_t sid) const
    {
        const auto lines = sbc->session(sid).rtLines;
        return std::find(lines.begin(), lines.end(), "PONG 1") != lines.end();
    }
};

TEST_F(SbcSilentLeg, LegsThatAnswerThePingOfAQuietLinkKeepTheirCall)
{
    const uint32_t sidB = sidOf(*b);
    // Quiet for just under the limit: nobody is lost, and both quiet links are pinged.
    clock += kSilentMs - 1;
    sbc->expireDetached();
    ASSERT_TRUE(pumpUntil([&] { return pongOf(sidA) && pongOf(sidB); }));
    // The answers count: as long again is no silence.
    clock += kSilentMs - 1;
    sbc->expireDetached();
    EXPECT_TRUE(expiredLegs().empty());
    for (uint32_t sid : {sidA, sidB}) {
        EXPECT_TRUE(sbc->session(sid).connected) << sid;
        EXPECT_TRUE(sbc->session(sid).inCall) << sid;
    }
    EXPECT_EQ(sbc->expiredSessions(), 0u);
}

TEST_F(SbcSilentLeg, ALegSilentForTheLimitIsLostAtOnceAsOfWhenItWasLastHeard)
{
    const uint32_t sidB = sidOf(*b);
    // B speaks before any link is quiet enough to be pinged; A says nothing.
    clock += 1999;
    b->sendMessage("MARK 93");
    ASSERT_TRUE(pumpUntil([&] { return b->rt.find("RESPONSE 93 0") != std::string::npos; })) << b->rt;
    clock += kSilentMs - 1999;
    sbc->expireDetached();
    EXPECT_EQ(sbc->session(sidA).sid, 0u) << "A's session expired";
    const auto legs = expiredLegs();
    ASSERT_EQ(legs.size(), 1u);
    EXPECT_EQ(legs[0].first.memberId, 0x5001u);
    EXPECT_EQ(legs[0].second, kSilentMs);
    ASSERT_TRUE(pumpUntil([&] { return b->rt.find(dropOfA()) != std::string::npos; })) << b->rt;
    EXPECT_TRUE(sbc->session(sidB).connected);
    EXPECT_TRUE(sbc->session(sidB).inCall);
}

} // namespace
