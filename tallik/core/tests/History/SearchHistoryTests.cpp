// The history around a found message.
#include "HistoryHarness.h"

#include "Tallik/Chat/HistoryCore/SRMsgHistoryModel.h"

#include <gtest/gtest.h>

#include <memory>

namespace HistoryTest {
namespace {

// The uses are opens less closes: 0 means balanced, and a second close would show as -1.
class FakeResult : public FoundResult {
public:
    MsgHandle foundMessage() const override { return found; }
    void open() override { ++uses; }
    void close() override { --uses; }
    MsgHandle found = nullptr;
    int uses = 0;
};

class SearchHistory : public ::testing::Test {
protected:
    void open(int newer)
    {
        h = std::make_unique<Harness>(1000);
        result.found = h->chain.fromNewest(newer);
        model = std::make_unique<SRMsgHistoryModel>(result, h->deps());
        h->attach(*model);
        model->initialLoad(800);
    }
    std::unique_ptr<Harness> h;
    FakeResult result;
    std::unique_ptr<SRMsgHistoryModel> model;
};

TEST_F(SearchHistory, WindowAroundTheFoundMessage)
{
    struct Case {
        int newer;
        int first;
        int last;
    };
    // Up to 70 newer messages are loaded, so the found one sits at index min(newer, 70). The
    // window of 120 starts 60 below that, but not under 0: index 70 gives 10 to 129, 65 gives 5 to
    // 124, and 3 gives 0 to 119.
    for (const Case c : {Case{80, 10, 129}, Case{70, 10, 129}, Case{65, 5, 124}, Case{60, 0, 119}, Case{3, 0, 119}}) {
        SCOPED_TRACE(c.newer);
        open(c.newer);
        EXPECT_EQ(model->items().size(), 140u);
        EXPECT_EQ(model->firstMsgIdx(), c.first);
        EXPECT_EQ(model->lastMsgIdx(), c.last);
        const int index = std::min(c.newer, 70);
        EXPECT_EQ(model->items()[index]->handle(), result.found);
        EXPECT_TRUE(model->items()[index]->hasFlag(foundMessage));
        EXPECT_EQ(model->firstVisibleIdx(), index);
        // The height is the 800 passed to initialLoad, so the offset is 320.
        EXPECT_DOUBLE_EQ(model->firstVisibleOffset(), (800 - 160) / 2.0);
        h->settle();
        // The found message's bottom edge sits (H - 160) / 2 above the viewport's bottom.
        const double bottom = *h->yOf(result.found) + model->items()[index]->measuredHeight;
        EXPECT_NEAR(h->H - bottom, 320, 1e-6);
        EXPECT_TRUE(model->foundOffset());
    }
}

TEST_F(SearchHistory, ScrollingMoreThan300PxAwayHidesTheFoundMessageForGood)
{
    struct Case {
        double distance;
        bool visible;
    };
    for (const Case c : {Case{300, true}, Case{-300, true}, Case{301, false}, Case{-301, false}}) {
        SCOPED_TRACE(c.distance);
        // Each case needs a fresh model, because once hidden the message stays hidden even when
        // the list returns to it. The limit itself still counts as visible: 300 passes and 301
        // does not.
        open(200);
        EXPECT_TRUE(model->isFoundMessageVisible());
        h->settle();
        // The offset is an optional that is read only after settling, when the layouts have placed
        // the message.
        const double found = *model->foundOffset();
        h->position.px = found + c.distance;
        EXPECT_EQ(model->isFoundMessageVisible(), c.visible);
        h->position.px = found;
        EXPECT_EQ(model->isFoundMessageVisible(), c.visible);
    }
    // The last case has left the message hidden, which is what gives this jump something to undo.
    model->jumpToFoundMessage(800);
    EXPECT_TRUE(model->isFoundMessageVisible());
}

TEST_F(SearchHistory, TakesOneUseOfTheResultAndGivesItBack)
{
    open(100);
    EXPECT_EQ(result.uses, 1);
    model->dispose();
    EXPECT_EQ(result.uses, 0);
    // dispose has already given the use back, so the destructor must not do it again.
    model.reset();
    EXPECT_EQ(result.uses, 0);
}

} // namespace
} // namespace HistoryTest
