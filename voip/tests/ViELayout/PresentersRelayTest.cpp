/*
 * Tests the relay between the session list and the layouts. Sessions are put into a FakeRelay, and
 * setViewLayout or syncSessions then filters them, updates the stack and primary presenter, and
 * publishes a chain. The tests read the chains, the session map, the reported stack sizes and the
 * log. Whether the own id is set, and when, matters to several results.
 */
#include "ViE/PresentersRelay.h"

#include "FakeRelay.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

using namespace qv::ViE;
using namespace ViELayoutTest;

TEST(PresentersRelay, PublishesNothingBeforeTheFirstViewLayout)
{
    TestSupport::LogCapture log;
    FakeRelay relay;
    EXPECT_TRUE(relay.chains.empty());
    EXPECT_EQ(relay.viewLayout(), 0u);
    // viewLayout() already answers 0 before this call, yet choosing layout 0 must still count as a
    // change and publish the first chain.
    EXPECT_TRUE(relay.setViewLayout(0, 0, 6, false, false));
    ASSERT_EQ(relay.chains.size(), 1u);
    EXPECT_EQ(relay.items(), std::vector<uint32_t>(6, 0));
    EXPECT_EQ(relay.chains.back().viewLayout, 0u);
    // Same layout, mask and count, no force: only the layout's configure runs, which has nothing to do.
    EXPECT_FALSE(relay.setViewLayout(0, 0, 6, false, false));
    EXPECT_EQ(relay.chains.size(), 1u);
    EXPECT_STREQ(viewLayoutName(0), "Sidebar");
    EXPECT_STREQ(viewLayoutName(1), "Gallery");
    EXPECT_STREQ(viewLayoutName(7), "UNKNOWN");
}

TEST(PresentersRelay, SessionFilters)
{
    // The index picks the mute state that a mask bit looks at: state 1 is filtered by mask 1, and
    // state 2 by mask 2.
    const auto muted = [](uint32_t id, int which) {
        Info s = session(id);
        s.muteStates[which] = 1;
        return s;
    };
    const auto role = [](uint32_t id, int32_t r) {
        Info s = session(id);
        s.role = r;
        return s;
    };
    Info lobby = session(5);
    lobby.lobby = true;
    Info asd = session(6);
    asd.asd = true;
    Info asdVideo = session(7, true);
    asdVideo.asd = true;
    // The own session is in the lobby, muted and not a moderator, so its place in a row shows
    // which filters spare it.
    Info ownInLobby = role(100, 2);
    ownInLobby.lobby = true;
    ownInLobby.muteStates[1] = 1;
    const std::vector<Info> all = {muted(1, 1), muted(2, 2), role(3, 0), role(4, 1), lobby, asd, asdVideo, ownInLobby};
    // Mask 0 still drops session 5, which is in the lobby, and session 6, which has asd without
    // video; session 7 has asd with video and stays. The bits add up: 3 applies both mute filters,
    // and with 4 only role 0 is left.
    const struct {
        uint32_t mask;
        std::vector<uint32_t> shown;
    } rows[] = {
        {0, {1, 2, 3, 4, 7, 100}},
        {1, {2, 3, 4, 7, 100}}, // the own session is exempt
        {2, {1, 3, 4, 7, 100}},
        {3, {3, 4, 7, 100}},
        {4, {3}}, // moderators only, the own session included
        {5, {3}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.mask);
        TestSupport::LogCapture log;
        FakeRelay relay;
        relay.setSessionId(100);
        relay.setViewLayout(1, r.mask, 25, false, false);
        for (const auto& s : all) relay.put(s);
        relay.syncSessions(0);
        std::vector<uint32_t> shown;
        for (const auto& [id, s] : relay.sessions()) shown.push_back(id);
        // The order is compared too, so the expected ids are listed in the map's ascending order.
        EXPECT_EQ(shown, r.shown);
    }
}

TEST(PresentersRelay, SidebarModeratorsOnlyDropsTheOwnSessionWithoutVideoInATwoPartyView)
{
    TestSupport::LogCapture log;
    FakeRelay relay;
    relay.setSessionId(100);
    Info own = session(100);
    // Both sessions have role 0, so the moderator filter alone would keep both; the own one goes
    // because there are just two parties and it shows no video.
    own.role = 0;
    Info other = session(1);
    other.role = 0;
    relay.put({own, other});
    // The sessions are put in beforehand, so setting the layout has to take them in and filter
    // them without a syncSessions call.
    relay.setViewLayout(0, 4, 6, false, false);
    EXPECT_EQ(relay.findSession(100), nullptr);
    ASSERT_NE(relay.findSession(1), nullptr);
    own.media[4] = true; // with its video active it stays
    relay.put(own);
    relay.syncSessions(0);
    EXPECT_NE(relay.findSession(100), nullptr);
}

TEST(PresentersRelay, TheFirstJoinerBecomesPrimaryOnlyOnceTheOwnIdIsKnown)
{
    TestSupport::LogCapture log;
    FakeRelay relay;
    relay.setViewLayout(0, 0, 6, false, false);
    relay.put(session(1));
    relay.syncSessions(0);
    // setSessionId was not called on this relay, so session 1 joins without being promoted.
    EXPECT_EQ(relay.primaryId(), 0u);

    FakeRelay known;
    known.setSessionId(100);
    known.setViewLayout(0, 0, 6, false, false);
    known.put({session(1), session(2)});
    known.syncSessions(0);
    EXPECT_EQ(known.primaryId(), 1u);
    EXPECT_EQ(known.chains.back().primaryId, 1u);
    // Tile 0 stays 0, as the primary presenter is carried in primaryId; the side tiles start at
    // index 1.
    EXPECT_EQ(known.items(), (std::vector<uint32_t>{0, 2, 0, 0, 0, 0}));
    EXPECT_FALSE(known.stack().contains(1)); // the primary presenter takes no side tile
    // The primary presenter leaves: nobody is primary until the conference names one.
    known.drop(1);
    known.syncSessions(0);
    // Session 2 is still there but is not promoted in its place.
    EXPECT_EQ(known.primaryId(), 0u);
    EXPECT_FALSE(known.sizes.empty());
}

TEST(PresentersRelay, SubConferencesAndReannounce)
{
    TestSupport::LogCapture log;
    FakeRelay relay;
    relay.setSessionId(100);
    relay.setViewLayout(1, 0, 25, false, false);
    // Put in as 100, 1, 2, but joined in id order, as the logged stack [1][2][100] shows.
    relay.put({session(100), session(1), session(2)});
    relay.syncSessions(0);
    Info away = session(2);
    // A session whose sub-conference differs from the own session's is handled as if it had left,
    // although it is still in the relay's source list.
    away.subconference = 9;
    relay.put(away);
    relay.syncSessions(0);
    EXPECT_EQ(relay.findSession(2), nullptr);
    EXPECT_TRUE(log.has("Presenters stack before session(2) left: [1][2][100]"));
    relay.put(session(2));
    relay.syncSessions(0);
    EXPECT_NE(relay.findSession(2), nullptr);
    // The own session moves: the others are of another sub-conference now.
    Info own = session(100);
    own.subconference = 9;
    relay.put(own);
    relay.syncSessions(0);
    EXPECT_TRUE(log.has("SubConferenceID is changed to 9"));
    EXPECT_EQ(relay.sessions().size(), 1u);

    log.clear();
    // Passing an id instead of 0 announces that session's join again although it is already
    // present; nobody is reported as leaving.
    relay.syncSessions(100);
    EXPECT_EQ(log.countContaining("Presenters stack before session(100) joined"), 1u);
    EXPECT_EQ(log.countContaining("left"), 0u);
}

TEST(PresentersRelay, ChangingToTheSidebarPutsThePrimaryAside)
{
    TestSupport::LogCapture log;
    FakeRelay relay;
    relay.setSessionId(100);
    relay.setViewLayout(1, 0, 25, false, false);
    for (uint32_t id = 1; id <= 8; ++id) relay.put(session(id));
    relay.syncSessions(0);
    relay.layout().rewind(1, 5); // the gallery window starts at 6
    EXPECT_EQ(relay.items()[0], 6u);
    relay.setViewLayout(0, 0, 6, false, false);
    EXPECT_TRUE(log.has("Set Sidebar view layout"));
    EXPECT_EQ(relay.chains.back().viewLayout, 0u);
    EXPECT_EQ(relay.chains.back().primaryId, 1u);
    // The gallery offset of 5 is not carried over. Session 1 becomes primary, 2 to 6 fill the five
    // side tiles, and 7 and 8 do not fit.
    EXPECT_EQ(relay.items(), (std::vector<uint32_t>{0, 2, 3, 4, 5, 6}));
}

TEST(PresentersRelay, StackSizeChangesAreReportedOncePerOperation)
{
    TestSupport::LogCapture log;
    FakeRelay relay;
    relay.setSessionId(100);
    relay.setViewLayout(1, 0, 25, false, false);
    EXPECT_TRUE(relay.sizes.empty());
    relay.put({session(1), session(2), session(3)});
    relay.syncSessions(0);
    // Three joins in one sync give a single report of the final size, not 1, 2 and 3.
    EXPECT_EQ(relay.sizes, (std::vector<uint64_t>{3}));
    relay.syncSessions(0); // nothing changed
    EXPECT_EQ(relay.sizes.size(), 1u);
    relay.drop(2);
    relay.syncSessions(0);
    EXPECT_EQ(relay.sizes, (std::vector<uint64_t>{3, 2}));
}
