/*
 * Drives the gallery layout through a FakeRelay and checks what comes out. Sessions are put into
 * the relay, syncSessions passes them on, and each test reads the last published chain, the order
 * of the presenters stack, or the layout's offset. The fixture selects the gallery before each
 * test body, so one chain is already published when the body starts.
 */
#include "ViE/GalleryLayout.h"

#include "FakeRelay.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

using namespace qv::ViE;
using namespace ViELayoutTest;

namespace {

// A relay in the Gallery with sessions 1 … n joined in id order (the stack is then 1 … n).
struct Gallery : ::testing::Test {
    TestSupport::LogCapture log;
    FakeRelay relay;

    void SetUp() override
    {
        // The own id 1000 lies outside the ids that join() hands out, so the own session stays
        // absent until a test puts it in.
        relay.setSessionId(1000);
        relay.setViewLayout(1, 0, 25, false, false);
    }
    void join(uint32_t n)
    {
        for (uint32_t id = 1; id <= n; ++id) relay.put(session(id));
        relay.syncSessions(0);
    }
    // The cast is unchecked, so it holds only while layout 1 is selected, as SetUp leaves it.
    GalleryLayout& layout() { return static_cast<GalleryLayout&>(relay.layout()); }
};

std::vector<uint32_t> cat(std::vector<uint32_t> a, const std::vector<uint32_t>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

} // namespace

TEST_F(Gallery, NoSessionsPublishEmptyTiles)
{
    ASSERT_EQ(relay.chains.size(), 1u);
    EXPECT_EQ(relay.items(), std::vector<uint32_t>(25, 0));
    // The chain holds 25 zero ids rather than no items; the flag stays true because no tile has a
    // session.
    EXPECT_TRUE(relay.chains.back().empty);
    EXPECT_EQ(relay.chains.back().viewLayout, 1u);
    EXPECT_EQ(relay.chains.back().ownSessionId, 1000u);
}

TEST_F(Gallery, FewSessionsFillTheFirstTiles)
{
    join(3);
    EXPECT_EQ(relay.items(), ids(1, 3, 25));
    EXPECT_FALSE(relay.chains.back().empty);
    EXPECT_EQ(relay.chains.back().primaryId, 0u);
}

TEST_F(Gallery, WindowAndPageModes)
{
    join(30);
    layout().rewind(1, 20); // a window from stack entry 20, wrapping
    // From offset 20 the 25 tiles take entries 21 to 30, which is 10 ids, and then wrap for the
    // remaining 15.
    EXPECT_EQ(relay.items(), cat(ids(21, 10), ids(1, 15)));
    layout().rewind(1, 25); // whole pages: the second page, shown full
    // A step of a whole page lands on a page boundary: from 20 it goes to 25, not to (20 + 25) mod
    // 30 = 15. Only 26 to 30 lie beyond that offset, so the view is filled backwards and starts at
    // 6, while offset() still says 25.
    EXPECT_EQ(layout().offset(), 25u);
    EXPECT_EQ(relay.items(), ids(6, 25));
    layout().rewind(1, 25); // past the last page: back to the first
    EXPECT_EQ(relay.items(), ids(1, 25));
    layout().rewind(0, 25); // before the first: the last
    EXPECT_EQ(layout().offset(), 25u);
    layout().rewind(0, 7);
    // A smaller step back is plain subtraction: 25 - 7 = 18.
    EXPECT_EQ(layout().offset(), 18u);
}

TEST_F(Gallery, RewindOnAnEmptyStackDoesNothing)
{
    // Covers both directions and both kinds of step; with no sessions there is nothing to wrap
    // around, so the offset must stay 0.
    layout().rewind(1, 3);
    layout().rewind(0, 3);
    layout().rewind(0, 25);
    EXPECT_EQ(layout().offset(), 0u);
    EXPECT_EQ(relay.items(), std::vector<uint32_t>(25, 0));
}

TEST_F(Gallery, ALeaverOnAFullFirstPageIsReplacedByTheLastSession)
{
    join(30);
    relay.drop(3);
    relay.syncSessions(0);
    std::vector<uint32_t> expect = ids(1, 25);
    // Index 2 was session 3's tile. Filling it from the end of the stack keeps the other 24 tiles
    // where they were.
    expect[2] = 30;
    EXPECT_EQ(relay.items(), expect);
    EXPECT_TRUE(log.has("Replacing session(3) with session(30)"));
}

TEST_F(Gallery, ALeaverOfASinglePageIsRemoved)
{
    join(5);
    relay.drop(2);
    relay.syncSessions(0);
    // Five sessions fit on one page, so there is no later session to bring in; the followers close
    // the gap and zeros pad the end.
    EXPECT_EQ(relay.items(),
              (std::vector<uint32_t>{1, 3, 4, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(Gallery, AVideoSessionJoiningOnALaterPageTakesAnEarlierPlace)
{
    join(30);
    relay.put(session(31, true));
    relay.syncSessions(0);
    // Session 31 would stand at stack index 30, on the second page. Its video makes it trade
    // places with session 1, which goes to the end.
    EXPECT_EQ(relay.items()[0], 31u);
    EXPECT_EQ(relay.stackItems().back(), 1u);
}

TEST_F(Gallery, ConfigureOrdersVideoThenSpeakersOnlyWhenForcedOrFirst)
{
    // Expected order when sorted: 3 and 5 have video and keep their id order, then 4 with 90, 2
    // with 40, and 1 with nothing.
    relay.put({session(1), session(2, false, 0, 40), session(3, true), session(4, false, 0, 90), session(5, true)});
    relay.syncSessions(0);
    EXPECT_EQ(relay.stackItems(), (std::vector<uint32_t>{1, 2, 3, 4, 5})); // one page: no swaps
    relay.setViewLayout(1, 0, 25, false, true);
    EXPECT_EQ(relay.stackItems(), (std::vector<uint32_t>{3, 5, 4, 2, 1}));
    // With 500, session 1 would pass session 4 if the sort ran again, so the unchanged order below
    // shows that it did not.
    relay.put(session(1, false, 0, 500));
    relay.refreshSessionRanks();
    EXPECT_TRUE(relay.setViewLayout(1, 0, 25, false, false)); // same count, no force: no reorder
    EXPECT_EQ(relay.stackItems(), (std::vector<uint32_t>{3, 5, 4, 2, 1}));
}

TEST_F(Gallery, ConfigureWithANewCountResetsTheWindow)
{
    join(30);
    layout().rewind(1, 20);
    relay.setViewLayout(1, 0, 9, false, false);
    EXPECT_EQ(layout().offset(), 0u);
    EXPECT_EQ(layout().step(), 0u);
    EXPECT_EQ(relay.items(), ids(1, 9));
}

TEST_F(Gallery, ShowsSelfBringsTheOwnSessionOntoTheFirstPage)
{
    join(30);
    // The own id follows 1 to 30 on joining, which puts it on the second page; the forced
    // configure then has to move it to the front.
    relay.put(session(1000));
    relay.syncSessions(0);
    relay.self = true;
    relay.setViewLayout(1, 0, 25, false, true);
    EXPECT_EQ(relay.stackItems().front(), 1000u);
}
