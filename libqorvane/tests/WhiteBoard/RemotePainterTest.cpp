#include "WhiteBoard/RemotePainter.h"

#include "WhiteBoard/LocalPainter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using namespace WhiteBoard;

TEST(RemotePainter, SendsItemsOneAtATimeAndWaitsForCommits)
{
    RemotePainter p(7, 5, 100, 60, 0);
    ItemBuffer out(256);
    EXPECT_FALSE(p.undo()); // empty history
    p.beginStroke(10, 10, 0xFF000000u);
    p.extendStroke(30, 10);
    ASSERT_TRUE(p.writeNextItem(out));
    EXPECT_EQ(out.data()[0], 2); // a path record
    EXPECT_EQ(p.sentState(), (State{1, 1}));
    out.clear();
    EXPECT_FALSE(p.writeNextItem(out));
    p.extendStroke(30, 40); // only the new point goes
    ASSERT_TRUE(p.writeNextItem(out));
    EXPECT_EQ(out.data()[2], 1);
    out.clear();
    ASSERT_TRUE(p.undo());
    EXPECT_FALSE(p.undo());
    ASSERT_TRUE(p.writeNextItem(out));
    EXPECT_EQ(out.data()[0], 1); // the undo request
    // A request item does not grow: its record carries count 0 and version 0.
    EXPECT_EQ(std::vector<uint8_t>(out.data() + 2, out.data() + 12),
              (std::vector<uint8_t>{0, 0, 2, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(p.sentState(), (State{2, 0}));
    // A commit with another id stores the state and keeps the request pending.
    p.hostStateCommitted({1, 2});
    EXPECT_EQ(p.pendingRequest(), 1u);
    EXPECT_EQ(p.itemCount(), 2u);
    p.hostStateCommitted({2, 1});
    EXPECT_EQ(p.pendingRequest(), 0u);
    EXPECT_EQ(p.itemCount(), 0u);
}

TEST(RemotePainter, ResumesFromThePresentersStateAfterAReconnect)
{
    RemotePainter p(7, 5, 100, 60, 0);
    ItemBuffer out(256);
    p.beginStroke(10, 10, 0xFF000000u);
    p.beginStroke(20, 20, 0xFF000000u);
    p.beginStroke(30, 30, 0xFF000000u);
    while (p.writeNextItem(out)) out.clear();
    EXPECT_EQ(p.sentState(), (State{3, 0}));
    // The presenter took over only item 1: the overlay keeps 2 and 3, and sending resumes at 2.
    p.hostStateCommitted({1, 0});
    p.setHostReady(false);
    p.setHostReady(true);
    out.clear();
    ASSERT_TRUE(p.writeNextItem(out));
    EXPECT_EQ(out.data()[4], 2);
}

TEST(RemotePainter, AClearWaitsForThePresentersCommitAndBlocksOtherRequests)
{
    RemotePainter p(7, 5, 100, 60, 0);
    ItemBuffer out(256);
    EXPECT_FALSE(p.clearMy()) << "nothing to clear";
    EXPECT_FALSE(p.writeNextItem(out));
    p.beginStroke(10, 10, 0xFF000000u);
    p.extendStroke(60, 10);
    ASSERT_TRUE(p.writeNextItem(out));
    out.clear();
    ASSERT_TRUE(p.clearMy());
    EXPECT_EQ(p.pendingRequest(), 3u);
    EXPECT_FALSE(p.undo()) << "a clear waits";
    EXPECT_FALSE(p.clearMy());
    ASSERT_TRUE(p.writeNextItem(out));
    EXPECT_EQ(out.data()[0], Item::ClearType);
    EXPECT_EQ(p.sentState(), (State{2, 0}));
    p.hostStateCommitted({1, 2}); // another id: still pending
    EXPECT_EQ(p.pendingRequest(), 3u);
    p.hostStateCommitted({2, 1});
    EXPECT_EQ(p.pendingRequest(), 0u);
    EXPECT_FALSE(p.clearMy()) << "the last item is a clear";
    EXPECT_FALSE(p.clearAll());
    const uint8_t record[12] = {2, 0, 1, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    p.onRemoteData(9, record, sizeof record);
    EXPECT_EQ(p.itemCount(), 2u) << "other users' items are not applied here";
}

namespace {

// Hands every record the participant writes to the presenter's painter.
size_t deliver(RemotePainter& from, LocalPainter& to, uint32_t user)
{
    size_t n = 0;
    ItemBuffer out(256);
    while (from.writeNextItem(out)) {
        to.onRemoteData(user, out.data(), out.length());
        out.clear();
        ++n;
    }
    return n;
}

} // namespace

TEST(RemotePainter, TheOwnArrowIsSentAsItMovesAndLeavesTheOverlayOnceTakenOver)
{
    constexpr uint32_t kWhite = 0xFFFFFFFFu;
    RemotePainter p(7, 5, 200, 120, 0);
    LocalPainter host(7, 100, 200, 120, kWhite);
    EXPECT_FALSE(p.dellMyArrow()) << "no arrow yet";
    EXPECT_FALSE(p.dellAllArrows());

    p.moveMyArrow(50, 40);
    EXPECT_EQ(p.picture().at(50, 40), RemotePainter::kArrowColour);
    EXPECT_EQ(deliver(p, host, 5), 1u);
    EXPECT_EQ(host.picture().at(50, 40), RemotePainter::kArrowColour);
    p.moveMyArrow(120, 60);
    EXPECT_EQ(p.itemCount(), 1u) << "the move replaces the placement";
    EXPECT_EQ(p.picture().at(50, 40), 0u);
    EXPECT_EQ(deliver(p, host, 5), 1u);
    EXPECT_EQ(host.picture().at(50, 40), kWhite);
    EXPECT_EQ(host.picture().at(120, 60), RemotePainter::kArrowColour);
    // The presenter's picture shows it now: the overlay drops it.
    p.hostStateCommitted({2, 0});
    EXPECT_EQ(p.picture().at(120, 60), 0u);

    ASSERT_TRUE(p.dellMyArrow());
    EXPECT_FALSE(p.dellMyArrow());
    EXPECT_EQ(deliver(p, host, 5), 1u);
    EXPECT_EQ(host.picture().at(120, 60), kWhite);

    // Undoing the removal brings the arrow back on both sides once the presenter commits.
    ASSERT_TRUE(p.undo());
    EXPECT_EQ(deliver(p, host, 5), 1u);
    EXPECT_EQ(host.picture().at(120, 60), RemotePainter::kArrowColour);
    EXPECT_FALSE(p.hasMyArrow());
    p.hostStateCommitted({4, 1});
    EXPECT_TRUE(p.hasMyArrow());
    EXPECT_EQ(p.picture().at(120, 60), 0u) << "shown by the presenter";
}

TEST(RemotePainter, AClearOfOnlyAnArrowIsSentAndTheStrokesLieBeneathTheArrow)
{
    RemotePainter p(7, 5, 200, 120, 0);
    p.setArrowColour(0xFF00FF00u);
    p.moveMyArrow(50, 40);
    p.beginStroke(20, 40, 0xFF0000FFu);
    p.extendStroke(80, 40); // crosses the arrow
    EXPECT_EQ(p.picture().at(50, 40), 0xFF00FF00u) << "the arrow stays on top";
    ItemBuffer out(256);
    while (p.writeNextItem(out)) out.clear();
    p.hostStateCommitted({2, 1});
    EXPECT_EQ(p.picture().at(50, 40), 0u) << "both are the presenter's now";

    RemotePainter q(7, 5, 200, 120, 0);
    q.moveMyArrow(50, 40);
    ASSERT_TRUE(q.clearMy()) << "the arrow alone is something to clear";
    EXPECT_FALSE(q.hasMyArrow());
    EXPECT_EQ(q.picture().at(50, 40), 0u);
}

TEST(RemotePainter, AStrokeThatGrowsAfterAnArrowPlacementStillSendsItsNewPoints)
{
    constexpr uint32_t kWhite = 0xFFFFFFFFu;
    RemotePainter p(7, 5, 200, 120, 0);
    LocalPainter host(7, 100, 200, 120, kWhite);
    p.beginStroke(30, 10, 0xFF000000u);
    p.extendStroke(60, 10);
    EXPECT_EQ(deliver(p, host, 5), 1u);
    p.moveMyArrow(150, 90);
    p.extendStroke(60, 60);
    // The stroke's new point, then the arrow.
    EXPECT_EQ(deliver(p, host, 5), 2u);
    EXPECT_EQ(host.picture().at(60, 40), 0xFF000000u);
    EXPECT_EQ(host.picture().at(150, 90), RemotePainter::kArrowColour);
    EXPECT_EQ(deliver(p, host, 5), 0u) << "nothing new";
}

TEST(RemotePainter, AClearRequestHidesTheEarlierStrokesFromTheOverlay)
{
    RemotePainter p(7, 5, 200, 120, 0);
    ItemBuffer out(256);
    p.beginStroke(10, 10, 0xFF000000u);
    p.extendStroke(60, 10);
    ASSERT_EQ(p.picture().at(30, 10), 0xFF000000u);
    ASSERT_TRUE(p.writeNextItem(out));
    ASSERT_TRUE(p.clearMy());
    // The presenter has taken over only the stroke's start; the clear still waits.
    p.hostStateCommitted({1, 0});
    EXPECT_EQ(p.pendingRequest(), 3u);
    EXPECT_EQ(p.picture().at(30, 10), 0u) << "the clear hides the stroke";
}
