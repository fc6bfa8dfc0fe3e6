// Leaving message mode, the edits at the older end and inside the loaded range, and dispose.
#include "HistoryHarness.h"

#include "Tallik/Chat/HistoryCore/ChatMsgHistoryModel.h"

#include <gtest/gtest.h>

#include <memory>

namespace HistoryTest {
namespace {

// Attaches a model to the harness but loads nothing, so a test can first set the saved position or
// take away the viewport's size. Tests that need a short chain build their own harness and model
// instead.
class MessageMode : public ::testing::Test {
protected:
    explicit MessageMode(int messages = 500) : h(messages)
    {
        model =
            std::make_unique<ChatMsgHistoryModel>(h.deps(), ChatMsgHistoryModel::ChatDeps{[] { return 800.0; }, [] {}});
        h.attach(*model);
    }
    // Declared before the model, so the harness, whose dependencies the model was given, is
    // destroyed after it.
    Harness h;
    std::unique_ptr<ChatMsgHistoryModel> model;
};

TEST_F(MessageMode, ExitWaitsForTheViewportsSizeRetryingEvery10Ms)
{
    h.position.dims = false;
    h.chain.position = SavedPosition{h.chain.fromNewest(200), 5, 30, -15};
    model->loadStartHistoryWithUnreadMark();
    // Fifty rounds of 10 ms make 500 ms of the harness's clock, and a layout runs only when one
    // was asked for. The check below wants just 10 logged waits, which leaves room for rounds that
    // pass before the waiting starts.
    for (int i = 0; i < 50; ++i) {
        h.clock.advance(0);
        if (h.updateRequested) h.layoutOnce();
        h.clock.advance(10);
    }
    EXPECT_TRUE(model->messageMode());
    EXPECT_FALSE(model->isRenderCompleted());
    const auto waits =
        std::count(h.debugs.begin(), h.debugs.end(), "Message history dimension not ready for exit from message mode");
    EXPECT_GE(waits, 10);
    h.position.dims = true;
    h.settle();
    EXPECT_FALSE(model->messageMode());
    EXPECT_TRUE(contains(h.debugs, "Message history exit from message mode"));
    // The exact offset of the anchor: the heights below it in the window less its offset.
    double sum = 0;
    EXPECT_EQ(model->firstMsgIdx(), 10); // the record's first index 5 walked up to 10 below the window
    // The sum starts at the window's first item, because the items at 0 to 9 lie outside the
    // window and take no room in the list. An item's layout offset is the scroll position plus its
    // visible offset, so an offset of -15 gives a position of sum + 15.
    for (int i = model->firstMsgIdx(); i < model->firstVisibleIdx(); ++i) sum += model->items()[i]->measuredHeight;
    EXPECT_DOUBLE_EQ(h.position.px, sum + 15);
    EXPECT_EQ(h.misplacedChild(), -1);
}

TEST_F(MessageMode, OlderMessageOtherThanExpectedIsLoggedAndTheExpectedAdded)
{
    // A short window: the chat's whole loaded history fits, nothing waits above it.
    Harness s(50);
    ChatMsgHistoryModel m(s.deps(), ChatMsgHistoryModel::ChatDeps{[] { return 800.0; }, [] {}});
    s.attach(m);
    m.loadStartHistoryWithUnreadMark();
    s.settle();
    const MsgHandle oldest = m.items().back()->handle();
    const MsgHandle added = s.chain.addOldest();
    const MsgHandle other = s.chain.addOldest();
    // The model is told only of the second new message. It appends the one that directly precedes
    // its oldest item, so the list keeps no gap, and the new item gets index 50 after 0 to 49.
    m.tryAddMessageToEnd(other);
    ASSERT_EQ(s.panics.size(), 1u);
    EXPECT_EQ(s.panics[0],
              "Strange last message " + HistoryLog::handleText(other) + " expected " + HistoryLog::handleText(added));
    EXPECT_EQ(m.items().back()->handle(), added);
    EXPECT_EQ(m.lastMsgIdx(), 50);
    EXPECT_EQ(m.items().size(), 51u);
    EXPECT_EQ(m.items()[49]->handle(), oldest);
}

TEST_F(MessageMode, OldestWithoutPreviousIsAPanicAndNothingIsAdded)
{
    Harness s(30);
    ChatMsgHistoryModel m(s.deps(), ChatMsgHistoryModel::ChatDeps{[] { return 800.0; }, [] {}});
    s.attach(m);
    m.loadStartHistoryWithUnreadMark();
    const MsgHandle oldest = m.items().back()->handle();
    // This handle was never put in the chain, and the oldest loaded item has no predecessor there,
    // so there is nothing to append in its place.
    m.tryAddMessageToEnd(handleOf(999));
    ASSERT_EQ(s.panics.size(), 1u);
    EXPECT_EQ(s.panics[0], "Strange last message " + HistoryLog::handleText(handleOf(999)) + ", prev message for " +
                               HistoryLog::handleText(oldest) + " not found");
    EXPECT_EQ(m.items().size(), 30u);
}

TEST_F(MessageMode, InsertedMessageReloadsKeepingTheCount)
{
    model->loadStartHistoryWithUnreadMark();
    h.settle();
    const size_t count = model->items().size();
    const int at = h.chain.place(model->items()[20]->handle());
    // The inserted message becomes the newer neighbour of item 20: it takes index 20 and pushes
    // the old one to 21. As the count stays the same, the oldest loaded item drops out.
    const MsgHandle inserted = h.chain.insertAfter(static_cast<size_t>(at));
    model->tryInsertMessage(inserted);
    EXPECT_TRUE(contains(h.debugs, "Try insert message to history model"));
    EXPECT_EQ(model->items().size(), count);
    EXPECT_EQ(model->items()[20]->handle(), inserted);
    for (size_t i = 0; i + 1 < model->items().size(); ++i)
        ASSERT_EQ(h.chain.prev(model->items()[i]->handle()), model->items()[i + 1]->handle());
    // A message outside the loaded range changes nothing.
    const size_t layouts = static_cast<size_t>(h.updates);
    // Place 2 is close to the oldest end of the 500 messages, far from the loaded part, so not
    // even a layout may be requested.
    model->tryInsertMessage(h.chain.insertAfter(2));
    EXPECT_EQ(static_cast<size_t>(h.updates), layouts);
}

TEST_F(MessageMode, ChangedMessageIsRemadeInPlaceAndRemeasured)
{
    model->loadStartHistoryWithUnreadMark();
    h.settle();
    // A copy of the shared pointer keeps the old item alive, so the new one cannot get the same
    // address and the comparison below is reliable.
    const auto old = model->items()[7];
    model->tryUpdateMessage(old->handle());
    EXPECT_NE(model->items()[7], old);
    EXPECT_EQ(model->items()[7]->handle(), old->handle());
    // The older neighbour points to its newer item by a raw pointer, which has to be moved to the
    // remade item or it would refer to the replaced one.
    EXPECT_EQ(static_cast<FakeItem&>(*model->items()[8]).newer, model->items()[7].get());
    // The remade row may have another height, so both edges are open again until the next layouts
    // measure them.
    EXPECT_FALSE(model->topFixed());
    EXPECT_FALSE(model->bottomFixed());
    h.settle();
    EXPECT_TRUE(model->isRenderCompleted());
    EXPECT_GT(model->items()[7]->measuredHeight, 0);
}

TEST_F(MessageMode, AfterDisposeNothingMovesOrUpdates)
{
    model->loadStartHistoryWithUnreadMark();
    h.settle();
    // A fixup asked for just before dispose must not outlive it: the clock is expected to hold no
    // active timer afterwards.
    model->fixupLayoutWhenScrollFinished();
    model->dispose();
    for (const auto& item : model->items()) EXPECT_GE(static_cast<FakeItem&>(*item).drops, 1);
    EXPECT_EQ(h.clock.active(), 0u);
    const int updates = h.updates;
    // An arbitrary place set by hand, so that any later correction by the disposed model would
    // show.
    h.position.px = 77;
    model->tryAddMessageToStart(h.chain.addNewest());
    model->fixupLayout(true, true);
    EXPECT_EQ(h.updates, updates);
    EXPECT_EQ(h.position.px, 77);
}

TEST_F(MessageMode, LateTimersAfterTheModelIsGoneDoNothing)
{
    model->loadStartHistoryWithUnreadMark();
    h.layoutOnce();
    model->setupUpdate();
    model->fixupLayout();
    // The clock belongs to the harness and outlives the model, so callbacks still queued come due
    // in the advance below. The test passes by getting through them without touching the destroyed
    // model.
    model.reset();
    h.clock.advance(1000);
    SUCCEED();
}

} // namespace
} // namespace HistoryTest
