#include "Tallik/Chat/History/HistoryView.h"

#include "HistoryFixture.h"

#include "Tallik/Chat/History/ChatScrollbar.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace ChatHistoryTest;

class HistoryViewTest : public HistoryFixture {};

TEST_F(HistoryViewTest, TheNewestMessageSitsOnTheBottomAndOlderOnesStackAbove)
{
    for (int n : {4, 40}) {
        SCOPED_TRACE(n);
        rows.clear();
        open(n);
        ASSERT_FALSE(model->messageMode());
        const auto& laid = view->rows();
        ASSERT_FALSE(laid.empty());
        EXPECT_EQ(laid.front().index, 0);
        EXPECT_EQ(laid.front().y + laid.front().height, 600) << "the newest message's bottom is the viewport's";
        for (size_t i = 1; i < laid.size(); ++i) {
            EXPECT_EQ(laid[i].index, laid[i - 1].index + 1);
            EXPECT_EQ(laid[i].y + laid[i].height, laid[i - 1].y) << "each older message stands on the newer one";
        }
    }
}

TEST_F(HistoryViewTest, WheelStepsMoveEveryRowByTheStepAndRotationsMoveNothing)
{
    open(5000);
    int rotations = 0;
    for (int step = 0; step < 300; ++step) {
        const auto before = rowTops();
        wheel(120);
        view->layoutNow();
        const auto scrolled = rowTops();
        int common = 0;
        for (const auto& [id, y] : scrolled) {
            auto it = before.find(id);
            if (it == before.end()) continue;
            ++common;
            ASSERT_EQ(y - it->second, 120) << "step " << step << " message " << id;
        }
        ASSERT_GT(common, 0);
        // The model's reports rotate the window on the next turn; the rows stay where they are.
        const MsgHandle windowFirst = model->items()[size_t(model->firstMsgIdx())]->handle();
        const int last = model->lastMsgIdx();
        settle();
        if (model->items()[size_t(model->firstMsgIdx())]->handle() != windowFirst || model->lastMsgIdx() != last)
            ++rotations;
        for (const auto& [id, y] : rowTops()) {
            auto it = scrolled.find(id);
            if (it != scrolled.end()) {
                ASSERT_EQ(y, it->second) << "rotation after step " << step << " moved " << id;
            }
        }
    }
    EXPECT_GT(rotations, 5) << "the window slid along the chain";
    EXPECT_GT(model->items().size(), 120u);
    EXPECT_LE(model->items().size(), 140u);
    EXPECT_LE(pixels(), model->extent() - 600) << "inside the range";
}

TEST_F(HistoryViewTest, TheUnreadRowAtTheOldestLoadedMessageStaysInViewWhileOlderHistoryArrives)
{
    // Of 400 messages the newest 100 are loaded, all unread: the chat opens at the oldest loaded one.
    open(400, 400, 600, [](FakeChain& c) {
        c.hidden = 300;
        c.unread = 100;
    });
    const uint64_t id = idOf(chain->firstUnreadMessage());
    ASSERT_TRUE(model->items().back()->hasFlag(unreadMarker));
    // Its top edge, where the bar is, stands where a jump puts any target: 0.85 (H - 200) above
    // the viewport's bottom.
    const auto opened = topOf(id);
    ASSERT_TRUE(opened);
    EXPECT_EQ(*opened, 600 - (600 - 200) * 0.85);
    // Older history arrives as the widget hands it on, each message the new oldest one.
    for (int batch = 0; batch < 15; ++batch) {
        SCOPED_TRACE(batch);
        for (int i = 0; i < 20; ++i)
            if (MsgHandle m = chain->revealOlder()) model->tryAddMessageToEnd(m);
        model->loadMoreMessagesIfNeed();
        settle();
        ASSERT_TRUE(topOf(id));
        EXPECT_EQ(*topOf(id), *opened);
    }
}

TEST_F(HistoryViewTest, WheelingDownStopsAtTheNewestMessage)
{
    open(200);
    wheel(360);
    settle();
    EXPECT_EQ(pixels(), 360);
    wheel(-1200);
    settle();
    EXPECT_EQ(pixels(), 0);
    EXPECT_EQ(view->rows().front().y + view->rows().front().height, 600);
}

TEST_F(HistoryViewTest, ATouchpadFlingCarriesOnSmoothlyAcrossRotationsAndComesToRest)
{
    open(5000);
    // Close below the window's oldest end, so the fling rotates it.
    for (int i = 0; i < 70; ++i) {
        wheel(120);
        settle();
    }
    const double start = pixels();
    touchpad(40, 10); // 400 px in 100 ms
    settle();
    ASSERT_TRUE(view->position()->isAnimating());
    const double released = pixels();
    EXPECT_EQ(released, start + 400);
    // The ticker joins Qt's animation timer on the next frame, which then carries two frames' time.
    driver->frame();
    driver->frame();
    settle();
    // Follow one row that stays in view: its moves per frame only shrink, rotations or not.
    double lastMove = 1e9, travel = 0;
    int frames = 0, rotated = 0;
    int firstIdx = model->firstMsgIdx();
    while (view->position()->isAnimating() && frames < 400) {
        const auto before = rowTops();
        driver->frame();
        settle();
        ++frames;
        if (model->firstMsgIdx() != firstIdx) ++rotated;
        firstIdx = model->firstMsgIdx();
        for (const auto& [id, y] : rowTops()) {
            auto it = before.find(id);
            if (it == before.end()) continue;
            const double move = y - it->second;
            EXPECT_GE(move, 0) << "frame " << frames;
            EXPECT_LE(move, lastMove + 1) << "frame " << frames;
            lastMove = move;
            travel += move;
            break;
        }
    }
    EXPECT_FALSE(view->position()->isAnimating());
    EXPECT_GT(travel, 900) << "the fling carried the list on screen";
    EXPECT_LT(pixels(), released + travel) << "while rotations corrected the offset";
    EXPECT_GT(frames, 20);
    EXPECT_GT(rotated, 0);
}

TEST_F(HistoryViewTest, PointerHoverClickDragAndMenuReachTheElementUnderIt)
{
    open(30);
    const auto& row = view->rows().front();
    auto box = rows[idOf(row.item->handle())];
    const QPoint onButton(30, int(row.y + row.height / 2));
    QTest::mouseMove(view->viewport(), onButton);
    EXPECT_TRUE(box->hovered);
    EXPECT_EQ(view->viewport()->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(view->viewport()->toolTip(), "Row " + QString::number(idOf(row.item->handle())));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, onButton);
    EXPECT_EQ(box->clicks, 1);
    // A press that travels more than 30 px along an axis drags instead of clicking.
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, onButton);
    QMouseEvent move(QEvent::MouseMove, QPointF(onButton + QPoint(18, -31)),
                     view->viewport()->mapToGlobal(QPointF(onButton + QPoint(18, -31))), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(view->viewport(), &move);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, onButton + QPoint(18, -31));
    EXPECT_EQ(box->drags, 1);
    EXPECT_EQ(box->clicks, 1);
    QTest::mousePress(view->viewport(), Qt::RightButton, {}, onButton);
    QTest::mouseRelease(view->viewport(), Qt::RightButton, {}, onButton);
    EXPECT_EQ(box->menus, 1);
    // Off the button: no hit, the pointer leaves the element.
    QTest::mouseMove(view->viewport(), QPoint(300, int(row.y + row.height / 2)));
    EXPECT_FALSE(box->hovered);
    EXPECT_EQ(view->viewport()->cursor().shape(), Qt::ArrowCursor);
}

// A row whose drawing is rebuilt between the press and the release: its button clicks when the
// two drawings share the button's press state, and not otherwise.
TEST_F(HistoryViewTest, APressSurvivesARebuiltRowOnlyThroughItsPressState)
{
    open(30);
    const auto& row = view->rows().front();
    const uint64_t id = idOf(row.item->handle());
    const QPoint onButton(30, int(row.y + row.height / 2));
    for (const bool shared : {true, false}) {
        SCOPED_TRACE(shared);
        auto state = std::make_shared<Tallik::Widgets::PointerState>();
        rows[id] = std::make_shared<BoxRow>(heightOfId(id), Qt::darkCyan, int(id), state);
        view->requestLayout();
        settle();
        const std::shared_ptr<BoxRow> before = rows[id];
        QTest::mousePress(view->viewport(), Qt::LeftButton, {}, onButton);
        EXPECT_EQ(state->buttons, Tallik::Widgets::PointerState::kPrimary);
        rows[id] = std::make_shared<BoxRow>(heightOfId(id), Qt::darkCyan, int(id),
                                            shared ? state : std::make_shared<Tallik::Widgets::PointerState>());
        view->requestLayout();
        settle();
        QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, onButton);
        EXPECT_EQ(before->clicks, 0);
        EXPECT_EQ(rows[id]->clicks, shared ? 1 : 0);
        EXPECT_EQ(state->buttons, 0);
    }
}

// A row that asks for a relayout between the press and the release (a hover that shows its
// buttons, a status change): the same drawing, laid out again, still takes the click.
TEST_F(HistoryViewTest, APressOutlastsARelayoutOfItsRow)
{
    open(30);
    const auto& row = view->rows().front();
    auto box = rows[idOf(row.item->handle())];
    const QPoint onButton(30, int(row.y + row.height / 2));
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, onButton);
    box->relayout();
    settle();
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, onButton);
    EXPECT_EQ(box->clicks, 1);
    // Released elsewhere, it clicks nothing.
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, onButton);
    box->relayout();
    settle();
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, QPoint(300, onButton.y()));
    EXPECT_EQ(box->clicks, 1);
}

// A row rebuilt under a resting pointer: the new drawing is hovered at once, the old one heard
// that the pointer left; a pointer that left the view hovers nothing after a rebuild.
TEST_F(HistoryViewTest, ARowRebuiltUnderARestingPointerStaysHovered)
{
    open(30);
    const auto& row = view->rows().front();
    const uint64_t id = idOf(row.item->handle());
    const QPoint onButton(30, int(row.y + row.height / 2));
    QTest::mouseMove(view->viewport(), onButton);
    ASSERT_TRUE(rows[id]->hovered);
    const std::shared_ptr<BoxRow> before = rows[id];
    rows[id] = std::make_shared<BoxRow>(heightOfId(id), Qt::darkCyan, int(id));
    view->requestLayout();
    settle();
    EXPECT_FALSE(before->hovered);
    EXPECT_TRUE(rows[id]->hovered) << "no move needed";
    EXPECT_EQ(view->viewport()->cursor().shape(), Qt::PointingHandCursor);

    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(view->viewport(), &leave);
    EXPECT_FALSE(rows[id]->hovered);
    rows[id] = std::make_shared<BoxRow>(heightOfId(id), Qt::darkCyan, int(id));
    view->requestLayout();
    settle();
    EXPECT_FALSE(rows[id]->hovered);
    // The platform's pointer leaves that spot, so that a later move there is a move.
    QTest::mouseMove(view->viewport(), QPoint(300, 5));
}

TEST_F(HistoryViewTest, OnlyRowsNearTheViewportAreKeptAndOnlyThoseMeetingItArePainted)
{
    open(400);
    wheel(1200);
    settle();
    for (auto& [id, row] : rows) row->paints = 0;
    grab(*view, "ChatHistory_view");
    ASSERT_FALSE(view->rows().empty());
    // The walk up stops at the first row whose bottom passes the cache area's end (rows are at
    // most 149 px high).
    for (const auto& r : view->rows()) {
        EXPECT_GE(r.y + r.height, -HistoryView::kCacheExtent - 149) << r.index;
        EXPECT_LE(r.y, 600 + HistoryView::kCacheExtent) << r.index;
        const bool meets = r.y < 600 && r.y + r.height > 0;
        EXPECT_EQ(rows[idOf(r.item->handle())]->paints > 0, meets) << r.index;
    }
    EXPECT_TRUE(view->isInCacheArea(*rows[idOf(view->rows().front().item->handle())]));
}

TEST_F(HistoryViewTest, AnElementAskingForRelayoutIsLaidOutAgain)
{
    open(30);
    auto box = rows[idOf(view->rows().front().item->handle())];
    const int layouts = box->layouts;
    settle();
    EXPECT_EQ(box->layouts, layouts) << "a settled list lays nothing out again";
    box->relayout();
    settle();
    EXPECT_EQ(box->layouts, layouts + 1);
}

// Rows may size parts by the window (an attachment's pictures): a window of another height lays
// them out again, though the width stays.
TEST_F(HistoryViewTest, ANewWindowSizeLaysTheRowsOutAgainAtTheSameWidth)
{
    open(30);
    auto box = rows[idOf(view->rows().front().item->handle())];
    const int layouts = box->layouts;
    QWidget* window = view->window();
    window->resize(window->width(), window->height() - 100);
    settle();
    EXPECT_EQ(view->viewport()->width(), int(box->size().width()));
    EXPECT_EQ(box->layouts, layouts + 1);
}

} // namespace

namespace {

using namespace ChatHistoryTest;

class HistoryViewHostTest : public HistoryFixture {};

TEST_F(HistoryViewHostTest, APaintBeforeThePostedLayoutShowsTheLastLayoutAndLaysNothingOut)
{
    open(200);
    const auto before = rowTops();
    wheel(120);
    ASSERT_TRUE(view->layoutPending());
    int layouts = 0;
    for (auto& [id, row] : rows) layouts += row->layouts;
    view->grab();
    EXPECT_TRUE(view->layoutPending());
    EXPECT_EQ(rowTops(), before);
    int after = 0;
    for (auto& [id, row] : rows) after += row->layouts;
    EXPECT_EQ(after, layouts);
    settle();
    EXPECT_EQ(*topOf(200), before.at(200) + 120);
}

TEST_F(HistoryViewHostTest, MovingFromRowToRowHandsTheHoverOver)
{
    open(30);
    const auto& a = view->rows()[0];
    const auto& b = view->rows()[1];
    auto boxA = rows[idOf(a.item->handle())];
    auto boxB = rows[idOf(b.item->handle())];
    QTest::mouseMove(view->viewport(), QPoint(30, int(a.y + a.height / 2)));
    EXPECT_TRUE(boxA->hovered);
    QTest::mouseMove(view->viewport(), QPoint(30, int(b.y + b.height / 2)));
    EXPECT_FALSE(boxA->hovered);
    EXPECT_TRUE(boxB->hovered);
}

TEST_F(HistoryViewHostTest, ElementRectanglesAreGlobalOnScreenAndEmptyOffIt)
{
    open(400);
    const auto& newest = view->rows().front();
    auto box = rows[idOf(newest.item->handle())];
    const QRectF r = view->globalRect(*box->children().front());
    EXPECT_EQ(r.size(), QSizeF(60, 20));
    EXPECT_EQ(r.topLeft(), view->viewport()->mapToGlobal(QPointF(12, newest.y + (newest.height - 20) / 2)));
    wheel(2400);
    settle();
    EXPECT_TRUE(view->globalRect(*box).isEmpty()) << "scrolled away";
}

} // namespace

namespace {

using namespace ChatHistoryTest;

class HistoryViewResizeTest : public HistoryFixture {};

TEST_F(HistoryViewResizeTest, AResizedViewKeepsTheNewestMessageOnTheBottomAndLaysRowsOutAtTheNewWidth)
{
    open(200);
    const uint64_t newest = idOf(view->rows().front().item->handle());
    for (QSize size : {QSize(300, 600), QSize(300, 420), QSize(500, 700)}) {
        SCOPED_TRACE(size.width() * 10000 + size.height());
        view->resize(size);
        settle();
        ASSERT_FALSE(view->rows().empty());
        const auto& front = view->rows().front();
        EXPECT_EQ(idOf(front.item->handle()), newest);
        EXPECT_EQ(front.y + front.height, size.height());
        EXPECT_EQ(rows[newest]->size().width(), size.width());
        EXPECT_EQ(view->scrollbar()->geometry(), QRect(size.width() - 12, 0, 12, size.height()));
    }
}

TEST_F(HistoryViewTest, ARegionOfARowThatScrollsTakesWheelStepsWhileItCanMove)
{
    open(40);
    const HistoryView::Row* under = nullptr;
    for (const auto& r : view->rows())
        if (r.element && r.y <= 300 && 300 < r.y + r.height) under = &r;
    ASSERT_NE(under, nullptr);
    // The row itself scrolls two steps, then it is at its end.
    int steps = 0;
    Tallik::Chat::Elements::Interaction inner;
    inner.onWheel = [&steps](double) { return ++steps <= 2; };
    under->element->setInteraction(std::move(inner));
    const double start = view->position()->pixels();
    wheel(120);
    wheel(120);
    settle();
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(view->position()->pixels(), start) << "the history stays while the row scrolls";
    wheel(120);
    settle();
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(view->position()->pixels(), start + 120) << "then the history scrolls";
}

} // namespace
