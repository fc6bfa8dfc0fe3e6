/*
 * Drives the sidebar layout through a fake relay and compares what it publishes. A test puts
 * sessions, syncs them, then changes the primary presenter, the view layout or the time, and reads
 * the tiles of the last chain. Tile 0 holds 0 while it follows the primary presenter, whose id
 * travels apart in the chain's primaryId; the side tiles hold session ids, with 0 for an empty
 * one. The stack lists the sessions that may take a side tile, shown or not, so a full sidebar
 * still keeps its waiting sessions there.
 */
#include "ViE/SidebarLayout.h"

#include "FakeRelay.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

using namespace qv::ViE;
using namespace ViELayoutTest;

namespace {

struct Sidebar : ::testing::Test {
    TestSupport::LogCapture log;
    FakeRelay relay;

    void start(uint32_t own)
    {
        relay.setSessionId(own);
        relay.setViewLayout(0, 0, 6, false, false);
    }
    // Sessions join one at a time, in the order given.
    void join(std::initializer_list<Info> list)
    {
        // The sync after each put fixes the join order; several sessions put before one sync would
        // reach the layout together.
        for (const auto& s : list) {
            relay.put(s);
            relay.syncSessions(0);
        }
    }
    // Own id 100 (not a participant); 1 is the primary presenter, 2 … 6 fill the side tiles.
    void fullView()
    {
        start(100);
        join({session(1), session(2), session(3), session(4), session(5), session(6)});
        ASSERT_EQ(relay.items(), (std::vector<uint32_t>{0, 2, 3, 4, 5, 6}));
        ASSERT_EQ(relay.chains.back().primaryId, 1u);
    }
    // The cast is unchecked: it holds while the relay's current layout is a SidebarLayout, so
    // start() has to run first.
    SidebarLayout& layout() { return static_cast<SidebarLayout&>(relay.layout()); }
};

} // namespace

TEST_F(Sidebar, TheOwnSessionAsFirstPrimaryHandsOverToAnotherCandidate)
{
    start(1);
    relay.put({session(1), session(2), session(3)});
    relay.syncSessions(0); // 1, the own session, joins first and is named primary
    EXPECT_EQ(layout().primaryId(), 2u);
    EXPECT_EQ(relay.chains.back().primaryId, 2u);
    // The own session takes the side tile that 2 would have had, so the tiles read 1, 3 instead of
    // 2, 3.
    EXPECT_EQ(relay.items(), (std::vector<uint32_t>{0, 1, 3, 0, 0, 0}));
}

TEST_F(Sidebar, TheOwnSessionAloneStaysPrimaryAndAnotherWithoutVideoStandsIn)
{
    start(1);
    join({session(1)});
    EXPECT_EQ(layout().primaryId(), 1u);
    join({session(2)});
    EXPECT_EQ(relay.chains.back().primaryId, 1u);
    // Session 2 goes into substituteId and takes no side tile, which is why all six items stay 0.
    EXPECT_EQ(relay.chains.back().substituteId, 2u);
    EXPECT_EQ(relay.items(), std::vector<uint32_t>(6, 0));
}

TEST_F(Sidebar, AJoinerFindsNoTileWhenTheSideTilesAreFull)
{
    fullView();
    join({session(7)});
    EXPECT_EQ(relay.items(), (std::vector<uint32_t>{0, 2, 3, 4, 5, 6}));
    // The joiner is not lost: it waits in the stack until a tile falls free.
    EXPECT_TRUE(relay.stack().contains(7));
}

TEST_F(Sidebar, ALeaversTileIsRefilledFromTheCandidatesVideoFirst)
{
    fullView();
    join({session(7), session(8, true)});
    relay.drop(3);
    relay.syncSessions(0);
    // Session 8 joined after 7 but has video, so it wins the free tile. It lands at index 2, where
    // 3 stood, and no other tile shifts.
    EXPECT_EQ(relay.items(), (std::vector<uint32_t>{0, 2, 8, 4, 5, 6}));
    EXPECT_TRUE(log.has("Removing session(3) from chain items"));
}

TEST_F(Sidebar, ANewPrimaryHandsItsSideTileToThePreviousOne)
{
    fullView();
    relay.setPrimaryPresenter(4);
    EXPECT_EQ(relay.chains.back().primaryId, 4u);
    // Session 4 leaves tile 3 for the main tile and session 1 takes over exactly that tile; the
    // others keep their places.
    EXPECT_EQ(relay.items(), (std::vector<uint32_t>{0, 2, 3, 1, 5, 6}));
    EXPECT_FALSE(relay.stack().contains(4));
    EXPECT_EQ(log.countContaining("Presenters stack after primary presenter change(1 -> 4): "), 1u);
}

TEST_F(Sidebar, DiscardingThePrimaryTileAddsATileUpToTwentyFive)
{
    fullView();
    EXPECT_TRUE(relay.setViewLayout(0, 0, 5, true, false));
    // With the primary tile discarded, a request for 5 yields 6 tiles, while the request for 25
    // below stays at 25 and does not become 26.
    EXPECT_EQ(layout().tiles().size(), 6u);
    EXPECT_TRUE(relay.chains.back().discardPrimary);
    EXPECT_TRUE(relay.stack().contains(1)); // the primary presenter may take a side tile now
    EXPECT_TRUE(relay.setViewLayout(0, 0, 25, true, false));
    EXPECT_EQ(layout().tiles().size(), 25u);
    EXPECT_EQ(relay.items().size(), 25u);
}

TEST_F(Sidebar, TheTickLeavesATopSpeakerAloneWithoutPinDiscardOrOwnSession)
{
    fullView();
    join({session(7, true, 5)});
    // Counting the chains shows that a refused tick publishes nothing at all, not even an
    // unchanged chain.
    const size_t published = relay.chains.size();
    EXPECT_FALSE(relay.tick(3000));
    EXPECT_EQ(layout().tickCountdown(), 2000);
    EXPECT_EQ(relay.chains.size(), published);
    EXPECT_FALSE(relay.tick(1000)); // counting down again
    EXPECT_EQ(layout().tickCountdown(), 1000);
}

TEST_F(Sidebar, TheTickReplacesTheOldestSideTilesOneAfterTheOther)
{
    fullView();
    layout().freezePrimary(); // tile 0 pinned to the primary presenter
    join({session(7, true, 5), session(8, true, 3)});
    EXPECT_TRUE(relay.tick(3000));
    // Session 7 at level 5 beats 8 at level 3 and takes tile 1, the longest unchanged. The next
    // replacement goes to tile 2, because tile 1 is now the newest.
    EXPECT_EQ(relay.items(), (std::vector<uint32_t>{1, 7, 3, 4, 5, 6}));
    EXPECT_EQ(layout().tickCountdown(), 3000);
    relay.put(session(8, true, 9));
    EXPECT_TRUE(relay.tick(3000));
    EXPECT_EQ(relay.items(), (std::vector<uint32_t>{1, 7, 8, 4, 5, 6}));
    // The top speaker is shown already: nothing to do, retry in 2 s.
    EXPECT_FALSE(relay.tick(3000));
    EXPECT_EQ(layout().tickCountdown(), 2000);
}

TEST_F(Sidebar, AQuietSpeakerQualifiesOnlyAfterFiveSecondsWithinOneEvaluation)
{
    fullView();
    layout().freezePrimary();
    int64_t now = 0;
    layout().setClock([&now] { return now; });
    join({session(7, false, 5)});
    EXPECT_FALSE(relay.tick(3000)); // no video: the candidate is reset after every evaluation
    // Moving the clock between two ticks does not help session 7, since its waiting time does not
    // carry over from one evaluation to the next; tile 1 keeps session 2.
    now += 10000000;
    EXPECT_FALSE(relay.tick(3000));
    EXPECT_EQ(relay.items(), (std::vector<uint32_t>{1, 2, 3, 4, 5, 6}));
}

TEST_F(Sidebar, RewindWritesTheNextSessionsFromTheHeadAndAnEmptyStackIsHarmless)
{
    start(100);
    layout().rewind(1, 2); // nothing to rotate
    EXPECT_EQ(relay.items(), std::vector<uint32_t>(6, 0));
    join({session(1), session(2), session(3), session(4), session(5), session(6), session(7)});
    ASSERT_EQ(relay.stackItems(), (std::vector<uint32_t>{2, 3, 4, 5, 6, 7}));
    // The stack 2 3 4 5 6 7 turns to 4 5 6 7 2 3. Its first five are 4 5 6 7 2, so 7 and 2 are
    // written to tiles 1 and 2.
    layout().rewind(1, 2);
    // The stack turned by two; the last two of its first five go to the side tiles from the head.
    EXPECT_TRUE(log.has("Rewind head is set to source#0"));
    EXPECT_EQ(relay.items(), (std::vector<uint32_t>{0, 7, 2, 4, 5, 6}));
    EXPECT_EQ(relay.stackItems(), (std::vector<uint32_t>{4, 5, 6, 7, 2, 3}));
}
