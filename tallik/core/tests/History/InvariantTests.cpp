// Seeded random edits and scrolls keep the window's invariants.
#include "HistoryHarness.h"

#include "Tallik/Chat/HistoryCore/ChatMsgHistoryModel.h"

#include <gtest/gtest.h>

#include <random>

namespace HistoryTest {
namespace {

// An ASSERT that fails here returns only from this helper, so the caller has to test
// HasFatalFailure after each call. The step printed with every check tells how far the seeded run
// had got.
void expectInvariants(const Harness& h, const ChatMsgHistoryModel& model, int step)
{
    const auto& items = model.items();
    const int size = static_cast<int>(items.size());
    ASSERT_GE(model.firstMsgIdx(), 0) << step;
    ASSERT_LE(model.firstMsgIdx(), 10) << step;
    // The window counts both ends and holds at most 120 of the at most 140 loaded items. A full
    // one starting at 10 ends at 129 and leaves 10 spare items on either side.
    ASSERT_LE(model.lastMsgIdx() - model.firstMsgIdx() + 1, 120) << step;
    ASSERT_LE(size, 140) << step;
    // An empty list has no valid index, and the checks below read items[0].
    if (size == 0) return;
    ASSERT_LT(model.lastMsgIdx(), size) << step;
    ASSERT_GE(model.firstVisibleIdx(), 0) << step;
    ASSERT_LT(model.firstVisibleIdx(), size) << step;
    // Index 0 is the newest, so each item's predecessor in the chain must sit at the next index; a
    // missed or doubled edit shows up as a gap.
    for (int i = 0; i + 1 < size; ++i)
        ASSERT_EQ(h.chain.prev(items[i]->handle()), items[i + 1]->handle()) << "gap at " << i << " step " << step;
    if (model.newerNotLoaded() == 0) {
        ASSERT_EQ(items[0]->handle(), h.chain.newestMessage()) << step;
    }
    ASSERT_EQ(h.misplacedChild(), -1) << step;
    for (const auto& ch : h.layout.children()) {
        ASSERT_GE(ch.index, model.firstMsgIdx()) << step;
        ASSERT_LE(ch.index, model.lastMsgIdx()) << step;
    }
}

TEST(HistoryInvariants, TenThousandSeededEditsAndScrollsKeepTheWindow)
{
    Harness h(1500);
    ChatMsgHistoryModel model(h.deps(), ChatMsgHistoryModel::ChatDeps{[] { return 800.0; }, [] {}});
    h.attach(model);
    model.loadStartHistoryWithUnreadMark();
    h.settle();

    // The standard fixes the output of mt19937 for a given seed, and pick takes a plain remainder
    // of it, so the sequence of operations does not depend on the library. pick needs n above
    // zero, hence the guards on empty lists below.
    std::mt19937 rng(20261220);
    const auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    int maxFirst = 0, maxNotLoaded = 0;
    for (int step = 0; step < 10000; ++step) {
        // A branch whose guard fails hands its number on to the later ones: with nothing loaded,
        // 78 skips the removal and the update and becomes an insertion if the chain holds more
        // than two messages.
        const int op = pick(100);
        if (op < 55) {
            // A scroll report; the extent only grows while the end of the window is not reached.
            const double before = model.extent();
            // Mostly upward, so the view lives away from the newest message and the window slides.
            h.scrollBy(pick(5) < 3 ? 40.0 + pick(400) : -(40.0 + pick(400)));
            bool reachedEnd = false;
            for (const auto& ch : h.layout.children()) reachedEnd |= ch.index == model.lastMsgIdx();
            if (!reachedEnd && !model.messageMode()) {
                ASSERT_GE(model.extent(), before) << step;
            }
        } else if (op < 70) {
            model.tryAddMessageToStart(h.chain.addNewest());
        } else if (op < 75) {
            model.tryAddMessageToEnd(h.chain.addOldest());
        } else if (op < 83 && !model.items().empty()) {
            const auto& item = model.items()[pick(static_cast<int>(model.items().size()))];
            const uint64_t ts = item->ts();
            // The chain changes first and the model hears of it afterwards, by the timestamp saved
            // above.
            h.chain.remove(item->handle());
            model.tryRemoveMessage(ts);
        } else if (op < 90 && !model.items().empty()) {
            model.tryUpdateMessage(model.items()[pick(static_cast<int>(model.items().size()))]->handle());
        } else if (op < 95 && h.chain.size() > 2) {
            // The pick runs from 0 to size - 2, so the new message never lands after the last
            // place of the chain.
            model.tryInsertMessage(h.chain.insertAfter(static_cast<size_t>(pick(static_cast<int>(h.chain.size()) -
                                                                                1))));
        } else if (op < 96) {
            model.rewindToStart();
        } else if (op < 97) {
            // A width change: rows get taller as the list narrows and measure again later.
            const double old = h.W;
            while (h.W == old) h.W = 360.0 + 10 * pick(9);
            // A width of 360 gives a scale of about 1.11 and 440 about 0.91.
            h.heightScale = 400.0 / h.W;
            h.layoutOnce();
        } else if (!model.items().empty()) {
            // The target can be any message of the chain, loaded or not.
            model._jumpToMessage(h.chain.fromNewest(pick(static_cast<int>(h.chain.size()))));
            model.fixupLayout(true, true);
        }
        // The invariants are checked on the settled state, not between an edit and the layouts it
        // asks for.
        h.settle();
        maxFirst = std::max(maxFirst, model.firstMsgIdx());
        maxNotLoaded = std::max(maxNotLoaded, model.newerNotLoaded());
        expectInvariants(h, model, step);
        if (::testing::Test::HasFatalFailure()) return;
    }
    // The run reached the edges it is meant to test.
    EXPECT_EQ(maxFirst, 10);
    EXPECT_GT(maxNotLoaded, 100);
}

} // namespace
} // namespace HistoryTest
