/*
 * Checks the rules for choosing a seeder as tables of cases: whether a candidate may feed the
 * stream, which of two is better, which nodes of the map are considered, and how long to wait
 * before subscribing or after a decline. peer() and proxy() build candidates that are valid as
 * they stand, and a case changes what it is about, so a wrong verdict points at one rule. The last
 * tests follow the running balance of SeederStanding and the budget counter of Limits. No event
 * loop is needed, since the current time is passed in as a number.
 */
#include "DP/Net/SeederRank.h"

#include "DP/Net/Limits.h"
#include "DP/Net/SeederStanding.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using DP::Net::SeederRank;
using Verdict = DP::Net::SeederRank::Verdict;

constexpr uint32_t kN0 = 1;
constexpr uint32_t kProxy = 2;
constexpr uint32_t kNow = 100;

// The baseline has a link, level 1, one ping sample of 3 and priority 5, equal to the stream's own
// 5, which makes it Valid. Many cases rest on these values, so changing one here can turn their
// verdicts.
SeederRank::Candidate peer(uint32_t id, uint32_t priority = 5)
{
    SeederRank::Candidate c;
    c.present = true;
    c.nodeId = id;
    c.level = 1;
    c.pingCount = 1;
    c.pingMin = 3;
    c.seedPriority = priority;
    return c;
}

SeederRank::Candidate proxy()
{
    // Keeps the level 1 of peer(), which the proxy needs to count as a candidate, and has priority
    // value 0, the lowest used here.
    SeederRank::Candidate c = peer(kProxy, 0);
    c.sysProxy = true;
    c.pingCount = 0; // the proxy needs no ping sample
    return c;
}

struct ValidityCase {
    const char* name;
    SeederRank::Candidate c;
    SeederRank::Stream s;
    Verdict want;
};

TEST(SeederRankTest, ValidityOfASeeder)
{
    // Takes the candidate by value, so a change stays within its own case.
    auto with = [](SeederRank::Candidate c, auto change) {
        change(c);
        return c;
    };
    // The fields are N0's id, this node's own seed priority and whether it feeds others already.
    const SeederRank::Stream plain{kN0, 5, false};
    const SeederRank::Stream feeding{kN0, 5, true};
    // The limits are inclusive: a decline that expires at 100 still holds at 100, a ping of 20
    // passes and 21 fails, priority 5 passes against 5 and 6 fails. N0 passes even with 9. A node
    // that feeds others refuses an ordinary peer but still takes N0 or the proxy.
    const std::vector<ValidityCase> cases = {
        {"connected peer", peer(7), plain, Verdict::Valid},
        {"no link", with(peer(7), [](auto& c) { c.present = false; }), plain, Verdict::NotConnected},
        {"declined until now", with(peer(7), [](auto& c) { c.declineReason = 2, c.declineExpiry = kNow; }), plain,
         Verdict::Declined},
        {"no map entry", with(peer(7), [](auto& c) { c.level = -1; }), plain, Verdict::NotReceiving},
        {"level 0 is N0's", with(peer(kN0), [](auto& c) { c.level = 0; }), plain, Verdict::Valid},
        {"no ping yet", with(peer(7), [](auto& c) { c.pingCount = 0; }), plain, Verdict::BadPing},
        {"ping 21 ms", with(peer(7), [](auto& c) { c.pingMin = 21; }), plain, Verdict::BadPing},
        {"ping 20 ms", with(peer(7), [](auto& c) { c.pingMin = 20; }), plain, Verdict::Valid},
        {"proxy without ping", proxy(), plain, Verdict::Valid},
        {"higher priority value than mine", peer(7, 6), plain, Verdict::HigherSeedPriority},
        {"equal priority", peer(7, 5), plain, Verdict::Valid},
        {"N0 whatever its priority", with(peer(kN0, 9), [](auto& c) { c.level = 0; }), plain, Verdict::Valid},
        {"peer while feeding others", peer(7), feeding, Verdict::FeedsOthers},
        {"N0 while feeding others", with(peer(kN0), [](auto& c) { c.level = 0; }), feeding, Verdict::Valid},
        {"proxy while feeding others", proxy(), feeding, Verdict::Valid},
    };
    for (const auto& tc : cases) EXPECT_EQ(SeederRank::validity(tc.c, tc.s, kNow), tc.want) << tc.name;
}

TEST(SeederRankTest, AnExpiredDeclineIsToldApart)
{
    SeederRank::Candidate c = peer(7);
    c.declineReason = 2;
    c.declineExpiry = kNow;
    EXPECT_FALSE(SeederRank::declineExpired(c, kNow));
    // The decline has expired only when the time is past the expiry: not at 100, but at 101. It
    // also takes a link and a reason other than 0, which the next checks remove in turn.
    EXPECT_TRUE(SeederRank::declineExpired(c, kNow + 1));
    c.present = false;
    EXPECT_FALSE(SeederRank::declineExpired(c, kNow + 1));
    c.present = true;
    c.declineReason = 0;
    EXPECT_FALSE(SeederRank::declineExpired(c, kNow + 1));
}

// Validity is handed to better() as separate flags, so a candidate may be called invalid here
// although its fields would pass validity().
struct BetterCase {
    const char* name;
    SeederRank::Candidate old;
    bool oldValid;
    SeederRank::Candidate neu;
    bool newValid;
    bool want;
};

TEST(SeederRankTest, RankingOfTwoSeeders)
{
    SeederRank::Candidate n0 = peer(kN0);
    n0.level = 0;
    const SeederRank::Stream s{kN0, 5, false};
    // The order of the rules matters. The proxy's priority 0 would beat N0's 5, and N0 and peer 7
    // tie at 5, so the proxy and N0 rules must be applied before priorities are compared. The
    // result is that a participant replaces N0 and N0 replaces the proxy. The same node wins
    // although its priority ties, whereas a tie between different nodes keeps the old one.
    const std::vector<BetterCase> cases = {
        {"invalid new never wins", proxy(), false, peer(7), false, false},
        {"any valid over an invalid old", peer(7), false, proxy(), true, true},
        {"same node (a new link)", peer(7), true, peer(7), true, true},
        {"new is the proxy", n0, true, proxy(), true, false},
        {"old is the proxy", proxy(), true, n0, true, true},
        {"new is N0", peer(7), true, n0, true, false},
        {"old is N0", n0, true, peer(7), true, true},
        {"lower priority value wins", peer(7, 4), true, peer(8, 3), true, true},
        {"higher priority value loses", peer(7, 3), true, peer(8, 4), true, false},
        {"tie keeps the old", peer(7, 3), true, peer(8, 3), true, false},
    };
    for (const auto& tc : cases)
        EXPECT_EQ(SeederRank::better(tc.old, tc.oldValid, tc.neu, tc.newValid, s), tc.want) << tc.name;
}

TEST(SeederRankTest, CandidatesOfTheNodeMap)
{
    struct Case {
        bool proxy, sameNet;
        int32_t level;
        bool want;
    };
    // A proxy counts at level 1 but not at 0 or 2, and being on the same network does not help it.
    // Another node needs the same network and a level of 0 or more; -1 is the level of a node
    // without a map entry.
    const std::vector<Case> cases = {
        {true, false, 1, true}, {true, false, 2, false},  {true, true, 0, false},   {false, true, 0, true},
        {false, true, 3, true}, {false, true, -1, false}, {false, false, 1, false}, // another network, even with a better priority
    };
    for (const auto& c : cases)
        EXPECT_EQ(SeederRank::isCandidate(c.proxy, c.sameNet, c.level), c.want)
            << c.proxy << " " << c.sameNet << " " << c.level;
}

TEST(SeederRankTest, SubscribeDelays)
{
    struct Case {
        bool preferred, proxy;
        uint32_t age;
        bool connected;
        uint32_t want;
    };
    // The wait for a young stream is 1500 less its age: 1500 - 300 = 1200 and 1500 - 1399 = 101.
    // At age 1400 it would be 100, and the ordinary 200 applies instead.
    const std::vector<Case> cases = {
        {false, true, 300, true, 1200},  // a young stream waits for a participant before the proxy
        {false, true, 300, false, 1200}, //
        {false, true, 1399, true, 101},  // the wait is always over 100 ms
        {false, true, 1400, true, 200},  // old enough
        {true, true, 300, true, 200},    // the preferred seed node does not wait
        {true, true, 300, false, 0},     // nor when it has no connected seeder
        {false, false, 300, false, 0},   // a participant: at once without a seeder
        {false, false, 300, true, 200},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SeederRank::subscribeDelay(c.preferred, c.proxy, c.age, c.connected), c.want)
            << c.preferred << " " << c.proxy << " " << c.age << " " << c.connected;
}

TEST(SeederRankTest, DeclineDurations)
{
    const std::vector<std::pair<uint32_t, uint32_t>> cases = {{1, 5}, {2, 120}, {3, 5}, {0, 30}, {9, 30}};
    // Reasons without a duration of their own, such as 0 and 9, give 30 seconds.
    for (auto [reason, secs] : cases) EXPECT_EQ(SeederRank::declineSeconds(reason), secs) << reason;
}

TEST(SeederStandingTest, BadStatisticsAndTheirRecovery)
{
    DP::Net::SeederStanding st;
    st.goodTicks = 3;
    // The balance starts at 1000: 1000 - 1200 = -200, and since that is below zero another 1000 is
    // taken off, giving -1200. True tells the caller that a recovery timer is needed. The call
    // also counts as a bad tick, which makes it 3 good of 4.
    EXPECT_TRUE(st.onBad(1200));
    EXPECT_EQ(st.reached, -200) << "the logged value, before the extra 1000";
    EXPECT_EQ(st.balance, -1200);
    // 3 good of 4 ticks: 75 % capped at 50 adds 500 per expiry.
    EXPECT_TRUE(st.onRecoverTimer());
    EXPECT_EQ(st.balance, -700);
    EXPECT_TRUE(st.onRecoverTimer());
    EXPECT_EQ(st.balance, -200);
    // The third step goes from -200 to 300. Being above zero ends the recovery, so the timer is
    // not asked for again, the balance restarts at 1000 and the tick counts are cleared.
    EXPECT_FALSE(st.onRecoverTimer());
    EXPECT_EQ(st.reached, 300) << "the logged value, before the restart";
    EXPECT_EQ(st.balance, 1000);
    EXPECT_EQ(st.goodTicks + st.badTicks, 0u);
}

TEST(SeederStandingTest, RecoveryWithoutGoodTicksIsTheSlowest)
{
    DP::Net::SeederStanding st;
    st.balance = 0;
    EXPECT_TRUE(st.onBad(1));
    EXPECT_EQ(st.balance, -1001);
    // With no good tick the share is 0 %, yet the balance still rises by 50, so recovery does come
    // to an end.
    EXPECT_TRUE(st.onRecoverTimer());
    EXPECT_EQ(st.balance, -951);
}

TEST(SeederStandingTest, GoodStatisticsAreCappedAndASmallLossNeedsNoTimer)
{
    DP::Net::SeederStanding st;
    // 1000 + 4500 = 5500 is cut to the cap of 5000. Losing 600 leaves 4400, still above zero, so
    // no timer is asked for and no extra 1000 is taken.
    st.onGood(4500);
    EXPECT_EQ(st.balance, 5000);
    EXPECT_FALSE(st.onBad(600));
    EXPECT_EQ(st.balance, 4400);
    st.balance = -5;
    st.onUnused();
    EXPECT_EQ(st.balance, 1000);
}

TEST(LimitsTest, OnlyARiseAboveZeroIsAnnounced)
{
    std::vector<int32_t> announced;
    // The budget starts at 20 and the callback comes from change(), not from take(). Going from 1
    // to 2 is silent because the value was above zero already; 0 to 1 and -2 to 2 cross over and
    // are announced with the new value.
    DP::Net::Limits limits(20, [&](int32_t b) { announced.push_back(b); });
    limits.take(19);
    limits.change(1); // 1 -> 2
    EXPECT_TRUE(announced.empty());
    limits.take(2);
    limits.change(1); // 0 -> 1
    EXPECT_EQ(announced, std::vector<int32_t>{1});
    limits.take(3);
    limits.change(4); // -2 -> 2
    EXPECT_EQ(announced, (std::vector<int32_t>{1, 2}));
    limits.change(-5);
    EXPECT_EQ(limits.value(), -3);
    EXPECT_EQ(announced.size(), 2u);
}

} // namespace
