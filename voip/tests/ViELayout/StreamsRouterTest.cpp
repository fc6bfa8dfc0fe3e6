/*
 * Feeds sequences of presenters chains to one RouterState and checks which stream slot each
 * session gets. A route ties a session to its slot and outlives reorders, so a session's position
 * in the chain and its slot can differ. The reading methods translate between the two orders, and
 * slotOrderedChain gives the chain's sessions sorted by slot. The first item of the chain is not
 * expected among the routed slots.
 */
#include "ViE/StreamsRouter.h"

#include "Log/Levels.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <map>

using namespace qv::ViE;

namespace {

constexpr uint32_t P = 100, A = 1, B = 2, C = 3, D = 4;

PresentersChain chainOf(std::vector<uint32_t> items)
{
    PresentersChain c;
    for (uint32_t id : items) c.append(id);
    return c;
}

// session → slot of the routes whose session stands in the routed chain.
std::map<uint32_t, uint32_t> slots(const RouterState& s)
{
    // Routes of sessions that have left the chain may still be stored. Without the inChain test C
    // would be listed on slot 3 next to D, which has taken that slot.
    std::map<uint32_t, uint32_t> out;
    for (const auto& [id, r] : s.routes)
        if (s.inChain(id)) out[id] = r.slot;
    return out;
}

} // namespace

TEST(StreamsRouter, SessionsKeepTheirSlotsAcrossReorders)
{
    TestSupport::LogCapture log;
    RouterState s;
    routeStreams(s, chainOf({P, A, B, C}));
    EXPECT_EQ(slots(s), (std::map<uint32_t, uint32_t>{{A, 1}, {B, 2}, {C, 3}}));

    routeStreams(s, chainOf({P, C, A, B}));
    EXPECT_EQ(slots(s), (std::map<uint32_t, uint32_t>{{A, 1}, {B, 2}, {C, 3}}));
    // C moved to position 1 but still receives on slot 3, hence slotAt(1) is 3 below.
    EXPECT_EQ(s.positionOf(C), 1);
    EXPECT_EQ(s.positionOf(A), 2);
    EXPECT_EQ(s.slotAt(1), 3);

    // D takes C's slot; C's route survives this routing, unseen by the readers.
    routeStreams(s, chainOf({P, D, A, B}));
    EXPECT_EQ(slots(s), (std::map<uint32_t, uint32_t>{{A, 1}, {B, 2}, {D, 3}}));
    ASSERT_NE(s.findRoute(C), nullptr);
    EXPECT_EQ(s.slotOrderedChain().items, (std::vector<uint32_t>{P, A, B, D}));

    routeStreams(s, chainOf({P, D, A, B}));
    // The second routing in a row without C removes its remembered route.
    EXPECT_EQ(s.findRoute(C), nullptr);
}

TEST(StreamsRouter, AReturningSessionGetsItsFreeSlotBack)
{
    TestSupport::LogCapture log;
    RouterState s;
    routeStreams(s, chainOf({P, A, B, C}));
    // B drops out and leaves slot 2 free; A and C must not move up to fill it.
    routeStreams(s, chainOf({P, A, 0, C}));
    EXPECT_EQ(slots(s), (std::map<uint32_t, uint32_t>{{A, 1}, {C, 3}}));
    routeStreams(s, chainOf({P, B, A, C}));
    // B returns at position 1, yet gets slot 2 again because nobody took it in between.
    EXPECT_EQ(slots(s), (std::map<uint32_t, uint32_t>{{A, 1}, {B, 2}, {C, 3}}));
    EXPECT_EQ(s.slotOrderedChain().items, (std::vector<uint32_t>{P, A, B, C}));
}

TEST(StreamsRouter, AReturningSessionLosesASlotThatAShownSessionHolds)
{
    TestSupport::LogCapture log;
    RouterState s;
    routeStreams(s, chainOf({P, A, B, C}));
    routeStreams(s, chainOf({P, A, B, D})); // D on slot 3, C remembered on 3
    routeStreams(s, chainOf({P, C, B, D})); // C comes back: D keeps 3, C takes A's slot 1
    EXPECT_EQ(slots(s), (std::map<uint32_t, uint32_t>{{B, 2}, {C, 1}, {D, 3}}));
}

TEST(StreamsRouter, ANewLengthDropsAllRoutesAndZerosTakeNoSlot)
{
    TestSupport::LogCapture log;
    RouterState s;
    routeStreams(s, chainOf({P, A, B, C}));
    routeStreams(s, chainOf({P, 0, C, A, B}));
    // Going from four items to five deals the slots afresh in chain order and skips the zero: C
    // gets 1, A gets 2, B gets 3, although A had 1 before.
    EXPECT_EQ(slots(s), (std::map<uint32_t, uint32_t>{{C, 1}, {A, 2}, {B, 3}}));
    // The empty item moves to the end, so the ordered chain keeps the length of the routed one.
    EXPECT_EQ(s.slotOrderedChain().items, (std::vector<uint32_t>{P, C, A, B, 0}));
    EXPECT_TRUE(s.dirty);
}

TEST(StreamsRouter, StaleRoutesOnAShownSlotAreDropped)
{
    TestSupport::LogCapture log;
    RouterState s;
    routeStreams(s, chainOf({P, A, B}));
    // The stale route is planted by hand so that C and A claim the same slot before the next
    // routing.
    s.routes[C] = RouterState::Route{C, 1, 1}; // remembered on A's slot from long ago
    routeStreams(s, chainOf({P, B, A}));
    EXPECT_EQ(s.findRoute(C), nullptr);
    EXPECT_EQ(slots(s), (std::map<uint32_t, uint32_t>{{A, 1}, {B, 2}}));
    // Dropping the stale route must not make the router believe that it has run out of slots.
    EXPECT_EQ(log.count(Log::FLT, "There's no free slot"), 0u);
}

TEST(StreamsRouter, ActiveSlotMask)
{
    RouterState s;
    routeStreams(s, chainOf({0, A, 0, C}));
    s.slotOrderedChain();
    EXPECT_EQ(s.activeSlotMask(0, 25), 0b1010u);
    // A first argument of 1 adds bit 0 to the mask, and the second argument limits its width:
    // 0b1011 cut to two bits is 0b0011.
    EXPECT_EQ(s.activeSlotMask(1, 25), 0b1011u);
    EXPECT_EQ(s.activeSlotMask(1, 2), 0b0011u);
}

TEST(StreamsRouter, TheSlotOrderedChainCopiesEveryFieldOfTheRoutedChain)
{
    RouterState s;
    // The channel zeroes the own tile of a chain that named only it: the chain stays marked not empty.
    PresentersChain c = chainOf({0, P});
    // Written straight into items, so the empty flag that append() cleared is not set again.
    c.items[1] = 0;
    c.viewLayout = 1;
    c.primaryId = P;
    c.rewinding = true;
    routeStreams(s, c);
    const PresentersChain& ordered = s.slotOrderedChain();
    EXPECT_EQ(ordered.items, (std::vector<uint32_t>{0, 0}));
    EXPECT_FALSE(ordered.empty);
    EXPECT_EQ(ordered.viewLayout, 1u);
    EXPECT_EQ(ordered.primaryId, P);
    EXPECT_TRUE(ordered.rewinding);
}
