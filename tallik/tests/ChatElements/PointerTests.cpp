/*
 * Feeds moves, presses and releases to a PointerDispatcher over a small laid out tree and checks
 * which regions react. The regions' callbacks append words to a shared list of events, so a test
 * can compare both what happened and in which order. Several tests cover what becomes of a press
 * when the tree is laid out again, replaced or destroyed before the release. The last test sends
 * real mouse events through an ElementWidget.
 */
#include "Tallik/Chat/Elements/PointerDispatcher.h"
#include "Tallik/Chat/Elements/Column.h"
#include "Tallik/Chat/Elements/FixedBox.h"
#include "Tallik/Chat/Elements/Row.h"

#include "UiSupport/UiFixture.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

using namespace Tallik::Chat::Elements;

namespace {

// A padded column holding a row of two 40 x 20 buttons, the second with a nested 10 x 10 badge.
class PointerTest : public UiSupport::UiFixture {
protected:
    // Builds the tree and lays it out before the dispatcher gets it, since hit testing needs
    // positions. With 8 of padding and no spacing, a covers x 8 to 48 and b 48 to 88, both y 8 to
    // 28. The badge is centred in b, at x 63 to 73 and y 13 to 23, so the tests use (10, 10) for
    // a, (50, 10) for b and (66, 15) for the badge.
    void SetUp() override
    {
        UiFixture::SetUp();
        BoxStyle style;
        style.padding = QMarginsF(8, 8, 8, 8);
        root = std::make_unique<Column>(style);
        auto row = std::make_unique<Row>();
        a = &row->add(std::make_unique<FixedBox>(QSizeF(40, 20)));
        b = &row->add(std::make_unique<FixedBox>(QSizeF(40, 20), std::make_unique<FixedBox>(QSizeF(10, 10))));
        // a, b and badge are borrowed pointers into the tree that root owns; they are valid only
        // while root is.
        badge = b->children()[0].get();
        root->add(std::move(row));
        a->setInteraction(track("a", Qt::PointingHandCursor, "first"));
        b->setInteraction(track("b", Qt::PointingHandCursor, "second"));
        badge->setInteraction(track("badge", Qt::SizeAllCursor, "badge"));
        root->layout(400);
        pointer.setRoot(root.get());
    }

    // Makes an interaction whose callbacks each log a word and the region's name, such as "in a"
    // or "click b". The name is captured by value because the callbacks outlive this call. The
    // menu entry also logs the x it was given, which shows that the global position gets through.
    Interaction track(QString name, Qt::CursorShape cursor, QString tip)
    {
        Interaction i;
        i.cursor = cursor;
        i.tooltip = tip;
        i.onClick = [this, name] { events << "click " + name; };
        i.onHover = [this, name](bool in) { events << (in ? "in " : "out ") + name; };
        i.onDragStart = [this, name] { events << "drag " + name; };
        i.onContextMenu = [this, name](QPointF g) { events << QString("menu %1 %2").arg(name).arg(g.x()); };
        return i;
    }

    std::unique_ptr<Column> root;
    Element* a = nullptr;
    Element* b = nullptr;
    Element* badge = nullptr;
    PointerDispatcher pointer;
    QStringList events;
};

TEST_F(PointerTest, HitTestFindsTheDeepestRegionThroughPaddingAndPositions)
{
    EXPECT_EQ(root->hitTest({10, 10}), a);
    EXPECT_EQ(root->hitTest({50, 10}), b) << "b starts at 8 + 40";
    EXPECT_EQ(root->hitTest({8 + 40 + 15 + 2, 8 + 5 + 2}), badge) << "badge centred in b";
    EXPECT_EQ(root->hitTest({4, 4}), nullptr) << "padding has no region";
    // The column shrinks to 8 + 80 + 8 = 96 wide although it was offered 400.
    EXPECT_EQ(root->hitTest({200, 10}), nullptr) << "outside the shrunk column";
}

TEST_F(PointerTest, HoverFollowsTheChainOfRegionsWithTheDeepestsCursorAndTooltip)
{
    pointer.move({10, 10}, false);
    EXPECT_EQ(pointer.cursor(), Qt::PointingHandCursor);
    EXPECT_EQ(pointer.tooltip(), "first");
    pointer.move({66, 15}, false);
    EXPECT_EQ(pointer.cursor(), Qt::SizeAllCursor);
    pointer.leave();
    EXPECT_EQ(pointer.cursor(), Qt::ArrowCursor);
    // Regions are entered from the outside in and left from the inside out, so b comes before its
    // badge on the way in and after it on the way out.
    EXPECT_EQ(events, QStringList({"in a", "out a", "in b", "in badge", "out badge", "out b"}))
        << "moving into the badge keeps b hovered";
}

struct DragCase {
    double distance;
    const char* expected;
};

class PointerDrag : public PointerTest, public ::testing::WithParamInterface<DragCase> {};

// The pointer returns to the press point before the release, so a drag that has begun must still
// not end as a click. Exactly one of the two may be logged.
TEST_P(PointerDrag, AMoveOfMoreThanThirtyPixelsWithTheButtonHeldStartsADragInsteadOfAClick)
{
    pointer.press({10, 10}, Qt::LeftButton, {});
    pointer.move({10 + GetParam().distance, 10}, true);
    pointer.move({10, 10}, true);
    pointer.release({10, 10}, Qt::LeftButton);
    EXPECT_TRUE(events.contains(GetParam().expected)) << events.join(", ").toStdString();
    EXPECT_EQ(events.contains("click a") + events.contains("drag a"), 1);
}

// The limit is exclusive: 30 is still a click and 30.5 a drag. Both moves end inside a, at x 40
// and 40.5, so it is the distance that decides and not leaving the region.
INSTANTIATE_TEST_SUITE_P(Cases, PointerDrag, ::testing::Values(DragCase{30, "click a"}, DragCase{30.5, "drag a"}));

TEST_F(PointerTest, AClickNeedsPressAndReleaseOnTheSameRegionAndTheMenuTakesTheSecondaryButton)
{
    pointer.press({10, 10}, Qt::LeftButton, {});
    pointer.release({50, 10}, Qt::LeftButton);
    EXPECT_FALSE(events.contains("click a"));
    EXPECT_FALSE(events.contains("click b"));

    // The third argument is the global position; it differs from the local one here so that the
    // menu entry shows which of them was passed on.
    pointer.press({50, 10}, Qt::RightButton, {321, 0});
    pointer.release({50, 10}, Qt::RightButton);
    EXPECT_TRUE(events.contains("menu b 321"));
    EXPECT_FALSE(events.contains("click b"));
    // The return value tells whether the press hit a region.
    EXPECT_FALSE(pointer.press({200, 10}, Qt::LeftButton, {})) << "nothing there";
}

TEST_F(PointerTest, ClicksAndMenusBubbleToTheNearestRegionThatHandlesThem)
{
    // This interaction has a cursor but no callbacks, so the badge stays the deepest region for
    // the cursor while clicks and menus go up to b.
    Interaction beam;
    beam.cursor = Qt::IBeamCursor;
    badge->setInteraction(std::move(beam));
    pointer.press({66, 15}, Qt::LeftButton, {});
    pointer.release({66, 15}, Qt::LeftButton);
    // The menu opens on the press; no release of the right button follows.
    pointer.press({66, 15}, Qt::RightButton, {5, 0});
    // No move came before, so the pointer events above must themselves have brought the cursor up
    // to date.
    EXPECT_EQ(pointer.cursor(), Qt::IBeamCursor);
    EXPECT_TRUE(events.contains("click b"));
    EXPECT_TRUE(events.contains("menu b 5"));
}

TEST_F(PointerTest, MovingOverAnotherTreeLeavesTheFirstAndForgetsItsPress)
{
    FixedBox other(QSizeF(100, 100));
    Interaction i;
    i.onHover = [this](bool in) { events << (in ? "in other" : "out other"); };
    other.setInteraction(std::move(i));
    other.layout(100);
    pointer.move({66, 15}, false);
    pointer.press({66, 15}, Qt::LeftButton, {});
    // Changing the tree ends the hover in the old one at once, badge first, and drops the press.
    pointer.retarget(&other);
    pointer.move({10, 10}, true);
    pointer.release({10, 10}, Qt::LeftButton);
    // The held move went 56 pixels from the press, which would be a drag had the press been kept.
    // Comparing the whole list shows that neither a drag nor a click was logged.
    EXPECT_EQ(events, QStringList({"in b", "in badge", "out badge", "out b", "in other"}));
}

// The tree laid out anew between the press and the release (reset() with the root kept): the
// press goes on with what lies at the press point.
struct RelaidCase {
    // moved is how far right the held pointer goes before the release, with 0 for no move at all;
    // expected is the logged clicks and drags, empty for none.
    const char* name;
    QPointF release;
    double moved;
    const char* expected;
};

class PointerRelaid : public PointerTest, public ::testing::WithParamInterface<RelaidCase> {};

TEST_P(PointerRelaid, APressOutlastsALayoutOfTheSameTree)
{
    pointer.press({10, 10}, Qt::LeftButton, {});
    pointer.reset();
    if (GetParam().moved) pointer.move({10 + GetParam().moved, 10}, true);
    pointer.release(GetParam().release, Qt::LeftButton);
    // Hover entries are left out, as only the click or drag matters here.
    const QStringList acts = events.filter(QRegularExpression("^(click|drag)"));
    EXPECT_EQ(acts.join(","), GetParam().expected);
}

// In the last case the pointer ends over b, yet the drag belongs to a, where the press was. The
// names have no spaces because they become part of the test names, which allow only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, PointerRelaid,
                         ::testing::Values(RelaidCase{"SamePlace", {10, 10}, 0, "click a"},
                                           RelaidCase{"OtherRegion", {50, 10}, 0, ""},
                                           RelaidCase{"Dragged", {60, 10}, 50, "drag a"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PointerTest, APressForgottenWithItsTreeClicksNothingInTheNextOne)
{
    pointer.press({10, 10}, Qt::LeftButton, {});
    // Unlike reset(), setRoot() drops the press even when it is given the same tree again.
    pointer.setRoot(root.get());
    pointer.release({10, 10}, Qt::LeftButton);
    EXPECT_FALSE(events.contains("click a"));
}

TEST_F(PointerTest, AClickThatDropsTheTreeIsSafeAfterReset)
{
    Interaction dropping;
    // The handler destroys the tree while release() is still running. The dispatcher is reset
    // first, so that it lets go of its elements before they die, and release() must not touch them
    // once the handler returns.
    dropping.onClick = [this] {
        pointer.reset();
        root.reset();
    };
    a->setInteraction(std::move(dropping));
    pointer.press({10, 10}, Qt::LeftButton, {});
    pointer.release({10, 10}, Qt::LeftButton);
    EXPECT_EQ(root, nullptr);
    EXPECT_EQ(pointer.hovered(), nullptr);
}

} // namespace

#include "Tallik/Chat/Elements/ElementWidget.h"

#include <QTest>

namespace {

class ElementWidgetTest : public UiSupport::UiFixture {};

// The second box has no interaction: a click on it at y 45 must not count, and moving onto it must
// clear the cursor and tooltip that the first one set.
TEST_F(ElementWidgetTest, RoutesTheMouseToTheTreeAndShowsTheRegionsCursorAndTooltip)
{
    int clicks = 0;
    auto root = std::make_unique<Column>();
    Element& button = root->add(std::make_unique<FixedBox>(QSizeF(60, 30)));
    Interaction i;
    i.cursor = Qt::PointingHandCursor;
    i.tooltip = "Open";
    i.onClick = [&] { ++clicks; };
    button.setInteraction(std::move(i));
    root->add(std::make_unique<FixedBox>(QSizeF(60, 30)));
    ElementWidget w;
    // The widget now owns the tree, and button with it.
    w.setRoot(std::move(root));
    w.show();
    // The widget takes the size of its tree, here two boxes of 60 x 30 stacked without spacing.
    EXPECT_EQ(w.size(), QSize(60, 60));
    QTest::mouseMove(&w, {10, 10});
    EXPECT_EQ(w.cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(w.toolTip(), "Open");
    QTest::mouseClick(&w, Qt::LeftButton, {}, {10, 10});
    QTest::mouseClick(&w, Qt::LeftButton, {}, {10, 45});
    EXPECT_EQ(clicks, 1);
    QTest::mouseMove(&w, {10, 45});
    EXPECT_EQ(w.cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(w.toolTip(), "");
}

} // namespace
