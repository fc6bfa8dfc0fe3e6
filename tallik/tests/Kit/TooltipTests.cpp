/*
 * Drives the tooltip of a widget with synthetic enter and leave events and a manually advanced
 * clock, then checks the resulting overlay item: its lifetime, placement, edges and content. Most
 * cases attach a TooltipOwner to a child of root(), send enter(), and read the state back through
 * tip(). The item exists as soon as enter() returns, while its visibility and geometry are read
 * only after turn(). Two tests need no owner: they check ArrowBoxDecoration alone, one through its
 * geometry and one by painting a shadow into an image and measuring its spread.
 */
#include "KitFixture.h"
#include "Tallik/Widgets/Overlay/ArrowBox.h"
#include "Tallik/Widgets/Overlay/ArrowBoxDecoration.h"
#include "Tallik/Widgets/Overlay/HorizontalTooltipOverlayItem.h"
#include "Tallik/Widgets/Overlay/TooltipOwner.h"
#include "Tallik/Widgets/Overlay/VerticalTooltipOverlayItem.h"

#include <QEnterEvent>
#include <QImage>
#include <QPainter>

#include <cmath>

using namespace Tallik::Widgets;
using Pos = ArrowBoxDecoration::ArrowPosition;

namespace {

class TooltipTest : public Kit::KitFixture {
protected:
    // The geometry is relative to root(), which as Qt parent also deletes the widget unless the
    // test does so first. show() is needed because a child added to an already visible parent
    // stays hidden.
    QWidget* ownerAt(QRect r, const char* name = "owner")
    {
        auto* w = new QWidget(root());
        w->setObjectName(name);
        w->setGeometry(r);
        w->show();
        return w;
    }
    TooltipOwner* attach(QWidget* w, QSize content = {100, 30},
                         TooltipOwner::Direction d = TooltipOwner::Direction::vertical)
    {
        TooltipOwner::Options o;
        // The size is captured by value because the builder runs later, when a tooltip is shown,
        // after this call has returned.
        o.content = [content] { return Kit::box(content.width(), content.height(), "tip"); };
        o.direction = d;
        return TooltipOwner::attach(ctx(), w, std::move(o));
    }
    static void enter(QWidget* w)
    {
        // sendEvent() delivers synchronously, so a test can look at the tooltip on the next line
        // without running the event loop.
        QEnterEvent e(QPointF(1, 1), QPointF(1, 1), QPointF(w->mapToGlobal(QPoint(1, 1))));
        QApplication::sendEvent(w, &e);
    }
    static void leave(QWidget* w)
    {
        QEvent e(QEvent::Leave);
        QApplication::sendEvent(w, &e);
    }
    // Looks the item up afresh on each call and gives null once no tooltip is left, so check it
    // before using boxRect() or tipPoint(), which dereference it. The cast is unchecked and relies
    // on this layer holding only TooltipOverlayItems.
    TooltipOverlayItem* tip() { return static_cast<TooltipOverlayItem*>(OverlayLayer::tooltip(ctx())); }
    // The tooltip box (without the shadow margins) in root coordinates.
    QRect boxRect()
    {
        // The decoration's rectangle is local to the box widget, and adding the widget's own
        // position moves it into the parent's coordinates. These equal root coordinates as long as
        // that parent starts at the root's origin.
        auto* b = tip()->box();
        return b->boxRect().translated(b->geometry().topLeft()).toRect();
    }
    // Where the arrow points, in root coordinates.
    QPointF tipPoint()
    {
        auto* b = tip()->box();
        return b->decoration().tip(b->boxRect()) + QPointF(b->geometry().topLeft());
    }
};

TEST_F(TooltipTest, MovingIntoTheTooltipKeepsItAndLeavingBothClosesIt250msLater)
{
    QWidget* owner = ownerAt({100, 100, 40, 20});
    TooltipOwner* o = attach(owner);
    enter(owner);
    ASSERT_NE(tip(), nullptr);
    turn();
    EXPECT_TRUE(tip()->widget()->isVisible()) << "no delay before showing";
    leave(owner);
    clock().advance(200);
    enter(tip()->widget());
    // 500 ms have now passed since the owner was left, twice the closing delay, so the item
    // survives only if entering it cancelled the close.
    clock().advance(300);
    ASSERT_NE(tip(), nullptr) << "kept while the pointer is in the tooltip";
    leave(tip()->widget());
    // Stopping at 249 and then adding 1 pins the delay to exactly 250 ms, counted from leaving the
    // tooltip and not from leaving the owner.
    clock().advance(249);
    ASSERT_NE(tip(), nullptr);
    clock().advance(1);
    EXPECT_EQ(tip(), nullptr);
    EXPECT_EQ(o->shownId(), -1);
}

TEST_F(TooltipTest, ReenteringTheOwnerCancelsTheClose)
{
    QWidget* owner = ownerAt({100, 100, 40, 20});
    attach(owner);
    enter(owner);
    leave(owner);
    clock().advance(100);
    enter(owner);
    clock().advance(1000);
    EXPECT_NE(tip(), nullptr);
    // An item that is still present could already be on its way out, so its closing state is
    // checked as well.
    EXPECT_FALSE(tip()->closing());
}

TEST_F(TooltipTest, ASecondOwnerReplacesTheTooltipAtOnce)
{
    QWidget* a = ownerAt({100, 100, 40, 20}, "a");
    QWidget* b = ownerAt({300, 100, 40, 20}, "b");
    TooltipOwner* oa = attach(a);
    TooltipOwner* ob = attach(b);
    enter(a);
    // Saved now because the first owner's id becomes -1 when it loses its tooltip. The differing
    // ids then prove that a new item was made instead of the old one being moved.
    const int64_t first = oa->shownId();
    enter(b);
    EXPECT_EQ(oa->shownId(), -1);
    EXPECT_EQ(tip()->id(), ob->shownId());
    EXPECT_NE(ob->shownId(), first);
}

TEST_F(TooltipTest, PlacementFollowsTheOwnersPlaceInTheWindow)
{
    // The box stays 3 from the owner: below, 100 + 20 + 3 = 123; above, 400 - 3 - 56 = 341. Its
    // start lies 30 before the owner's middle when vertical (120 - 30 = 90) and 20 before it when
    // horizontal (110 - 20 = 90). If it would then pass the window's end less 10, it is shifted
    // back: 760 - 30 + 116 = 846 exceeds 790, so x becomes 790 - 116 = 674.
    struct Case {
        const char* what;
        QRect owner;
        TooltipOwner::Direction direction;
        bool before;
        QRect box; // in root coordinates, without the shadow margin
    } cases[] = {
        // Box 100 x 30 content + 8 padding each side + 10 arrow: 116 x 56.
        {"below", {100, 100, 40, 20}, TooltipOwner::Direction::vertical, false, {90, 123, 116, 56}},
        {"above, lower than 60 %", {100, 400, 40, 20}, TooltipOwner::Direction::vertical, true, {90, 341, 116, 56}},
        {"moved left to end 10 inside",
         {740, 100, 40, 20},
         TooltipOwner::Direction::vertical,
         false,
         {674, 123, 116, 56}},
        {"right of the owner", {100, 100, 40, 20}, TooltipOwner::Direction::horizontal, false, {143, 90, 126, 46}},
        {"moved up near the bottom",
         {100, 560, 40, 20},
         TooltipOwner::Direction::horizontal,
         false,
         {143, 544, 126, 46}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget* owner = ownerAt(c.owner);
        TooltipOwner* o = attach(owner, {100, 30}, c.direction);
        enter(owner);
        turn();
        EXPECT_EQ(tip()->before(), c.before);
        EXPECT_EQ(boxRect(), c.box);
        // The arrow must still hit the owner's middle in the cases where the box was shifted, so
        // the arrow's offset has to absorb that shift.
        const QPointF pointsAt = tipPoint();
        if (c.direction == TooltipOwner::Direction::vertical)
            EXPECT_DOUBLE_EQ(pointsAt.x(), c.owner.x() + c.owner.width() / 2.0) << "the arrow at the owner's middle";
        else
            EXPECT_DOUBLE_EQ(pointsAt.y(), c.owner.y() + c.owner.height() / 2.0);
        // Only the TooltipOwner goes here, with its widget still alive and the clock not advanced,
        // so the hiding is tied to its destruction and happens without the closing delay.
        delete o;
        EXPECT_EQ(tip(), nullptr) << "the owner's end hides its tooltip";
        delete owner;
        turn();
    }
}

TEST_F(TooltipTest, TheOwnersDirectionGivesItsItemKindWithBaseAndEdges)
{
    using Edge = std::optional<double>;
    // Exactly one edge is set per case. nearEdge counts from the window's top or left (120 + 3 =
    // 123), farEdge from its bottom or right: the box ends at 100 - 3 = 97, giving 600 - 97 = 503.
    // The base is the box's start along the other axis.
    struct Case {
        const char* what;
        TooltipOwner::Direction direction;
        bool forceEnd;
        double base;
        Edge nearEdge, farEdge;
    } cases[] = {
        // Owner (100, 100, 40 x 20) in the 800 x 600 window.
        {"vertical below", TooltipOwner::Direction::vertical, false, 90, 123, std::nullopt},
        {"vertical forced above", TooltipOwner::Direction::vertical, true, 90, std::nullopt, 600 - 97},
        {"horizontal right", TooltipOwner::Direction::horizontal, false, 90, 143, std::nullopt},
        {"horizontal forced left", TooltipOwner::Direction::horizontal, true, 90, std::nullopt, 800 - 97},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget* owner = ownerAt({100, 100, 40, 20});
        TooltipOwner::Options o;
        o.content = [] { return Kit::box(100, 30, "tip"); };
        o.direction = c.direction;
        o.forceEnd = c.forceEnd;
        TooltipOwner::attach(ctx(), owner, std::move(o));
        enter(owner);
        turn();
        const bool vertical = c.direction == TooltipOwner::Direction::vertical;
        EXPECT_EQ(dynamic_cast<VerticalTooltipOverlayItem*>(tip()) != nullptr, vertical);
        EXPECT_EQ(dynamic_cast<HorizontalTooltipOverlayItem*>(tip()) != nullptr, !vertical);
        EXPECT_EQ(tip()->forceEnd(), c.forceEnd);
        EXPECT_EQ(tip()->base(), c.base);
        EXPECT_EQ(tip()->nearEdge(), c.nearEdge);
        EXPECT_EQ(tip()->farEdge(), c.farEdge);
        delete owner;
        turn();
    }
}

// The shadow's spread across a straight edge of the box: the standard deviation of the alpha
// profile's slope along the middle row.
double shadowSigma(double blur)
{
    // A blurred step has the blur kernel as its slope, so the slope's standard deviation is the
    // blur's sigma. The transparent fill leaves just the shadow to be measured.
    QImage img(400, 200, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    {
        QPainter p(&img);
        // The arrow is on the right, so the left edge at x = 150 is straight. The scan stops at
        // 249, well before the right side, and row 100 is 80 away from top and bottom, so other
        // edges hardly disturb the profile.
        const ArrowBoxDecoration d(10, Pos::right, 8, Qt::transparent, {{Qt::black, blur}});
        d.paint(p, QRectF(150, 20, 200, 160));
    }
    const int y = 100;
    std::vector<double> alpha;
    for (int x = 0; x < 250; ++x) alpha.push_back(qAlpha(img.pixel(x, y)));
    // The slopes act as weights: sum normalises them, mean is the edge's position and var the
    // spread around it. If no shadow were painted, sum would be 0 and the result NaN, which fails
    // the comparison.
    double sum = 0, mean = 0, var = 0;
    for (size_t x = 0; x + 1 < alpha.size(); ++x) sum += alpha[x + 1] - alpha[x];
    for (size_t x = 0; x + 1 < alpha.size(); ++x) mean += (alpha[x + 1] - alpha[x]) * double(x) / sum;
    for (size_t x = 0; x + 1 < alpha.size(); ++x) var += (alpha[x + 1] - alpha[x]) * (x - mean) * (x - mean) / sum;
    return std::sqrt(var);
}

TEST(ArrowBoxShadow, IsANormalBlurOfTheBlurRadiusSigma)
{
    for (double blur : {1.0, 6.0, 26.0}) {
        SCOPED_TRACE(blur);
        // Gives about 1.08, 3.96 and 15.51 for the three radii. The tolerance leaves room for
        // 8-bit alpha sampled at whole pixels.
        const double sigma = blur * 0.57735 + 0.5;
        EXPECT_NEAR(shadowSigma(blur), sigma, 0.25);
    }
}

TEST_F(TooltipTest, TheOwnerStaysClickableToItsEdgeWhileItsTooltipShows)
{
    // The item also has shadow margins outside its visible box, which itself starts only 3 from
    // the owner. A point this close to the shared side shows whether they take clicks meant for
    // the owner.
    struct Case {
        const char* what;
        QRect owner;
        TooltipOwner::Direction direction;
        QPoint nearEdge; // inside the owner, 1 from the side the tooltip is on
    } cases[] = {
        {"below", {100, 100, 40, 20}, TooltipOwner::Direction::vertical, {120, 118}},
        {"above", {100, 400, 40, 20}, TooltipOwner::Direction::vertical, {120, 401}},
        {"right", {100, 100, 40, 20}, TooltipOwner::Direction::horizontal, {138, 110}},
        {"left", {600, 100, 40, 20}, TooltipOwner::Direction::horizontal, {601, 110}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget* owner = ownerAt(c.owner);
        int taps = 0;
        TooltipOwner::Options o;
        o.content = [] { return Kit::box(100, 30, "tip"); };
        o.direction = c.direction;
        o.onTap = [&taps] { ++taps; };
        TooltipOwner::attach(ctx(), owner, std::move(o));
        enter(owner);
        turn();
        ASSERT_NE(tip(), nullptr);
        EXPECT_EQ(hit(c.nearEdge), owner);
        click(c.nearEdge);
        EXPECT_EQ(taps, 1);
        delete owner;
        turn();
    }
}

TEST_F(TooltipTest, ANewValueWhileShownRebuildsTheContent)
{
    QWidget* owner = ownerAt({100, 100, 40, 20});
    int built = 0;
    TooltipOwner::Options o;
    o.content = [&] {
        ++built;
        return Kit::box(10, 10, "tip");
    };
    TooltipOwner* t = TooltipOwner::attach(ctx(), owner, std::move(o));
    t->setValue("a"); // not shown: nothing built
    EXPECT_EQ(built, 0);
    enter(owner);
    t->setValue("b");
    t->setValue("b");
    // One build for showing and one for the change to "b"; setting the same value again adds none.
    EXPECT_EQ(built, 2);
}

TEST_F(TooltipTest, ArrowTipIsClampedFiveInsideAndCentredOnAShortSide)
{
    struct Case {
        Pos pos;
        qreal offset;
        QRectF rect;
        QPointF tip;
    } cases[] = {
        {Pos::topLeft, 30, {0, 0, 100, 50}, {30, 0}},
        {Pos::topLeft, 500, {0, 0, 100, 50}, {95, 0}}, // beyond the side: 5 from the far end
        {Pos::topRight, 500, {0, 0, 100, 50}, {5, 0}},
        {Pos::bottomLeft, -20, {0, 0, 100, 50}, {5, 50}},
        {Pos::leftBottom, 10, {0, 0, 100, 50}, {0, 40}},
        {Pos::rightTop, 500, {0, 0, 100, 50}, {100, 45}},
        {Pos::top, 0, {0, 0, 100, 50}, {50, 0}},
        {Pos::topLeft, 30, {0, 0, 8, 50}, {4, 0}}, // a side under 10: centred
        {Pos::leftTop, 30, {0, 0, 50, 6}, {0, 3}},
    };
    for (const auto& c : cases) {
        const ArrowBoxDecoration d(c.offset, c.pos, 8, Qt::white);
        EXPECT_EQ(d.tip(c.rect), c.tip) << int(c.pos) << " offset " << c.offset;
    }
    // Room is reserved only on the arrow's side, which is why the placed boxes above grow by 10 in
    // one dimension only.
    EXPECT_EQ(ArrowBoxDecoration(0, Pos::bottomLeft, 8, Qt::white).padding(), QMargins(0, 0, 0, 10));
    EXPECT_EQ(ArrowBoxDecoration(0, Pos::rightTop, 8, Qt::white).padding(), QMargins(0, 0, 10, 0));
}

} // namespace
