/*
 * Checks layout parts: the draggable splitter with its stored size, the divider line, cells, the
 * empty widget, drag scrolling, clearLayout() and the height of a dialog frame. In the splitter
 * tests a size goes from the faked configuration into a SplitterState, a HorizontalSplitter lays
 * out its panes from that state, dragging changes it, and releasing the last mouse button writes
 * it back. Widgets get exact sizes, so the expected rectangles can be worked out by hand.
 */
#include "KitFixture.h"
#include "Tallik/Widgets/Layout/ClearLayout.h"
#include "Tallik/Widgets/Layout/ColumnCell.h"
#include "Tallik/Widgets/Layout/ColumnDivider.h"
#include "Tallik/Widgets/Dialogs/DialogFrameHeight.h"
#include "Tallik/Widgets/Lists/DragScrollBehavior.h"
#include "Tallik/Widgets/Layout/EmptyWidget.h"
#include "Tallik/Widgets/Layout/HorizontalSplitter.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Layout/SplitterState.h"
#include "TKD/TkdAppConfig.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QScroller>
#include <QTest>
#include <QVBoxLayout>

using namespace Tallik::Widgets;
using Pages = SplitterState::Pages;

namespace {

class SplitterFixture : public KitFixture {
protected:
    // The native configuration keeps the splitter sizes it is given.
    void SetUp() override
    {
        KitFixture::SetUp();
        TKD::TkdAppConfig::of(ctx()).init();
// The page name is pasted into the names of the getter and the setter and, as text, is the key in
// stored, so both meet in the same entry. A page not yet written reads as 0, because operator[]
// adds a zero; that is the value for which the default size is used.
#define KEEP_SIZE(Page)                                                                                                \
    TKD_FAKE_ON(tkd_cfg_ui_getSplitter##Page, [this](void*) { return stored[#Page]; });                                \
    TKD_FAKE_ON(tkd_cfg_ui_setSplitter##Page, [this](void*, uint32_t v) { stored[#Page] = v; })
        KEEP_SIZE(PhoneTab);
        KEEP_SIZE(ChatTab);
        KEEP_SIZE(ContactsTab);
        KEEP_SIZE(GroupTab);
        KEEP_SIZE(ConfAttendee);
#undef KEEP_SIZE
    }
    TKD::TkdUIConfig& ui()
    {
        return TKD::TkdAppConfig::of(ctx()).ui;
    }
    std::map<std::string, uint32_t> stored;
    // Drags the handle of s by dx, starting at its middle.
    static void drag(HorizontalSplitter& s, int dx)
    {
        QWidget* h = s.handle();
        const QPoint start(h->width() / 2, h->height() / 2);
        QTest::mousePress(h, Qt::LeftButton, {}, start);
        const QPointF to(start + QPoint(dx, 0));
        // The move is built by hand: no button changes, while the left one is listed as held. The
        // same point is given in the handle's, the window's and the global coordinates.
        QMouseEvent move(QEvent::MouseMove, to, h->mapTo(h->window(), to), h->mapToGlobal(to), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(h, &move);
        QTest::mouseRelease(h, Qt::LeftButton, {}, start + QPoint(dx, 0));
    }
};

} // namespace

using Splitter = SplitterFixture;

TEST_F(Splitter, StoredSizesAreUsedUnchangedAndZeroMeansTheDefault)
{
    const struct {
        uint32_t stored;
        double first;
    } cases[] = {{0, 340}, {120, 120}, {500, 500}, {1200, 1200}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // Zero is not written; the fake answers 0 for an entry never set. That case has to come
        // first, as the later ones leave a size behind. 1200 is used as it is although
        // maxFirstSize is 800.
        if (c.stored) ui().setSplitterTabSize(Pages::phone, c.stored);
        SplitterState s(ctx(), Pages::phone, 340, 340);
        EXPECT_EQ(s.firstSize, c.first);
        EXPECT_EQ(s.maxFirstSize, 800);
    }
}

TEST_F(Splitter, SidePaneYieldsToTheMainPaneButNeverBelowZero)
{
    SplitterState s(ctx(), Pages::chat); // 335, 300, 450
    // The main pane keeps 450 and the side pane gets the rest, at most 335: 785 - 450 is just 335,
    // 700 leaves 250, and from 450 down nothing is left.
    const struct {
        double available;
        double side;
    } cases[] = {{1200, 335}, {785, 335}, {700, 250}, {450, 0}, {300, 0}, {0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.available);
        EXPECT_EQ(HorizontalSplitter::sideSize(s, c.available), c.side);
    }

    auto* side = new QWidget;
    auto* main = new QWidget;
    HorizontalSplitter sp(side, main, s);
    sp.resize(700, 400);
    sp.show();
    EXPECT_EQ(sp.sideBox(), QRect(0, 0, 250, 400));
    EXPECT_EQ(main->geometry(), QRect(250, 0, 450, 400));
    EXPECT_EQ(side->width(), 249) << "the border line takes a pixel";
    // The 11 px handle reaches 5 px to either side of the border line at x = 249, so it overlaps
    // both panes.
    EXPECT_EQ(sp.handle()->geometry(), QRect(244, 0, 11, 400));
    sp.resize(200, 400);
    EXPECT_EQ(side->width(), 0);
    EXPECT_EQ(main->geometry(), QRect(0, 0, 200, 400));
    EXPECT_EQ(s.firstSize, 335) << "shrinking keeps the stored size";
}

TEST_F(Splitter, DraggingIsBoundedAndEveryReleaseStoresTheSize)
{
    SplitterState s(ctx(), Pages::group, 340);
    HorizontalSplitter sp(new QWidget, new QWidget, s);
    sp.resize(1600, 600);
    sp.show();
    // Each drag starts from the size the one before left: 340 + 60 = 400, then held at 800, held
    // at 300, unchanged, and 300 + 35 = 335. At 1600 px the main pane has enough room to set no
    // limit of its own.
    const struct {
        int dx;
        double size;
    } cases[] = {{60, 400}, {2000, 800}, {-2000, 300}, {0, 300}, {35, 335}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dx);
        drag(sp, c.dx);
        EXPECT_EQ(s.firstSize, c.size);
        EXPECT_EQ(sp.sideBox().width(), int(c.size));
        EXPECT_EQ(ui().getSplitterTabSize(Pages::group), uint32_t(c.size));
    }

    // A click without a move stores the current size too.
    ui().setSplitterTabSize(Pages::group, 1);
    // The 1 stored just above plays a stale value; the click has to replace it with 335.
    QTest::mouseClick(sp.handle(), Qt::LeftButton);
    EXPECT_EQ(ui().getSplitterTabSize(Pages::group), 335u);
}

TEST_F(Splitter, AnyButtonDragsAndThePointerIsUpWithItsLastButton)
{
    SplitterState s(ctx(), Pages::group, 340);
    HorizontalSplitter sp(new QWidget, new QWidget, s);
    sp.resize(1600, 600);
    sp.show();
    QWidget* h = sp.handle();
    // The drag follows the pointer's global position only: the points are global x positions.
    auto send = [&](QEvent::Type type, int x, Qt::MouseButton button, Qt::MouseButtons buttons) {
        const QPointF global(x, 300);
        const QPointF local(h->width() / 2, h->height() / 2);
        // button is the one that changed, buttons are those down after the event, so the last
        // release carries none.
        QMouseEvent e(type, local, local, global, button, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(h, &e);
    };

    // The right button drags like the left one and its release stores the size.
    send(QEvent::MouseButtonPress, 340, Qt::RightButton, Qt::RightButton);
    send(QEvent::MouseMove, 380, Qt::NoButton, Qt::RightButton);
    EXPECT_EQ(s.firstSize, 380);
    send(QEvent::MouseButtonRelease, 380, Qt::RightButton, Qt::NoButton);
    EXPECT_EQ(ui().getSplitterTabSize(Pages::group), 380u);

    // A second button neither restarts the drag nor, released first, ends it.
    send(QEvent::MouseButtonPress, 380, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, 400, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonPress, 400, Qt::RightButton, Qt::LeftButton | Qt::RightButton);
    send(QEvent::MouseMove, 410, Qt::NoButton, Qt::LeftButton | Qt::RightButton);
    EXPECT_EQ(s.firstSize, 410);
    send(QEvent::MouseButtonRelease, 410, Qt::RightButton, Qt::LeftButton);
    EXPECT_EQ(ui().getSplitterTabSize(Pages::group), 380u) << "a button is still down";
    // The left button is still held, so the move goes on dragging; 410 was not stored, and the
    // release below writes 430.
    send(QEvent::MouseMove, 430, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(s.firstSize, 430);
    send(QEvent::MouseButtonRelease, 430, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(ui().getSplitterTabSize(Pages::group), 430u);
}

TEST_F(Splitter, ReversedSplitterHasItsSidePaneAtTheRight)
{
    SplitterState s(ctx(), Pages::confAttendee, 400, 300, 500);
    auto* main = new QWidget;
    auto* side = new QWidget;
    HorizontalSplitter sp(main, side, s, true);
    sp.resize(1200, 500);
    sp.show();
    EXPECT_EQ(sp.sidePane(), side);
    EXPECT_EQ(sp.sideBox(), QRect(800, 0, 400, 500));
    // The border line is now the first column of the side box, x = 800, so the pane starts at 801
    // and is 399 wide; the handle is centred on 800 too.
    EXPECT_EQ(side->geometry(), QRect(801, 0, 399, 500));
    EXPECT_EQ(main->geometry(), QRect(0, 0, 800, 500));
    EXPECT_EQ(sp.handle()->geometry(), QRect(795, 0, 11, 500));

    drag(sp, -50); // to the left widens the side pane
    EXPECT_EQ(s.firstSize, 450);
    EXPECT_EQ(sp.sideBox(), QRect(750, 0, 450, 500));
    EXPECT_EQ(ui().getSplitterTabSize(Pages::confAttendee), 450u);
}

TEST_F(Splitter, GrabOfASplitPage)
{
    SplitterState s(ctx(), Pages::contacts);
    auto* left = new QLabel("side");
    auto* right = new QLabel("main");
    QWidget page;
    onWhite(page);
    auto* layout = new QVBoxLayout(&page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new HorizontalSplitter(left, right, s));
    page.resize(900, 200);
    page.show();
    const QImage img = page.grab().toImage();
    // x = 334 is the last column of the 335 px side box, where the border line is drawn.
    EXPECT_EQ(img.pixel(334, 100), KitColors::lineGrey);
    grab(page, "splitter");
}

TEST_F(Splitter, DividerSpansFromItsIndentToTheParentsRightEdge)
{
    QWidget list;
    onWhite(list);
    auto* layout = new QVBoxLayout(&list);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* divider = new ColumnDivider(64, QColor::fromRgba(KitColors::lineGrey));
    layout->addWidget(divider);
    list.resize(300, 12);
    list.show();
    EXPECT_EQ(divider->height(), 12);
    EXPECT_EQ(divider->line(), QLineF(64, 8, 300, 8));
    const QImage img = list.grab().toImage();
    // The line is one row at y = 8: the pixel left of its start and the row above stay white, and
    // 299 is the last column of the 300 px list.
    EXPECT_EQ(img.pixel(63, 8), 0xFFFFFFFFu);
    EXPECT_EQ(img.pixel(64, 8), KitColors::lineGrey);
    EXPECT_EQ(img.pixel(299, 8), KitColors::lineGrey);
    EXPECT_EQ(img.pixel(100, 7), 0xFFFFFFFFu);
    divider->set(10, Qt::black);
    EXPECT_EQ(divider->line().x1(), 10);
}

TEST_F(Splitter, CellsStickToTheirSideAndEmptyTakesNoRoom)
{
    auto* a = new QLabel("a");
    auto* b = new QLabel("b");
    QWidget* left = ColumnCell::stickLeft(a);
    QWidget* right = ColumnCell::stickRight(b);
    QWidget page;
    auto* column = new QVBoxLayout(&page);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(left);
    column->addWidget(right);
    auto* empty = new EmptyWidget;
    column->addWidget(empty);
    page.resize(300, 100);
    page.show();
    EXPECT_EQ(a->x(), 0);
    // right() is the last column inside, so 299 is the edge of a 300 px cell.
    EXPECT_EQ(b->geometry().right(), 299);
    EXPECT_EQ(empty->sizeHint(), QSize(0, 0));
    EXPECT_EQ(empty->width(), 0);

    QScrollArea area;
    DragScrollBehavior::apply(&area);
    EXPECT_TRUE(QScroller::hasScroller(area.viewport()));
}

// A rebuilt slot leaves nothing behind: widgets of nested layouts are hidden and deleted too.
using ClearLayout = KitFixture;

TEST_F(ClearLayout, EmptiesNestedLayoutsAndDeletesTheirWidgetsOnTheNextTurn)
{
    QWidget host;
    auto* column = new QVBoxLayout(&host);
    QPointer<QLabel> top = new QLabel("top");
    column->addWidget(top);
    auto* row = new QHBoxLayout;
    column->addLayout(row);
    QPointer<QLabel> inner = new QLabel("inner");
    row->addWidget(inner);
    host.show();

    clearLayout(column);
    EXPECT_EQ(column->count(), 0);
    ASSERT_TRUE(top && inner); // deleted on the next turn, so a row may clear its own list
    EXPECT_FALSE(top->isVisible());
    EXPECT_FALSE(inner->isVisible());
    // Deferred deletes are sent explicitly, without running an event loop. A QPointer turns null
    // when its widget is deleted, which tells deletion from mere hiding.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(top.isNull());
    EXPECT_TRUE(inner.isNull());
    // inner was a child of host as well, since a nested layout gives its widgets to the widget
    // that the outermost layout is set on.
    EXPECT_TRUE(host.findChildren<QLabel*>().isEmpty());

    // A null layout has to be accepted without a crash.
    clearLayout(nullptr);
}

TEST(DialogHeight, FractionOfTheWindowWithAFloorOfTheGivenHeight)
{
    // The numbers follow from 80 px taken off the window: 800 leaves 720, 0.7 of that is 504, so
    // the given 520 wins; 1080 leaves 1000, and 700 wins; 500 leaves 420, which caps the 520.
    // Without a height only the fraction counts: 0.5 * 720 = 360. A 60 px window gives 0, not a
    // negative height.
    const struct {
        double window;
        std::optional<double> height;
        double flex;
        double frame;
    } cases[] = {
        {800, 520, 0.7, 520},          {500, 520, 0.7, 420}, {1080, 520, 0.7, 700},
        {800, std::nullopt, 0.5, 360}, {60, 520, 0.7, 0},    {60, std::nullopt, 0.7, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        EXPECT_DOUBLE_EQ(DialogFrameHeight::of(c.window, c.height, c.flex), c.frame);
    }
}
