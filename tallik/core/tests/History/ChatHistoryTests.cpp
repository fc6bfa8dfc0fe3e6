// The chat history over a fake chain: opening, rotations, new messages, jumps, quotes, saving.
#include "HistoryHarness.h"

#include "Tallik/Chat/HistoryCore/ChatMsgHistoryModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace HistoryTest {
namespace {

// Each test drives a real model over the harness and checks it in two coordinate systems: item
// indexes, where 0 is the newest loaded message, and painted pixels, where yOf gives a row's top
// in a viewport 600 px high. Row heights are whole numbers from 30 to 149, so sums of them compare
// exactly.
class ChatHistory : public ::testing::Test {
protected:
    // The unread count must be set before the load, which reads it to choose where the chat opens.
    // Settling then runs layouts and timers until nothing is pending, so tests start from a
    // measured list.
    void open(int messages, int unread = 0)
    {
        h = std::make_unique<Harness>(messages);
        h->chain.unread = unread;
        makeModel();
        model->loadStartHistoryWithUnreadMark();
        h->settle();
    }
    void makeModel()
    {
        // The callbacks read the fixture's fields when called, so a test sees its notFound count
        // grow as the model reports missing targets.
        model = std::make_unique<ChatMsgHistoryModel>(h->deps(),
                                                      ChatMsgHistoryModel::ChatDeps{[this] { return contentHeight; },
                                                                                    [this] { ++notFound; }});
        // Without this the layout has no model, the controller has no position, and no first
        // layout is requested.
        h->attach(*model);
    }
    // A linear search through the loaded items; -1 also covers a message that is in the chain but
    // outside the loaded window.
    int indexOf(MsgHandle m) const
    {
        for (size_t i = 0; i < model->items().size(); ++i)
            if (model->items()[i]->handle() == m) return static_cast<int>(i);
        return -1;
    }

    // Declared before the model so that at teardown it is destroyed after it: the model works on
    // the harness's chain, clock and controller.
    std::unique_ptr<Harness> h;
    std::unique_ptr<ChatMsgHistoryModel> model;
    double contentHeight = 800;
    int notFound = 0;
};

TEST_F(ChatHistory, OpensAtTheNewestMessageMeasuredAndOutOfMessageMode)
{
    open(500);
    // The window spans 120 items, indexes 0 to 119, and 10 older ones are loaded beyond it.
    EXPECT_EQ(model->items().size(), 130u);
    EXPECT_EQ(model->firstMsgIdx(), 0);
    EXPECT_EQ(model->lastMsgIdx(), 119);
    EXPECT_TRUE(model->isRenderCompleted());
    EXPECT_EQ(h->position.px, 0);
    EXPECT_TRUE(contains(h->debugs, "Message history exit from message mode"));
    // The newest message's bottom edge sits on the viewport's bottom.
    const double bottom = *h->yOf(h->chain.newestMessage()) + model->items()[0]->measuredHeight;
    EXPECT_EQ(bottom, h->H);
    // The extent is the window's summed heights once measured.
    double sum = 0;
    for (int i = model->firstMsgIdx(); i <= model->lastMsgIdx(); ++i) sum += model->items()[i]->measuredHeight;
    EXPECT_DOUBLE_EQ(model->extent(), sum);
}

TEST_F(ChatHistory, EmptyChatHasNoExtentAndNoReports)
{
    open(0);
    EXPECT_TRUE(model->isEmpty());
    EXPECT_EQ(h->geometry.scrollExtent, 0);
    EXPECT_FALSE(h->geometry.visible);
    EXPECT_EQ(model->lastVisibleIdx(), -1);
    EXPECT_TRUE(model->isScrollOnStart());
}

TEST_F(ChatHistory, RotationsKeepTheAnchoredItemWhereItWasToThePixel)
{
    // The 400 steps ask for 48000 px, some 536 rows at the mean height of 89.5 px, so the window
    // of 120 has to move several times.
    open(3000);
    int rotationsUp = 0;
    for (int step = 0; step < 400; ++step) {
        h->scrollBy(120);
        // Taken after scrollBy has laid out once but before settle, so the two positions compared
        // differ by what the model does on its own, not by the scroll.
        const MsgHandle anchored = h->firstShown();
        const auto before = h->yOf(anchored);
        ASSERT_TRUE(before);
        const MsgHandle newest = model->items()[0]->handle(), oldest = model->items().back()->handle();
        h->settle();
        // A change at either end of the loaded items counts as a rotation. The counts checked
        // after the loops prove that the position checks were made across real rotations.
        if (model->items()[0]->handle() != newest || model->items().back()->handle() != oldest) ++rotationsUp;
        const auto after = h->yOf(anchored);
        ASSERT_TRUE(after) << "step " << step;
        ASSERT_EQ(std::lround(*after), std::lround(*before)) << "step " << step;
        ASSERT_NEAR(*after, *before, 1e-6) << "step " << step;
        ASSERT_EQ(h->misplacedChild(), -1) << "step " << step;
    }
    EXPECT_GT(rotationsUp, 10);
    EXPECT_GT(model->newerNotLoaded(), 100);
    // And back down toward the newest message.
    int rotationsDown = 0;
    // Half as many steps as on the way up, so the view stays short of the newest message and
    // rotations remain possible.
    for (int step = 0; step < 200; ++step) {
        h->scrollBy(-120);
        const MsgHandle anchored = h->firstShown();
        const auto before = h->yOf(anchored);
        const MsgHandle newest = model->items()[0]->handle();
        h->settle();
        if (model->items()[0]->handle() != newest) ++rotationsDown;
        const auto after = h->yOf(anchored);
        ASSERT_TRUE(after && before) << "step " << step;
        ASSERT_NEAR(*after, *before, 1e-6) << "step " << step;
        ASSERT_EQ(h->misplacedChild(), -1) << "step " << step;
    }
    EXPECT_GT(rotationsDown, 5);
}

TEST_F(ChatHistory, NewMessageFollowsTheViewOnlyWithin40PxOfTheBottom)
{
    struct Case {
        double anchorOffset;
        bool followed;
    };
    // The limit is strict: at -40 the view stays where it is, at -39.5 it follows.
    for (const Case c : {Case{-40, false}, Case{-39.5, true}, Case{-41, false}, Case{0, true}}) {
        SCOPED_TRACE(c.anchorOffset);
        open(300);
        // Reports the anchor directly, as a layout would, so the exact boundary is tested without
        // scrolling there.
        model->onDrawFirstMessage(0, c.anchorOffset);
        const MsgHandle m = h->chain.addNewest();
        model->tryAddMessageToStart(m);
        EXPECT_EQ(model->items()[0]->handle(), m);
        if (c.followed) {
            EXPECT_EQ(model->firstMsgIdx(), 0);
            EXPECT_EQ(model->firstVisibleOffset(), 0);
            EXPECT_EQ(h->position.px, 0);
        } else {
            // The new item takes index 0 and pushes the others up by one; window and anchor move
            // with their messages, which leaves the new one below the window.
            EXPECT_EQ(model->firstMsgIdx(), 1);
            EXPECT_EQ(model->firstVisibleIdx(), 1);
        }
        h->settle();
        EXPECT_TRUE(model->isRenderCompleted());
    }
}

TEST_F(ChatHistory, NewMessagesWhileReadingOlderWaitBelowThenAreCounted)
{
    open(1000);
    for (int i = 0; i < 30; ++i) h->scrollBy(120);
    h->settle();
    const int first = model->firstMsgIdx();
    const int notLoaded = model->newerNotLoaded();
    for (int i = 0; i < 15; ++i) {
        model->tryAddMessageToStart(h->chain.addNewest());
        h->settle();
    }
    EXPECT_EQ(model->firstMsgIdx(), 10);
    // New messages first fill the room below the window up to 10 items, and the rest are counted
    // as not loaded. If the window began at index 4, 6 of the 15 would fill it and 9 would be
    // added to the count.
    EXPECT_EQ(model->newerNotLoaded(), notLoaded + (15 - (10 - first)));
}

TEST_F(ChatHistory, NewMessageThatDoesNotFollowTheNewestReloadsWithOnePanic)
{
    open(300);
    const size_t count = model->items().size();
    // Added to the chain without telling the model, so the second message's older neighbour is not
    // the model's newest item.
    h->chain.addNewest();
    const MsgHandle second = h->chain.addNewest();
    model->tryAddMessageToStart(second);
    ASSERT_EQ(h->panics.size(), 1u);
    // rfind with position 0 tests for a prefix; the rest of the text is left unchecked.
    EXPECT_EQ(h->panics[0].rfind("Message " + HistoryLog::handleText(second) + " is not prev fro ", 0), 0u);
    // With 302 messages in the chain, the reload from the newest fills the window to its usual
    // size.
    EXPECT_EQ(model->items().size(), count);
    EXPECT_EQ(model->items()[0]->handle(), second);
}

TEST_F(ChatHistory, UnreadCountDecidesWhereTheChatOpens)
{
    struct Case {
        int unread;
        bool marked;
    };
    // Counts from 1 to 999 open at the mark. The chain of 1500 has a first unread message for 1000
    // too, so its absence there comes from the model's limit.
    for (const Case c : {Case{0, false}, Case{1, true}, Case{999, true}, Case{1000, false}}) {
        SCOPED_TRACE(c.unread);
        // Set up by hand because open() settles, and the checks below need the state between the
        // load and the first layout.
        h = std::make_unique<Harness>(1500);
        h->chain.unread = c.unread;
        makeModel();
        model->loadStartHistoryWithUnreadMark();
        if (!c.marked) {
            EXPECT_EQ(model->unreadMarkMsg(), nullptr);
            EXPECT_EQ(model->firstVisibleIdx(), 0);
            EXPECT_EQ(model->firstVisibleOffset(), 0);
            h->settle();
            EXPECT_EQ(h->position.px, 0);
            continue;
        }
        const MsgHandle target = h->chain.firstUnreadMessage();
        EXPECT_EQ(model->unreadMarkMsg(), target);
        EXPECT_TRUE(model->messageMode());
        // With a content height of 800 this is 600 * 0.85 = 510 px above the viewport's bottom.
        EXPECT_DOUBLE_EQ(model->firstVisibleOffset(), (contentHeight - 200) * 0.85);
        // The anchor is the next older message: its bottom edge is the target's top edge, so
        // placing one places the other.
        EXPECT_EQ(model->firstVisibleIdx(), indexOf(target) + 1);
        EXPECT_TRUE(model->items()[indexOf(target)]->hasFlag(unreadMarker));
        h->settle();
        const double top = *h->yOf(target);
        // The newest message, id 1500, is 90 px high. With its top 510 px up, 420 px below it
        // would be empty.
        if (c.unread == 1) {
            // Too little below the target to fill the space: the newest message is pinned to the bottom.
            EXPECT_EQ(top + model->items()[0]->measuredHeight, h->H);
        } else {
            // The target's top edge lies 0.85 (H - 200) above the viewport's bottom.
            EXPECT_NEAR(h->H - top, (contentHeight - 200) * 0.85, 1e-6);
        }
    }
}

TEST_F(ChatHistory, UnreadBarAtTheOldestLoadedMessageStaysInViewWhileOlderHistoryArrives)
{
    // The chat has loaded its newest 100 messages, all unread, and loads older ones while it opens.
    // The native side reports a loaded message either as the new oldest or as one in the chain.
    for (const bool asOldest : {false, true}) {
        SCOPED_TRACE(asOldest);
        h = std::make_unique<Harness>(400);
        // 300 of the 400 messages are hidden, so the first unread message is also the oldest
        // loaded one and has no older neighbour to serve as anchor when the jump is made.
        h->chain.hidden = 300;
        h->chain.unread = 100;
        makeModel();
        model->loadStartHistoryWithUnreadMark();
        const MsgHandle target = h->chain.firstUnreadMessage();
        ASSERT_EQ(target, h->chain.fromNewest(99));
        // The jump's window holds its target.
        EXPECT_GE(indexOf(target), model->firstMsgIdx());
        EXPECT_LE(indexOf(target), model->lastMsgIdx());
        size_t answered = 0;
        // Answers at most one request per turn, with up to 20 messages, and then runs one layout
        // or one timer step. Older messages thus arrive in the middle of the opening instead of
        // after it.
        const auto answerLoads = [&](int turns) {
            for (int turn = 0; turn < turns; ++turn) {
                if (answered < h->chain.loadRequests.size()) {
                    ++answered;
                    for (int i = 0; i < 20; ++i) {
                        const MsgHandle m = h->chain.revealOlder();
                        if (!m) break;
                        if (asOldest)
                            model->tryAddMessageToEnd(m);
                        else
                            model->tryInsertMessage(m);
                    }
                    // Comes after the batch, as the report that loading is done; it may add a
                    // further request, which a later turn answers.
                    model->loadMoreMessagesIfNeed();
                }
                // One turn of the history: a layout when asked for, else the timers.
                h->clock.advance(0);
                if (h->updateRequested || h->position.moved)
                    h->layoutOnce();
                else
                    h->clock.advance(10);
            }
        };
        answerLoads(6);
        h->settle();
        ASSERT_TRUE(model->isRenderCompleted());
        ASSERT_TRUE(model->items()[indexOf(target)]->hasFlag(unreadMarker));
        // The bar above the first unread message stands where a jump puts its target.
        const double place = h->H - (contentHeight - 200) * 0.85;
        ASSERT_TRUE(h->yOf(target));
        EXPECT_NEAR(*h->yOf(target), place, 1e-6);
        // The rest of the history arrives: the bar does not move.
        answerLoads(30);
        h->settle();
        ASSERT_TRUE(h->yOf(target));
        EXPECT_NEAR(*h->yOf(target), place, 1e-6);
        EXPECT_EQ(h->misplacedChild(), -1);
    }
}

TEST_F(ChatHistory, JumpWalksAtMost60NewerMessages)
{
    struct Case {
        int newer;
        int first;
        int notLoaded;
    };
    // At most 60 newer messages are walked from the target, then up to 10 more are loaded below
    // the window. For 65 newer, 5 lie below the window and none is left out; for 100, the target
    // gets index 70 and 100 - 70 = 30 are not loaded.
    for (const Case c : {Case{0, 0, 0}, Case{59, 0, 0}, Case{65, 5, 0}, Case{100, 10, 30}}) {
        SCOPED_TRACE(c.newer);
        open(1000);
        const MsgHandle target = h->chain.fromNewest(c.newer);
        model->_jumpToMessage(target);
        model->fixupLayout(true, true);
        EXPECT_EQ(model->firstMsgIdx(), c.first);
        EXPECT_EQ(model->newerNotLoaded(), c.notLoaded);
        EXPECT_EQ(indexOf(target), std::min(c.newer, 60) + c.first);
        EXPECT_EQ(model->firstVisibleIdx(), indexOf(target) + 1);
        h->settle();
        EXPECT_TRUE(model->isRenderCompleted());
        if (c.newer == 0)
            EXPECT_EQ(*h->yOf(target) + model->items()[0]->measuredHeight, h->H);
        else
            EXPECT_NEAR(h->H - *h->yOf(target), (contentHeight - 200) * 0.85, 1e-6);
    }
}

TEST_F(ChatHistory, QuoteJumpsFromIndex80AndAnimatesBelow)
{
    for (int index : {79, 80}) {
        SCOPED_TRACE(index);
        open(500);
        // The expected distance is summed from measured heights, so both sides of the window must
        // be measured first.
        ASSERT_TRUE(model->topFixed() && model->bottomFixed());
        h->position.animations.clear();
        const uint64_t fromTs = model->items()[0]->ts();
        const uint64_t ts = model->items()[index]->ts();
        double expected = 26;
        // Starts at index 1: the height of the item the jump comes from is left out of the
        // distance.
        for (int i = 1; i <= index; ++i) expected += model->items()[i]->measuredHeight;
        model->_scrollToMsg(ts, fromTs);
        // Holds for both indexes because the fake position finishes an animation at once; the
        // recorded animations are what tells the two ways apart.
        EXPECT_DOUBLE_EQ(h->position.px, expected);
        if (index < 80) {
            ASSERT_EQ(h->position.animations.size(), 1u);
            EXPECT_EQ(h->position.animations[0].second, 250);
        } else {
            EXPECT_TRUE(h->position.animations.empty());
        }
    }
}

TEST_F(ChatHistory, QuoteOutsideTheWindowReloadsAroundItAndMissingTargetWarns)
{
    open(1000);
    // 700 messages back is far beyond the loaded items, so the model has to reload around the
    // target instead of scrolling to it.
    const MsgHandle far = h->chain.fromNewest(700);
    model->_scrollToMsg(h->chain.ts(far), model->items()[0]->ts());
    EXPECT_TRUE(model->messageMode());
    EXPECT_GE(indexOf(far), 0);
    h->settle();
    EXPECT_TRUE(h->yOf(far));
    // No message has this id, and the callback below asks for ts 0; each adds one to notFound.
    model->_scrollToMsg(tsOf(99999), model->items()[0]->ts());
    const auto callback = model->scrollToMsgCallback();
    callback(0, model->items()[0]->ts());
    EXPECT_EQ(notFound, 2);
    // The items' callback outlives the model harmlessly.
    model.reset();
    // The count staying at 2 shows that the late call reports nothing through the destroyed model.
    callback(0, 1);
    EXPECT_EQ(notFound, 2);
}

TEST_F(ChatHistory, SavedPositionRestoresTheWindowAndTheAnchor)
{
    open(2000);
    // 18000 px of scrolling, about 200 rows, takes the window away from the newest message, so the
    // record has to restore more than an offset.
    for (int i = 0; i < 150; ++i) {
        h->scrollBy(120);
        h->settle();
    }
    const MsgHandle anchored = h->firstShown();
    const double y = *h->yOf(anchored);
    model->saveScrollPosition();
    ASSERT_TRUE(h->chain.position);
    EXPECT_TRUE(contains(h->debugs, "Save chat chat-1 scroll postion "));
    const SavedPosition saved = *h->chain.position;
    model->dispose();

    // The next showing of the chat.
    h->position.px = 0;
    // The layout lets go of the old model before makeModel destroys it. The harness is kept,
    // because its chain holds the saved record that the next model reads.
    h->layout.updateModel(nullptr);
    makeModel();
    model->loadStartHistoryWithUnreadMark();
    EXPECT_TRUE(contains(h->debugs, "Restore chat chat-1 scroll postion"));
    // The saved indexes count from this item, so they mean the same place just when the reloaded
    // window starts with the same message.
    EXPECT_EQ(model->items()[0]->handle(), saved.message);
    EXPECT_EQ(model->firstMsgIdx(), saved.firstIdx);
    EXPECT_EQ(model->firstVisibleIdx(), saved.anchorIdx);
    h->settle();
    ASSERT_TRUE(h->yOf(anchored));
    EXPECT_NEAR(*h->yOf(anchored), y, 1e-6);
}

TEST_F(ChatHistory, ChatLeftAtTheNewestKeepsNoRecord)
{
    open(300);
    // Planted so that its removal can be seen: leaving the chat near the bottom must erase an old
    // record, not merely skip writing one.
    h->chain.position = SavedPosition{h->chain.newestMessage(), 0, 0, 0};
    h->scrollBy(30);
    model->saveScrollPosition();
    EXPECT_FALSE(h->chain.position);
    EXPECT_TRUE(contains(h->debugs, "Reset chat chat-1 scroll postion "));
}

TEST_F(ChatHistory, RewindReloadsFromTheNewestThenAnimatesToZero)
{
    open(2000);
    for (int i = 0; i < 100; ++i) {
        h->scrollBy(120);
        h->settle();
    }
    ASSERT_GT(model->newerNotLoaded(), 0);
    h->position.animations.clear();
    model->rewindToStart();
    // Checked before settling: the window is already reloaded from the newest message when the
    // animation is requested, so offset 0 is the chat's real end.
    EXPECT_EQ(model->newerNotLoaded(), 0);
    EXPECT_EQ(model->items()[0]->handle(), h->chain.newestMessage());
    ASSERT_EQ(h->position.animations.size(), 1u);
    EXPECT_EQ(h->position.animations[0], (std::pair<double, int>{0, 250}));
    h->settle();
    EXPECT_TRUE(model->isScrollOnStart());
    EXPECT_TRUE(model->isRenderCompleted());
}

TEST_F(ChatHistory, LoadsMoreHistoryByTheRules)
{
    struct Case {
        int messages;
        bool loading;
        std::vector<uint32_t> requests;
    };
    for (const Case& c :
         {Case{100, false, {240}}, Case{200, false, {120}}, Case{400, false, {}}, Case{100, true, {}}}) {
        SCOPED_TRACE(c.messages);
        h = std::make_unique<Harness>(c.messages);
        h->chain.loading = c.loading;
        makeModel();
        model->loadStartHistory();
        EXPECT_EQ(h->chain.loadRequests, c.requests);
    }
}

TEST_F(ChatHistory, RewindWaitsForItsAnimationBeforeMeasuringEvenWhenItsFirstFrameIsLate)
{
    // The 110 unread messages open the chat well above its newest one, which leaves newer messages
    // out of the window.
    open(400, 110);
    for (int i = 0; i < 15; ++i) {
        h->scrollBy(120);
        h->settle();
    }
    ASSERT_GT(model->newerNotLoaded(), 0); // the rewind reloads the window
    // The animation's frames are late: a second of timer ticks passes without one.
    h->position.stallAnimations = true;
    model->rewindToStart();
    for (int i = 0; i < 100; ++i) {
        h->clock.advance(10);
        if (h->updateRequested || h->position.moved) h->layoutOnce();
    }
    // The fake's jumpTo ends a running animation, so the flag still being set shows that the model
    // made no jump during that second.
    EXPECT_TRUE(h->position.animating) << "the animation was cut short";
    // A frame near the end is laid out; the last frame comes, and the timer's ticks pass before
    // the list is laid out there.
    h->position.px = 300;
    h->layoutOnce();
    h->position.finishAnimation();
    // Advances the clock without a layout, unlike settle, so timers see offset 0 while the last
    // layout was made at 300.
    h->clock.advance(300);
    h->settle();
    EXPECT_EQ(h->position.px, 0);
    EXPECT_TRUE(model->isScrollOnStart());
    EXPECT_TRUE(model->isRenderCompleted());
    const MsgHandle newest = h->chain.newestMessage();
    ASSERT_TRUE(h->yOf(newest));
    EXPECT_EQ(*h->yOf(newest) + model->items()[0]->measuredHeight, h->H);
}

TEST_F(ChatHistory, RemovingTheNewestKeepsTheCount)
{
    open(300);
    const size_t count = model->items().size();
    const MsgHandle newest = h->chain.newestMessage();
    const uint64_t ts = h->chain.ts(newest);
    // The chain changes first and the model is told afterwards by ts, when the message can no
    // longer be found in the chain.
    h->chain.remove(newest);
    model->tryRemoveMessage(ts);
    // An older message fills the place at the far end, as 299 remain for the window.
    EXPECT_EQ(model->items().size(), count);
    EXPECT_EQ(model->items()[0]->handle(), h->chain.newestMessage());
    h->settle();
    EXPECT_TRUE(model->isRenderCompleted());
}

TEST_F(ChatHistory, JumpRequestThroughTheChatReloadsAroundTheTarget)
{
    open(1000);
    const MsgHandle target = h->chain.fromNewest(400);
    // The -1 values give no saved place to restore, so the message is placed as a jump target, 510
    // px above the bottom.
    h->chain.position = SavedPosition{target, -1, -1, 0};
    model->onMsgJumpRequested();
    EXPECT_TRUE(model->messageMode());
    h->settle();
    EXPECT_NEAR(h->H - *h->yOf(target), (contentHeight - 200) * 0.85, 1e-6);
}

TEST_F(ChatHistory, WidthChangeRemeasuresHalfASecondToASecondAfterTheLastChange)
{
    open(300);
    h->W = 380;
    h->layoutOnce();
    EXPECT_FALSE(model->isRenderCompleted());
    for (int i = 0; i < 4; ++i) {
        // The changes are 400 ms apart, less than the half-second wait, so each one must start the
        // wait again.
        h->clock.advance(400);
        h->W -= 10;
        h->layoutOnce();
    }
    const uint64_t lastChange = h->clock.now();
    // Entering message mode marks the start of the remeasuring. Had an earlier change started it,
    // the loop would not run and the lower bound below would fail. The 2000 ms limit ends the loop
    // if it does not start.
    while (!model->messageMode() && h->clock.now() < lastChange + 2000) {
        h->clock.advance(10);
        if (h->updateRequested) h->layoutOnce();
    }
    EXPECT_GE(h->clock.now(), lastChange + 500);
    EXPECT_LE(h->clock.now(), lastChange + 1000);
    h->settle();
    EXPECT_TRUE(model->isRenderCompleted());
}

TEST_F(ChatHistory, FixUpAfterScrollWaitsForTwoEqualTicks)
{
    open(300);
    // An edit leaves both sides to measure; the fix-up waits for the scroll to settle.
    model->tryUpdateMessage(model->items()[3]->handle());
    model->fixupLayoutWhenScrollFinished();
    for (int i = 0; i < 5; ++i) {
        // The offset differs at each 100 ms tick, going from 5 to 25, so no two ticks agree yet.
        h->position.px += 5;
        h->clock.advance(100);
        EXPECT_FALSE(model->messageMode());
    }
    // This tick reads 25 again, equal to the one before, and the fix-up runs.
    h->clock.advance(100);
    EXPECT_TRUE(model->messageMode());
}

TEST_F(ChatHistory, LongHistoryLoadsAsTheUserScrollsWithoutMovingTheView)
{
    h = std::make_unique<Harness>(5000);
    h->chain.hidden = 5000 - 100; // the chat has loaded its newest 100
    makeModel();
    model->loadStartHistoryWithUnreadMark();
    h->settle();
    // The native side answers each request with older messages, one report each, then "loaded".
    size_t answered = 0;
    const auto answerLoads = [&] {
        while (answered < h->chain.loadRequests.size()) {
            // Copied out before the reports, since the model may append requests to this vector
            // while they are handled.
            const uint32_t count = h->chain.loadRequests[answered++];
            for (uint32_t i = 0; i < count; ++i)
                if (MsgHandle m = h->chain.revealOlder()) model->tryAddMessageToEnd(m);
            model->loadMoreMessagesIfNeed();
        }
    };
    answerLoads();
    h->settle();
    const MsgHandle newest = h->chain.newestMessage();
    int passed = 0;
    while (passed < 300) {
        h->scrollBy(120);
        const MsgHandle anchored = h->firstShown();
        const double y = *h->yOf(anchored);
        // Settled both before and after the answers, so the row has to keep its place through
        // rotation as well as through loading.
        h->settle();
        answerLoads();
        h->settle();
        ASSERT_TRUE(h->yOf(anchored));
        ASSERT_NEAR(*h->yOf(anchored), y, 1e-6);
        // place counts from the oldest message, so this is the number of messages newer than the
        // anchored one: 0 for the newest, at place 4999.
        passed = 5000 - h->chain.place(anchored) - 1;
    }
    // One request of 240 with nothing above the window, then 120 once the window runs ahead.
    EXPECT_EQ(h->chain.loadRequests, (std::vector<uint32_t>{240, 120}));
    EXPECT_GT(model->newerNotLoaded(), 150);
    EXPECT_NE(model->items()[0]->handle(), newest);
}

} // namespace
} // namespace HistoryTest
