/*
 * Drives the in-chat search through its state object, against a fake native library and a clock
 * the tests advance by hand. Typed text becomes a query after a pause, the query fills a popup
 * with found messages, and opening one of them shows a result view around it, which may wait for
 * its history first. Tests set the fixture's flags and matches before announcing them with
 * requestStateChanged() or resultStateChanged(), then let the view settle before measuring it.
 * Outcomes are read from counted native calls, the log, openedTs, openCount() and the geometry of
 * the widgets.
 */
#include "SearchFixture.h"

#include "Tallik/Chat/ChatSearchItemRow.h"
#include "Tallik/Chat/History/ChatRenderParagraph.h"
#include "Tallik/Chat/HistoryCore/ChatScrollPosition.h"
#include "Tallik/Chat/Messages/MessageActions.h"
#include "Tallik/Chat/Messages/UIMessage.h"
#include "Tallik/Widgets/Controls/RoundLink.h"
#include "TKD/Zaz/ZazSearchResult.h"

#include <QPointer>
#include <QScrollArea>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace ChatSearchTest {

using Tallik::Chat::ChatSearchItemRow;

// Seeds thirty messages for each test, as many as the longest list a test here asks for with
// listed(30). The base set-up has to run first.
class Search : public SearchFixture {
protected:
    void SetUp() override
    {
        SearchFixture::SetUp();
        seed(30);
    }
};

// Covers both conditions for a query: at least three characters, and five whole ticks without a
// change. Each further key starts the count again.
TEST_F(Search, AQueryGoesOutFiveTicksAfterTheLastChangeOfThreeCharacters)
{
    // Two characters stay below the limit, so even 3000 ms of waiting starts nothing.
    type("po");
    clock().advance(3000);
    EXPECT_FALSE(state->active());
    EXPECT_EQ(searches(), 0u);
    EXPECT_FALSE(state->needShowRequestWidget());

    // type() appends, so the field now holds "pol" and the search becomes active at once, while
    // the query itself still waits.
    type("l");
    EXPECT_TRUE(state->active());
    EXPECT_TRUE(state->needShowRequestWidget());
    // Four ticks are one short of the pause; the single tick after them sends the query. Checking
    // both sides pins the delay to exactly five.
    clock().advance(4 * ChatSearchState::kTickMs);
    EXPECT_EQ(searches(), 0u);
    clock().advance(ChatSearchState::kTickMs);
    ASSERT_EQ(searches(), 1u);
    EXPECT_EQ(lastSearch(), "\"pol\"");
    EXPECT_NE(state->request(), nullptr);

    // Typing on every 200 ms keeps postponing; the query carries the text at the pause.
    for (const char* c : {"l", " ", "2"}) {
        type(c);
        clock().advance(200);
    }
    // Still the query for "pol": none of the texts in between went out.
    EXPECT_EQ(searches(), 1u);
    clock().advance(5 * ChatSearchState::kTickMs);
    ASSERT_EQ(searches(), 2u);
    EXPECT_EQ(lastSearch(), "\"poll 2\"");
    // The search words stay out of the log: their length only.
    EXPECT_TRUE(std::ranges::count(logs("debug"), std::string("Start search request for [<6 bytes>]")) == 1);
    // Checks each debug line, so the text can't leak through another message than the one counted
    // above.
    for (const std::string& t : logs("debug")) EXPECT_EQ(t.find("poll 2"), std::string::npos) << t;
}

// Erasing one character must tear down everything the search built: the view, the native result,
// the request, the popup and the timer.
TEST_F(Search, FallingBelowThreeCharactersEndsTheSearchAtOnce)
{
    listed(3);
    state->_openResult(natives[0]->info.ts);
    ASSERT_NE(state->result(), nullptr);
    // A QPointer turns null when its widget is destroyed, so the test can watch the view go
    // without touching freed memory.
    QPointer<SearchResultWidget> view = result();
    ASSERT_NE(view, nullptr);
    // Two uses are counted here, yet the native release must come once, when the last of them is
    // given back.
    EXPECT_EQ(state->result()->useCount(), 2);
    erase(1);
    // Both uses of the result are given back: the native result is released once.
    EXPECT_EQ(TKDFake::Core::instance().count("tkd_zaz_sr_release"), 1u);
    // No event loop runs here, so deferred deletions have to be delivered by hand before the view
    // is really gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(view.isNull());
    EXPECT_FALSE(state->active());
    EXPECT_EQ(state->request(), nullptr);
    EXPECT_EQ(state->result(), nullptr);
    EXPECT_EQ(TKDFake::Core::instance().count("tkd_zaz_msr_destroy"), 1u);
    EXPECT_FALSE(state->needShowRequestWidget());
    EXPECT_EQ(state->listScrollOffset, 0);
    // The timer stopped: no query goes out any more.
    clock().advance(5000);
    // The one search counted is the one listed() made.
    EXPECT_EQ(searches(), 1u);
}

TEST_F(Search, ThePopupWaitsThenListsTheFoundMessagesAndPagesIn)
{
    type("pol");
    ChatSearchRequestWidget* p = popup();
    EXPECT_EQ(p->shows(), ChatSearchRequestWidget::Shows::wait);
    // Keeps the request loading after the query went out, so the popup has to go on waiting
    // instead of reporting that nothing was found.
    loading = true;
    clock().advance(5 * ChatSearchState::kTickMs);
    EXPECT_EQ(p->shows(), ChatSearchRequestWidget::Shows::wait);
    loading = false;
    canLoadMore = true;
    // The matches and canLoadMore must be in place before the state change is announced, as the
    // popup is checked right after it.
    for (int i = 0; i < 3; ++i) found(i);
    requestStateChanged();
    EXPECT_EQ(p->shows(), ChatSearchRequestWidget::Shows::list);
    ASSERT_EQ(p->rows().size(), 3u);
    EXPECT_TRUE(p->hasMoreRow());
    // The last row asks for the next page.
    EXPECT_GE(TKDFake::Core::instance().count("tkd_zaz_msr_loadMore"), 1u);
    // The fake records arguments as text, hence the comparison with a string.
    EXPECT_EQ(TKDFake::Core::instance().last("tkd_zaz_msr_loadMore")->args[1], "20");
    // Rows are search-response items.
    for (ChatSearchItemRow* row : p->rows()) EXPECT_TRUE(row->item().hasFlag(Tallik::Chat::History::searchResponse));
    EXPECT_GE(p->height(), ChatSearchRequestWidget::kMinHeight + ChatSearchRequestWidget::kBorderHeight);
    // The cap is the larger of 200 and H / 2.2 cut to a whole number: an H of 600 gives 272, while
    // an H of 400 gives 181 and so 200.
    EXPECT_LE(p->boxHeight(), std::max(200, int(H / 2.2)));
    grab(*host, "chat_search_popup");
}

// No match is added before the state change, so the finished request is empty and the box shrinks
// to its minimum height.
TEST_F(Search, AQueryWithoutMatchesSaysNothingFound)
{
    type("zzz");
    ChatSearchRequestWidget* p = popup();
    clock().advance(5 * ChatSearchState::kTickMs);
    requestStateChanged();
    EXPECT_EQ(p->shows(), ChatSearchRequestWidget::Shows::nothing);
    EXPECT_EQ(p->boxHeight(), ChatSearchRequestWidget::kMinHeight);
    grab(*host, "chat_search_nothing_found");
}

TEST_F(Search, ClickingAFoundMessageOpensTheHistoryAroundItCentred)
{
    listed(3);
    ChatSearchRequestWidget* p = popup();
    ASSERT_EQ(p->rows().size(), 3u);
    // Has to be set before the click, or the view would open straight on the history and there
    // would be no waiting form to measure.
    ready = false;
    ChatSearchItemRow* row = p->rows()[1];
    QTest::mouseClick(row, Qt::LeftButton, Qt::NoModifier, QPoint(40, 10));
    ASSERT_NE(state->result(), nullptr);
    EXPECT_EQ(openedTs, natives[1]->info.ts);
    EXPECT_EQ(state->openCount(), 1);
    EXPECT_GE(redraws, 1);

    SearchResultWidget* r = result();
    ASSERT_NE(r, nullptr);
    ASSERT_TRUE(r->isWaiting());
    ASSERT_NE(r->waitMessage(), nullptr);
    EXPECT_TRUE(r->waitMessage()->item().hasFlag(Tallik::Chat::History::foundMessage));
    // Position and height are copied now, because the waiting message gives way to the history
    // once the result is ready.
    const int waitTop = r->waitMessage()->y();
    const int waitHeight = r->waitMessage()->height();
    // The free space is split evenly above and below: in a view 600 high, a message of 80 starts
    // at 260. One pixel is allowed for rounding.
    EXPECT_NEAR(waitTop, (r->height() - waitHeight) / 2, 1);
    grab(*r, "chat_search_result_waiting");

    ready = true;
    resultStateChanged();
    settle(r);
    EXPECT_FALSE(r->isWaiting());
    const auto* fr = foundRow(r);
    ASSERT_NE(fr, nullptr);
    EXPECT_EQ(fr->item->handle(), natives[1]->handle());
    // Where the wait view showed it.
    EXPECT_NEAR(fr->y, waitTop, 1.5);
    grab(*r, "chat_search_result");
}

// The height of the message the wait view showed stays with the model: the history opens with the
// message where the wait view had it, and each later placement (the move-to-found button, the same
// message opened again) puts its bottom (H - 160 - that height) / 2 above the view's bottom.
TEST_F(Search, AfterTheWaitViewLaterPlacementsKeepTheFoundMessagesHeight)
{
    // One way of returning to the found message. bringBack runs after the view was scrolled away
    // and has settled.
    struct Case {
        const char* name;
        std::function<void(SearchResultWidget&)> bringBack;
    };
    const std::vector<Case> cases{
        {"the move-to-found button",
         [this](SearchResultWidget& r) {
             ASSERT_EQ(r.buttonSize(), SearchResultWidget::kButtonSize);
             // The button grows over kButtonMs; going 20 ms past the end lets the click land on a
             // button of full size.
             driver->advanceBy(SearchResultWidget::kButtonMs + 20);
             QTest::mouseClick(r.button(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
         }},
        {"the same message opened again",
         [this](SearchResultWidget& r) {
             state->_openResult(natives[20]->info.ts);
             // The view must be the same object, since the loop goes on using its pointer after
             // bringBack.
             ASSERT_EQ(result(), &r);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        listed(30);
        // The previous case left this true, so it is reset to get a waiting view again.
        ready = false;
        state->_openResult(natives[20]->info.ts);
        SearchResultWidget* r = result();
        ASSERT_NE(r, nullptr);
        ASSERT_TRUE(r->isWaiting());
        // Measured while the view still waits; both the opening position and the later placement
        // are checked against it.
        const double waitHeight = r->waitMessage()->rowHeight(r->width());
        const int waitBottom = r->waitMessage()->y() + r->waitMessage()->height();
        ASSERT_GT(waitHeight, 0);
        ready = true;
        resultStateChanged();
        settle(r);
        ASSERT_FALSE(r->isWaiting());
        EXPECT_DOUBLE_EQ(r->model()->headerHeight, waitHeight);
        const auto* opened = foundRow(r);
        ASSERT_NE(opened, nullptr);
        EXPECT_NEAR(opened->y + opened->height, waitBottom, 1.5) << "opened where the wait view had it";

        // 400 pixels is beyond the 300 at which the move-to-found button appears, which the first
        // case needs for its click.
        r->view()->position()->jumpTo(*r->model()->foundOffset() + 400);
        settle(r);
        c.bringBack(*r);
        settle(r);
        const auto* fr = foundRow(r);
        ASSERT_NE(fr, nullptr);
        const double viewportHeight = r->view()->viewport()->height();
        // With a viewport of 600 and a wait height of 80, the gap below the message is (600 - 160
        // - 80) / 2 = 180. The wait view itself left (600 - 80) / 2 = 260, so the two placements
        // differ by 80 pixels.
        EXPECT_NEAR(viewportHeight - (fr->y + fr->height), (viewportHeight - 160 - waitHeight) / 2, 1.5);
        // buttonSize() is the size aimed for and drops at once; shownButtonSize() follows with the
        // animation, so it is checked after the driver has advanced.
        EXPECT_EQ(r->buttonSize(), 0);
        driver->advanceBy(SearchResultWidget::kButtonMs + 20);
        EXPECT_EQ(r->shownButtonSize(), 0);
        grab(*r, "chat_search_result_back_to_found");
        // The next case searches afresh.
        erase(3);
        // Destroys this case's view now, so that it does not live on into the next one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The result is ready from the start, so no wait view appears and no message height enters the
// placement.
TEST_F(Search, AReadyResultOpensWithTheFoundMessageInTheMiddle)
{
    listed(20);
    state->_openResult(natives[15]->info.ts);
    SearchResultWidget* r = result();
    ASSERT_NE(r, nullptr);
    settle(r);
    const auto* fr = foundRow(r);
    ASSERT_NE(fr, nullptr);
    // For a viewport of 600 the expected gap below the message is (600 - 160) / 2 = 220.
    const double viewportHeight = r->view()->viewport()->height();
    // The found message's bottom stands (content height - 160) / 2 above the list's bottom.
    EXPECT_NEAR(viewportHeight - (fr->y + fr->height), (viewportHeight - 160) / 2, 1.5);
}

TEST_F(Search, TheMoveToFoundButtonShowsPast300PixelsAndBringsTheMessageBack)
{
    listed(30);
    state->_openResult(natives[20]->info.ts);
    SearchResultWidget* r = result();
    settle(r);
    ASSERT_FALSE(r->model()->messageMode());
    // Kept for the failure message below, to tell where the view first stood.
    const double at = r->view()->position()->pixels();
    ASSERT_TRUE(r->model()->foundOffset().has_value());
    const double found = *r->model()->foundOffset();
    // The limit is exclusive: exactly 300 pixels away keeps the button hidden, 301 shows it.
    r->view()->position()->jumpTo(found + 300);
    settle(r);
    EXPECT_EQ(r->buttonSize(), 0) << "at " << at;
    r->view()->position()->jumpTo(found + 301);
    settle(r);
    EXPECT_EQ(r->buttonSize(), SearchResultWidget::kButtonSize);
    driver->advanceBy(SearchResultWidget::kButtonMs + 20);
    EXPECT_EQ(r->shownButtonSize(), SearchResultWidget::kButtonSize);
    grab(*r, "chat_search_result_away");
    QTest::mouseClick(r->button(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    // The target size falls to zero on the click itself, before the view has settled back at the
    // message.
    EXPECT_EQ(r->buttonSize(), 0);
    settle(r);
    ASSERT_NE(foundRow(r), nullptr);
}

TEST_F(Search, PreviousAndNextStepThroughTheFoundMessages)
{
    canLoadMore = true;
    listed(3);
    state->_openResult(natives[1]->info.ts);
    // While the field has the focus the popup shows and the buttons do not.
    state->requestFocus();
    EXPECT_TRUE(state->inputHasFocus());
    EXPECT_TRUE(state->needShowRequestWidget());
    EXPECT_TRUE(state->upDownButtons()->findChildren<QWidget*>("searchNext").isEmpty());
    // Counted before the focus leaves the field, because showing the buttons is what triggers the
    // extra load.
    const size_t loads = TKDFake::Core::instance().count("tkd_zaz_msr_loadMore");
    other->setFocus(Qt::MouseFocusReason);
    EXPECT_FALSE(state->needShowRequestWidget());
    auto next = state->upDownButtons()->findChildren<QWidget*>("searchNext");
    auto previous = state->upDownButtons()->findChildren<QWidget*>("searchPrevious");
    ASSERT_EQ(next.size(), 1);
    ASSERT_EQ(previous.size(), 1);
    // Three held, fewer than position + 10: the button asks for more.
    EXPECT_GT(TKDFake::Core::instance().count("tkd_zaz_msr_loadMore"), loads);
    // Goes from index 1 to index 2, the last of the three, as the second opening.
    QTest::mouseClick(next.front(), Qt::LeftButton);
    EXPECT_EQ(openedTs, natives[2]->info.ts);
    EXPECT_EQ(state->openCount(), 2);
    // At the last found message next is off; a click does nothing.
    QApplication::processEvents();
    next = state->upDownButtons()->findChildren<QWidget*>("searchNext");
    ASSERT_FALSE(next.isEmpty());
    QTest::mouseClick(next.back(), Qt::LeftButton);
    // The count would reveal the last message being opened again, which openedTs could not show.
    EXPECT_EQ(state->openCount(), 2);
    previous = state->upDownButtons()->findChildren<QWidget*>("searchPrevious");
    QTest::mouseClick(previous.back(), Qt::LeftButton);
    EXPECT_EQ(openedTs, natives[1]->info.ts);
    EXPECT_EQ(state->openCount(), 3);
}

// Opening the result already shown must not build a new view or model; it scrolls the existing one
// back.
TEST_F(Search, OpeningTheSameResultAgainKeepsTheViewAndJumpsBack)
{
    listed(30);
    state->_openResult(natives[20]->info.ts);
    SearchResultWidget* r = result();
    settle(r);
    auto* model = r->model();
    r->view()->position()->jumpTo(*model->foundOffset() + 800);
    settle(r);
    EXPECT_EQ(r->buttonSize(), SearchResultWidget::kButtonSize);
    state->_openResult(natives[20]->info.ts);
    EXPECT_EQ(result(), r);
    EXPECT_EQ(r->model(), model);
    EXPECT_EQ(r->buttonSize(), 0);
    settle(r);
    EXPECT_NE(foundRow(r), nullptr);
}

TEST_F(Search, FoundMessagesInThePopupActOnNothingButOpening)
{
    int opened = 0, contacts = 0;
    auto& actions = ctx().single<Tallik::Chat::Messages::MessageActions>();
    // Counters stand in for the real actions, so a click that reached a link or the contact would
    // be noticed.
    actions.openUrl = [&](const QString&) { ++opened; };
    actions.showContactPage = [&](const auto&) { ++contacts; };
    listed(1);
    ChatSearchRequestWidget* p = popup();
    ASSERT_EQ(p->rows().size(), 1u);
    ChatSearchItemRow* row = p->rows()[0];
    Tallik::Chat::History::ChatRenderParagraph* name = nullptr;
    ASSERT_NE(ChatItems::spanNamed(row->item().getWidget4Render(), "Peer Name", &name), nullptr);
    // Hovering reaches no element; a click on the sender's name opens the result, not the contact.
    const QPoint onName = row->mapFromGlobal(name->localToGlobal({4, 4})->toPoint());
    QTest::mouseMove(row, onName);
    EXPECT_EQ(row->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseClick(row, Qt::LeftButton, Qt::NoModifier, onName);
    EXPECT_EQ(contacts, 0);
    EXPECT_EQ(opened, 0);
    EXPECT_NE(state->result(), nullptr);
}

// Asking for the result view with nothing opened still yields a widget, so callers get no null
// pointer, but it is not a result view and one panic line is logged.
TEST_F(Search, ResultWidgetWithoutAResultLogsAndShowsAnEmptyBox)
{
    QWidget* w = state->resultWidget(body);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(dynamic_cast<SearchResultWidget*>(w), nullptr);
    EXPECT_EQ(logs("panic"), std::vector<std::string>{"Search result is not exists for result widget"});
}

// Starting on another chat while a result is open must clear text, request and result, and destroy
// the native search exactly once.
TEST_F(Search, SwitchingChatsEndsTheSearchAndEmptiesTheText)
{
    listed(2);
    state->_openResult(natives[0]->info.ts);
    state->initForChat(makeChat(), [this] { ++redraws; });
    EXPECT_EQ(state->input()->field()->text(), "");
    EXPECT_FALSE(state->active());
    EXPECT_EQ(state->request(), nullptr);
    EXPECT_EQ(state->result(), nullptr);
    EXPECT_EQ(TKDFake::Core::instance().count("tkd_zaz_msr_destroy"), 1u);
}

TEST_F(Search, ARedrawOfTheScreenKeepsTheButtonsSoAHeldPressStillSteps)
{
    listed(3);
    state->_openResult(natives[1]->info.ts);
    // The field has to lose the focus first, as the buttons are absent while it holds it.
    other->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    QWidget* next = state->upDownButtons()->findChild<QWidget*>("searchNext");
    QWidget* previous = state->upDownButtons()->findChild<QWidget*>("searchPrevious");
    ASSERT_NE(next, nullptr);
    ASSERT_NE(previous, nullptr);
    const QPointer<QWidget> keptNext(next);
    // A typing notice or a new message redraws the chat screen, which builds the search row again,
    // between the press on next and its release.
    QTest::mousePress(next, Qt::LeftButton);
    // Runs between press and release. A button replaced here would never have seen the press, so
    // its release would not count as a click.
    state->buildInput(host.get());
    QApplication::processEvents();
    ASSERT_FALSE(keptNext.isNull());
    // Exactly one button, so the rebuilt row took over the old one rather than adding a second.
    EXPECT_EQ(state->upDownButtons()->findChildren<QWidget*>("searchNext").size(), 1);
    EXPECT_EQ(state->upDownButtons()->findChild<QWidget*>("searchPrevious"), previous);
    QTest::mouseRelease(next, Qt::LeftButton);
    EXPECT_EQ(openedTs, natives[2]->info.ts);
    EXPECT_EQ(state->openCount(), 2);
    QApplication::processEvents();
    // The same two buttons now stand for the new position: next is off at the last message.
    EXPECT_EQ(state->upDownButtons()->findChild<QWidget*>("searchNext"), next);
    // Index 2 is the last of three, so this click must leave the count at 2, while the previous
    // button still leads back to index 1.
    QTest::mouseClick(next, Qt::LeftButton);
    EXPECT_EQ(state->openCount(), 2);
    QTest::mouseClick(previous, Qt::LeftButton);
    EXPECT_EQ(openedTs, natives[1]->info.ts);
}

} // namespace ChatSearchTest
