/*
 * Checks which overlay items exist, where they are put and what closes them. OverlayLayer calls
 * change the item list, the positioned slot or the tooltip at once, while drawing, placing and
 * deletion of removed content wait for the next turn. So a test can read the list straight after a
 * call but has to run turn() before it reads geometry or visibility. Expected places are worked
 * out by hand for the 800 x 600 root. Popups are placed against anchor widgets that are children
 * of that root.
 */
#include "KitFixture.h"
#include "Tallik/Widgets/Overlay/Barrier.h"
#include "Tallik/Widgets/Overlay/DropDownOverlayItem.h"
#include "Tallik/Widgets/Overlay/LTROverlayUnderWithSomeWidth.h"
#include "Tallik/Widgets/Overlay/LTWOverlayUnderWithSomeWidth.h"
#include "Tallik/Widgets/Overlay/OverlayUnderCenterItem.h"
#include "Tallik/Widgets/Overlay/OverlayUnderLeftItem.h"
#include "Tallik/Widgets/Overlay/OverlayUnderRightItem.h"
#include "Tallik/Widgets/Overlay/NotificationsOverlay.h"
#include "Tallik/Widgets/Overlay/OverlayAtPosition.h"
#include "Tallik/Widgets/Dialogs/TallikProgressDialog.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <QPointer>

#include <optional>
#include <vector>

using namespace Tallik::Widgets;

namespace {

class OverlayLayerTest : public Kit::KitFixture {
protected:
    // A direct child of the root, so the rectangle given is already in the coordinates the
    // expected places use.
    QWidget* anchorAt(QRect r)
    {
        auto* a = new QWidget(root());
        a->setObjectName("anchor");
        a->setGeometry(r);
        a->show();
        return a;
    }
    // A hidden widget gives an empty rectangle, so content that was not drawn cannot pass by a
    // geometry left over from before.
    QRect placed(QWidget* w) { return w->isVisible() ? w->geometry() : QRect(); }
};

// nextId itself uses up a number. The first call takes 1, so the two items get 2 and 3, and after
// item 3 is removed the next one is 4.
TEST_F(OverlayLayerTest, IdsStartAtOneRiseAndAreNeverReused)
{
    EXPECT_EQ(OverlayLayer::nextId(ctx()), 1);
    const int64_t a = OverlayLayer::pushDialog(ctx(), Kit::box(10, 10));
    const int64_t b = OverlayLayer::showAt(ctx(), {5, 5}, Kit::box(10, 10));
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 3);
    OverlayLayer::removeItem(ctx(), b);
    EXPECT_EQ(OverlayLayer::showAt(ctx(), {5, 5}, Kit::box(10, 10)), 4);

    // An id taken in advance removes its item before the item was ever drawn.
    const int64_t early = OverlayLayer::nextId(ctx());
    int disposed = 0;
    OverlayLayer::pushDialog(ctx(), Kit::box(10, 10), {true, early, [&] { ++disposed; }});
    // No turn has run since the push, so the item goes before it was drawn. Its onDispose must run
    // all the same, and the two items left are the first dialog and the one with id 4.
    OverlayLayer::removeItem(ctx(), early);
    EXPECT_EQ(disposed, 1);
    EXPECT_EQ(layer().items().size(), 2u);
}

TEST_F(OverlayLayerTest, ChangesOfOneTurnRedrawOnceAndNothingShowsBeforeItIsPlaced)
{
    QWidget* menu = Kit::box(100, 50, "menu");
    // At (790, 590) a 100 x 50 menu would end at (890, 640). It is moved in to end at (790, 590):
    // 790 - 100 = 690 and 590 - 50 = 540.
    OverlayLayer::showAt(ctx(), {790, 590}, menu);
    OverlayLayer::pushDialog(ctx(), Kit::box(200, 100));
    // Both calls leave the work to the scheduled rebuild, which turn() runs and which clears the
    // flag.
    EXPECT_TRUE(overlay()->rebuildScheduled());
    EXPECT_FALSE(menu->isVisible()) << "not shown before its place is known";
    turn();
    EXPECT_FALSE(overlay()->rebuildScheduled());
    EXPECT_EQ(placed(menu), QRect(690, 540, 100, 50)) << "ends 10 inside the right and bottom edges";
}

TEST_F(OverlayLayerTest, BarrierAndCatcherGoUnderTheTopmostDialogAndClosingItem)
{
    // A lone dialog: the barrier takes a click beside it and closes nothing.
    QWidget* lower = Kit::box(200, 100, "lower");
    OverlayLayer::pushDialog(ctx(), lower);
    turn();
    EXPECT_EQ(hit({10, 10}), overlay()->barrier());
    // A dialog does not close on an outside click, so there is no catcher while it is alone.
    EXPECT_EQ(overlay()->catcher(), nullptr);
    click({10, 10});
    turn();
    EXPECT_EQ(layer().items().size(), 1u);

    // Two dialogs: the one barrier sits under the upper one, over the lower.
    QWidget* upper = Kit::box(100, 50, "upper");
    OverlayLayer::pushDialog(ctx(), upper);
    turn();
    // This corner belongs to the lower dialog but is outside the smaller upper one. Hitting the
    // barrier here shows that it lies above the lower dialog.
    EXPECT_EQ(hit(lower->geometry().topLeft() + QPoint(2, 2)), overlay()->barrier());
    EXPECT_EQ(hit(upper->geometry().center()), upper);
    // With no id the call does not act on the dialog the user sees on top, but on the one opened
    // first.
    OverlayLayer::closeDialog(ctx());
    turn();
    ASSERT_EQ(layer().items().size(), 1u);
    EXPECT_EQ(layer().items()[0]->widget(), upper) << "a bare closeDialog closes the lowest dialog";

    // A menu over the dialog: a click outside it, even on the dialog, closes only the menu.
    QWidget* menu = Kit::box(80, 40, "menu");
    OverlayLayer::showAt(ctx(), {10, 10}, menu);
    turn();
    // The catcher lies under the menu but over the dialog, so the dialog cannot be clicked until
    // the menu is closed.
    EXPECT_EQ(hit(upper->geometry().center()), overlay()->catcher());
    click(upper->geometry().center());
    turn();
    ASSERT_EQ(layer().items().size(), 1u);
    EXPECT_EQ(layer().items()[0]->widget(), upper);
    // With the menu gone, the same kind of outside click meets the barrier again and the dialog
    // stays.
    click({5, 590});
    turn();
    EXPECT_EQ(layer().items().size(), 1u) << "beside the dialog nothing closes";

    // A right press on the catcher closes too.
    OverlayLayer::showAt(ctx(), {10, 10}, Kit::box(80, 40));
    turn();
    // Found before the press, because the release has to go to the same widget even though the
    // menu has been closed in between.
    QWidget* under = hit({700, 500});
    QTest::mousePress(under, Qt::RightButton, {}, QPoint(1, 1));
    turn();
    EXPECT_EQ(layer().items().size(), 1u) << "closed on the press";
    // The release belongs to a press that was already used. It must not go on to close the dialog
    // underneath.
    QTest::mouseRelease(under, Qt::RightButton, {}, QPoint(1, 1));
    EXPECT_EQ(layer().items().size(), 1u);
}

// Escape looks for the topmost item that allows it, not just at the top of the list. With a
// non-escapable dialog above an escapable menu, the menu is closed and the dialog stays. The key
// acts on release, and an open progress dialog keeps it from the items.
TEST_F(OverlayLayerTest, EscapeClosesTheTopmostEscapableItemOnRelease)
{
    struct Case {
        const char* what;
        bool menuBelowDialog; // an escapable menu under a non-escapable dialog
        bool progressOnTop;
        bool press, release;
        // Each case starts with two items, so 1 means the key closed one and 2 means it closed
        // none. The progress dialog is not in this count, as the last case shows: two items remain
        // while it is open.
        size_t left; // items left after the key
    } cases[] = {
        {"release closes", false, false, true, true, 1},
        {"press alone does nothing", false, false, true, false, 2},
        {"non-escapable dialog over an escapable menu: the menu goes", true, false, true, true, 1},
        {"the progress dialog above takes the key", false, true, true, true, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.menuBelowDialog) {
            OverlayLayer::showAt(ctx(), {10, 10}, Kit::box(80, 40, "menu"));
            OverlayLayer::pushDialog(ctx(), Kit::box(100, 50, "dialog"), {false, 0, nullptr});
        } else {
            // The first option is false for a dialog that Escape must not close. The one pushed
            // after it has default options and can be closed.
            OverlayLayer::pushDialog(ctx(), Kit::box(100, 50, "dialog"), {false, 0, nullptr});
            OverlayLayer::pushDialog(ctx(), Kit::box(100, 50, "escapable"));
        }
        if (c.progressOnTop) TallikProgressDialog::show(ctx());
        turn();
        key(Qt::Key_Escape, c.press, c.release);
        turn();
        ASSERT_EQ(layer().items().size(), c.left);
        if (c.menuBelowDialog) {
            // Tells which item went: had the key closed the top one, the menu would be left.
            EXPECT_EQ(layer().items()[0]->widget()->objectName(), "dialog");
        }
        // Hidden before the list is emptied, so that it cannot take the key in a later round.
        if (c.progressOnTop) TallikProgressDialog::hide(ctx());
        while (!layer().items().empty()) OverlayLayer::removeTopItem(ctx());
        turn();
    }
}

// The slot holds one positioned item apart from the list. It counts for hasItem even while a list
// item keeps it from being drawn, and it appears once the list is empty.
TEST_F(OverlayLayerTest, PositionedSlotWaitsForTheListAndClosesOnAnOutsideClickNotOnEscape)
{
    OverlayLayer::showAt(ctx(), {10, 10}, Kit::box(80, 40, "menu"));
    int slotGone = 0;
    QWidget* slot = Kit::box(60, 30, "slot");
    OverlayLayer::show(ctx(), slot, {100, 100, std::nullopt, std::nullopt, false, [&] { ++slotGone; }});
    turn();
    EXPECT_TRUE(OverlayLayer::hasItem(ctx()));
    EXPECT_FALSE(slot->isVisible()) << "kept, not drawn, while the list has an item";
    // Takes the menu and not the waiting slot, as the slot's appearance on the next turn shows.
    OverlayLayer::removeTopItem(ctx());
    turn();
    EXPECT_EQ(placed(slot), QRect(100, 100, 60, 30));

    // Both halves of the key are sent, since items close on the release; a press alone would prove
    // nothing about the slot.
    key(Qt::Key_Escape, true, true);
    turn();
    EXPECT_EQ(slotGone, 0) << "Escape does nothing to the slot";
    click({700, 500});
    turn();
    EXPECT_EQ(slotGone, 1);
    EXPECT_FALSE(OverlayLayer::hasItem(ctx()));
    // With list and slot both empty, the overlay widget hides itself and no longer covers the
    // page.
    EXPECT_FALSE(overlay()->isVisible());
}

TEST_F(OverlayLayerTest, RemoveTopItemLeavesTheTooltipAlone)
{
    // The tooltip is kept apart from the list, and the layer takes ownership of the item. With the
    // list empty, removeTopItem must not fall back on the tooltip, though hasItem does count it.
    OverlayLayer::showTooltip(ctx(),
                              std::make_unique<OverlayItem>(OverlayLayer::nextId(ctx()), Kit::box(10, 10),
                                                            OverlayItem::Flags{false, false, true, true}, nullptr));
    OverlayLayer::removeTopItem(ctx());
    turn();
    EXPECT_NE(OverlayLayer::tooltip(ctx()), nullptr);
    EXPECT_TRUE(OverlayLayer::hasItem(ctx()));
}

TEST_F(OverlayLayerTest, RemovalRunsOnDisposeAtOnceAndDeletesTheContentOnTheNextTurn)
{
    std::vector<std::string> events;
    // A QPointer turns null when its widget is deleted, which lets the test watch the deletion
    // without touching freed memory.
    QPointer<QWidget> content = Kit::box(50, 50);
    const int64_t id = OverlayLayer::pushDialog(ctx(), content, {true, 0, [&] { events.push_back("onDispose"); }});
    turn();
    // onDispose runs inside this call, while the content lives on until the next turn. Code inside
    // the content may therefore remove its own item and still return to a live widget.
    OverlayLayer::removeItem(ctx(), id);
    EXPECT_EQ(events, std::vector<std::string>{"onDispose"});
    EXPECT_FALSE(content.isNull());
    turn();
    EXPECT_TRUE(content.isNull());
    OverlayLayer::removeItem(ctx(), id); // unknown now: nothing
    // The root is not the content of an item, so this must do nothing, just like the id that is
    // already gone.
    OverlayLayer::removeWidget(ctx(), root());
    EXPECT_EQ(events.size(), 1u);
}

// The anchor spans 100 to 180 across and 200 to 220 down. By default showUnder leaves a gap of 10
// (y = 230) and showUnderWithSameWidth one of 2 (y = 222). showUnderRight adds its 4 both ways:
// 180 - 50 + 4 = 134 and 220 + 4 = 224. showUnderCenter centres on 140, so 40 wide starts at 120.
TEST_F(OverlayLayerTest, AnchoredItemsArePlacedByTheirRules)
{
    QWidget* a = anchorAt({100, 200, 80, 20});
    // Its right edge is at 790 and its bottom at 590. Under it, a 100 x 50 content would leave the
    // root and is moved in to (690, 540). Above it, the content ends 10 over the anchor, 580 - 10
    // - 50 = 520, and keeps 5 from the right edge, 800 - 5 - 100 = 695.
    QWidget* right = anchorAt({760, 580, 30, 10});
    struct Case {
        const char* what;
        std::function<void(QWidget* content)> show;
        QSize size;
        // showAtCenterOf puts the content's top left corner on the anchor's centre, 100 + 40 and
        // 200 + 10; it does not centre the content there. showAboveLeft leaves no gap, 200 - 30 =
        // 170, and showLeftOf ends where the anchor begins, 100 - 60 = 40.
        QRect expected;
    } cases[] = {
        {"showAt near the top-left stays",
         [&](QWidget* w) {
             // The 10 kept at the right and bottom edges has no match at the left and top: content
             // at (0, 0) is not pushed in.
             OverlayLayer::showAt(ctx(), {0, 0}, w);
         },
         {100, 50},
         {0, 0, 100, 50}},
        {"showUnder", [&](QWidget* w) { OverlayLayer::showUnder(ctx(), a, w); }, {50, 30}, {100, 230, 50, 30}},
        {"showUnderRight",
         [&](QWidget* w) { OverlayLayer::showUnderRight(ctx(), a, w, 4); },
         {50, 30},
         {134, 224, 50, 30}},
        {"showUnderCenter",
         [&](QWidget* w) { OverlayLayer::showUnderCenter(ctx(), 0, a, nullptr, w); },
         {40, 30},
         {120, 230, 40, 30}},
        {"showUnderWithSameWidth",
         [&](QWidget* w) { OverlayLayer::showUnderWithSameWidth(ctx(), a, w); },
         {40, 30},
         {100, 222, 80, 30}},
        {"showUnder at the bottom-right corner moves in",
         [&](QWidget* w) { OverlayLayer::showUnder(ctx(), right, w); },
         {100, 50},
         {690, 540, 100, 50}},
        {"showAboveRight keeps 5 from the right edge",
         [&](QWidget* w) { OverlayLayer::showAboveRight(ctx(), right, nullptr, w); },
         {100, 50},
         {695, 520, 100, 50}},
        {"showLeftOf",
         [&](QWidget* w) { OverlayLayer::showLeftOf(ctx(), a, nullptr, w); },
         {60, 30},
         {40, 200, 60, 30}},
        {"showAboveLeft", [&](QWidget* w) { OverlayLayer::showAboveLeft(ctx(), a, w); }, {60, 30}, {100, 170, 60, 30}},
        {"showAtCenterOf",
         [&](QWidget* w) { OverlayLayer::showAtCenterOf(ctx(), a, w); },
         {60, 30},
         {140, 210, 60, 30}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget* w = Kit::box(c.size.width(), c.size.height());
        c.show(w);
        turn();
        EXPECT_EQ(placed(w), c.expected);
        // Removed before the next case, so that what is drawn and measured is the new content
        // alone.
        OverlayLayer::removeTopItem(ctx());
        turn();
    }
}

TEST_F(OverlayLayerTest, AnItemWhoseAnchorIsGoneStaysWhereItWas)
{
    QWidget* a = anchorAt({100, 200, 80, 20});
    QWidget* w = Kit::box(50, 30);
    OverlayLayer::showUnder(ctx(), a, w);
    turn();
    // The item still refers to this anchor. On the redraw it has to notice that the anchor is gone
    // and fall back on the last place it worked out.
    delete a;
    // The new width leaves the expected place valid: 50 wide content at x = 100 needs no moving
    // in.
    root()->resize(820, 600); // a redraw
    turn();
    EXPECT_EQ(placed(w), QRect(100, 230, 50, 30));

    // Never found: the panic, and the item stays in the list.
    QWidget elsewhere; // in no window of this root
    OverlayLayer::showUnder(ctx(), &elsewhere, Kit::box(5, 5));
    turn();
    EXPECT_NE(allLogs().find("Fail get relatedTo render box for RelatedOverlayItem"), std::string::npos);
    // The item with the lost anchor and the one that could not be placed both stay; a failed
    // placement is logged and does not remove the item.
    EXPECT_EQ(layer().items().size(), 2u);
}

// Measured once, an anchored popup keeps its place by that size but shows its content at the
// content's own size: a list that grows after it opened is not cut to its first size.
TEST_F(OverlayLayerTest, AnAnchoredItemWhoseContentGrowsShowsItWhole)
{
    QWidget* a = anchorAt({100, 200, 80, 20});
    // Its bottom is at 595, so even one line under it would pass the root's edge and the popup has
    // to be moved in.
    QWidget* near = anchorAt({700, 575, 80, 20});
    struct Case {
        const char* what;
        QWidget* anchor;
        // A y of 0 marks a place that depends on the font's line height and is worked out in the
        // loop.
        QPoint at;
    } cases[] = {
        {"room below", a, {100, 230}},
        // Placed by its first size (moved in from the bottom edge); the grown content starts there.
        {"near the bottom edge", near, {700, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A content that asks for more room by its size hint (a label given more lines).
        auto* w = new QLabel("one");
        w->setStyleSheet("background: #ECF2FF;");
        w->setFixedWidth(50);
        w->setMargin(0);
        const int line = w->sizeHint().height();
        const int64_t id = OverlayLayer::showUnder(ctx(), c.anchor, w);
        turn();
        // Moved in from the bottom, the first size ends 10 above the edge. With a line of 16, for
        // example, y is 600 - (16 + 10) = 574. Across, 700 + 50 stays within the root, so x is
        // unchanged.
        const QPoint at = c.at.y() ? c.at : QPoint(700, 600 - (line + 10));
        ASSERT_EQ(placed(w), QRect(at, QSize(50, line)));
        w->setText("one\ntwo\nthree");
        const int grownHeight = w->sizeHint().height();
        // Guards the checks below: if the hint had not grown, an unchanged rectangle would pass as
        // a success.
        ASSERT_GT(grownHeight, line);
        // Tells the layer that the item has to be laid out again; the result is read after the
        // turn.
        OverlayLayer::onItemChanged(ctx(), id);
        turn();
        // The top left corner is the same as before in both cases. Near the bottom edge the item
        // is not moved in a second time for its new height.
        EXPECT_EQ(placed(w), QRect(at, QSize(50, grownHeight)));
        // The picture is for looking at. No check depends on it, and a failed save does not fail
        // the test.
        const QString dir = QString(TK_BINARY_DIR) + "/kit_gallery";
        QDir().mkpath(dir);
        root()->grab().save(dir + "/overlay-grown-" + QString(c.what).replace(' ', '-') + ".png");
        OverlayLayer::removeItem(ctx(), id);
        turn();
    }
}

// A null anchor is a case these calls have to survive: they log and return without adding an item.
TEST_F(OverlayLayerTest, SlotOperationsWithoutAnAnchorShowNothingAndLogThePanic)
{
    OverlayLayer::showAtCenterOf(ctx(), nullptr, Kit::box(5, 5));
    OverlayLayer::showAboveLeft(ctx(), nullptr, Kit::box(5, 5));
    EXPECT_FALSE(OverlayLayer::hasItem(ctx()));
    EXPECT_NE(allLogs().find("showAtCenterOf: Fail get render box for control, or context not valid"),
              std::string::npos);
    EXPECT_NE(allLogs().find("Fail get render box for control"), std::string::npos);
}

TEST_F(OverlayLayerTest, TheOlderUnderRightCallFindsItsWindowsOverlay)
{
    QWidget* a = anchorAt({100, 200, 80, 20});
    QWidget* menu = Kit::box(50, 30);
    // This form takes no context, so the overlay must be found through the anchor. With no gap
    // given the content touches the anchor's bottom and ends at its right edge: 180 - 50 = 130, y
    // = 220.
    OverlayLayer::showUnderRight(a, menu);
    turn();
    ASSERT_EQ(layer().items().size(), 1u);
    EXPECT_EQ(placed(menu), QRect(130, 220, 50, 30));
}

TEST_F(OverlayLayerTest, TheFocusHookRunsOnEveryChange)
{
    int told = 0;
    ctx().single<OverlayRoot>().onOverlayChanged = [&] { ++told; };
    const int64_t id = OverlayLayer::showAt(ctx(), {1, 1}, Kit::box(5, 5));
    OverlayLayer::removeItem(ctx(), id);
    // One call for the push and one for the removal. No turn was run, so the hook is called from
    // within the operations and not from the redraw.
    EXPECT_EQ(told, 2);
    EXPECT_FALSE(OverlayLayer::hasItem(ctx()));
}

TEST_F(OverlayLayerTest, EachAnchoredOperationPushesItsKindOfItem)
{
    QWidget* a = anchorAt({100, 200, 80, 20});
    a->setStyleSheet("background: #D7D8DB;");
    a->setAttribute(Qt::WA_StyledBackground);
    // Hands out a plain pointer to the item last pushed. The list owns it, so it must not be used
    // after removeTopItem.
    const auto top = [this] { return ctx().single<OverlayLayer>().items().back().get(); };
    const struct {
        const char* what;
        std::function<void(QWidget*)> show;
        // Checked by dynamic_cast, which also accepts a derived class. That is how the
        // notifications popup passes as an LTWOverlayUnderWithSomeWidth.
        std::function<bool(OverlayItem*)> isKind;
        QRect expected;
    } cases[] = {
        {"showUnder",
         [&](QWidget* w) { OverlayLayer::showUnder(ctx(), a, w, 6); },
         [](OverlayItem* i) { return dynamic_cast<OverlayUnderLeftItem*>(i) != nullptr; },
         {100, 226, 50, 30}},
        {"showUnderRight",
         [&](QWidget* w) { OverlayLayer::showUnderRight(ctx(), a, w, 4); },
         [](OverlayItem* i) { return dynamic_cast<OverlayUnderRightItem*>(i) != nullptr; },
         {134, 224, 50, 30}},
        {"showUnderCenter",
         [&](QWidget* w) { OverlayLayer::showUnderCenter(ctx(), 0, a, nullptr, w); },
         [](OverlayItem* i) { return dynamic_cast<OverlayUnderCenterItem*>(i) != nullptr; },
         {115, 230, 50, 30}},
        {"showUnderWithSameWidth",
         [&](QWidget* w) { OverlayLayer::showUnderWithSameWidth(ctx(), a, w); },
         [](OverlayItem* i) { return dynamic_cast<LTROverlayUnderWithSomeWidth*>(i) != nullptr; },
         {100, 222, 80, 30}},
        {"an owner's LTWOverlayUnderWithSomeWidth",
         [&](QWidget* w) {
             // An owner may build an item itself and hand it over; pushItem takes ownership. The
             // last argument is the gap, 220 + 3 = 223, and the width comes from the anchor, 80
             // and not the 50 the content asks for.
             OverlayLayer::pushItem(ctx(), std::make_unique<LTWOverlayUnderWithSomeWidth>(OverlayLayer::nextId(ctx()),
                                                                                          a, nullptr, w, 3));
         },
         [](OverlayItem* i) { return dynamic_cast<LTWOverlayUnderWithSomeWidth*>(i) && !i->needFixPos(); },
         {100, 223, 80, 30}},
        {"the notifications popup",
         [&](QWidget* w) {
             OverlayLayer::pushItem(ctx(), std::make_unique<NotificationsOverlay>(OverlayLayer::nextId(ctx()), a,
                                                                                  nullptr, w, 3));
         },
         [](OverlayItem* i) { return dynamic_cast<LTWOverlayUnderWithSomeWidth*>(i) != nullptr; },
         {100, 223, 80, 30}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget* w = Kit::box(50, 30);
        w->setStyleSheet("background: #3740F2;");
        w->setAttribute(Qt::WA_StyledBackground);
        c.show(w);
        // Asked before the turn: the item's kind is settled by the call, while its place is known
        // only after the redraw.
        EXPECT_TRUE(c.isKind(top()));
        turn();
        EXPECT_EQ(placed(w), c.expected);
        const QString dir = QString(TK_BINARY_DIR) + "/kit_gallery";
        QDir().mkpath(dir);
        root()->grab().save(dir + "/overlay-" + QString(c.what).replace(' ', '-') + ".png");
        OverlayLayer::removeTopItem(ctx());
        turn();
    }
}

// The kinds hold their place in the fields of their mixin: left and top, with the right edge's
// distance from the window's right edge, or with a width.
TEST_F(OverlayLayerTest, EachKindKeepsItsPlaceInItsMixinsFields)
{
    QWidget* a = anchorAt({100, 200, 80, 20});
    // Used for the item that holds a right edge. That edge is measured from the window's right
    // side, so an anchor ending at 180 gives 800 - 180 = 620.
    const int W = root()->width();
    const auto top = [this] { return ctx().single<OverlayLayer>().items().back().get(); };
    struct Edges {
        double left, top;
        // Left empty when the kind has no such field. A kind that holds a width must not also
        // report a right edge, and the comparison of the optionals checks that.
        std::optional<double> right, width;
    };
    const struct {
        const char* what;
        std::function<void(QWidget*)> show;
        Edges expected;
    } cases[] = {
        {"point", [&](QWidget* w) { OverlayLayer::showAt(ctx(), QPointF(30, 40), w); }, {30, 40, {}, {}}},
        {"under left", [&](QWidget* w) { OverlayLayer::showUnder(ctx(), a, w, 6); }, {100, 226, {}, {}}},
        {"under right", [&](QWidget* w) { OverlayLayer::showUnderRight(ctx(), a, w, 4); }, {134, 224, {}, {}}},
        {"under centre",
         [&](QWidget* w) { OverlayLayer::showUnderCenter(ctx(), 0, a, nullptr, w); },
         {115, 230, {}, {}}},
        {"same width, left and right",
         [&](QWidget* w) { OverlayLayer::showUnderWithSameWidth(ctx(), a, w); },
         {100, 222, double(W - 180), {}}},
        {"same width, left and width",
         [&](QWidget* w) {
             OverlayLayer::pushItem(ctx(), std::make_unique<LTWOverlayUnderWithSomeWidth>(OverlayLayer::nextId(ctx()),
                                                                                          a, nullptr, w, 3));
         },
         {100, 223, {}, 80}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.show(Kit::box(50, 30));
        // The fields are read after the redraw, because that is when an anchored item works out
        // its place.
        turn();
        Edges got{};
        // The mixins are templates over their base, so an item placed at a point and one placed by
        // an anchor need separate casts although both hold left and top.
        if (auto* lt = dynamic_cast<LTOverlayItem<RelatedOverlayItem>*>(top()))
            got = {lt->left, lt->top, {}, {}};
        else if (auto* at = dynamic_cast<LTOverlayItem<OverlayItem>*>(top()))
            got = {at->left, at->top, {}, {}};
        else if (auto* ltr = dynamic_cast<LTROverlayItem<RelatedOverlayItem>*>(top()))
            got = {ltr->left, ltr->top, ltr->right, {}};
        else if (auto* ltw = dynamic_cast<LTWOverlayItem<RelatedOverlayItem>*>(top()))
            got = {ltw->left, ltw->top, {}, ltw->width};
        else
            ADD_FAILURE() << "no position mixin";
        EXPECT_EQ(got.left, c.expected.left);
        EXPECT_EQ(got.top, c.expected.top);
        EXPECT_EQ(got.right, c.expected.right);
        EXPECT_EQ(got.width, c.expected.width);
        OverlayLayer::removeTopItem(ctx());
        turn();
    }
}

TEST_F(OverlayLayerTest, TheNotificationsPopupIsAsWideAsItsAnchorAndTakesThreeQuartersOfTheRoomBelow)
{
    auto* a = anchorAt(QRect(100, 80, 240, 40));
    // Asks for 2000 but may be shorter, as the notification list may.
    auto* list = new QWidget;
    (new QVBoxLayout(list))->addSpacerItem(new QSpacerItem(50, 2000, QSizePolicy::Minimum, QSizePolicy::Preferred));
    // The gap is 20, so the popup starts at 80 + 40 + 20 = 140.
    OverlayLayer::pushItem(ctx(),
                           std::make_unique<NotificationsOverlay>(OverlayLayer::nextId(ctx()), a, nullptr, list, 20));
    turn();
    // The room below is 600 - 140 = 460, and three quarters of it are 345. The list asks for far
    // more but can shrink, so the limit decides.
    EXPECT_EQ(placed(list), QRect(100, 140, 240, int((600 - 140) * 0.75)));
    // Worked out again when the window grows.
    root()->resize(800, 900);
    turn();
    // The limit follows the window and is not kept from the first placing: (900 - 140) * 0.75 =
    // 570.
    EXPECT_EQ(placed(list).height(), int((900 - 140) * 0.75));
    // A short list keeps its own height.
    OverlayLayer::removeTopItem(ctx());
    QWidget* few = Kit::box(50, 100, "few");
    OverlayLayer::pushItem(ctx(),
                           std::make_unique<NotificationsOverlay>(OverlayLayer::nextId(ctx()), a, nullptr, few, 20));
    turn();
    // The root is still 900 high, so the limit is 570 and the 100 asked for is within it. The
    // width is the anchor's 240 although the box asks for 50.
    EXPECT_EQ(placed(few), QRect(100, 140, 240, 100));
}

} // namespace

namespace {

TEST_F(OverlayLayerTest, KeysGoToTheTopItemNotToThePageUnderIt)
{
    auto* pageField = new QLineEdit(root());
    pageField->show();
    pageField->setFocus();
    // focusWidget() of a window's top widget tells which child would get the keys, even when the
    // window is not active. The check makes sure the page had the focus, so that the later change
    // is due to the dialog.
    ASSERT_EQ(root()->focusWidget(), pageField);
    auto* dialog = new QWidget;
    auto* dialogField = new QLineEdit(dialog);
    dialog->setMinimumSize(200, 100);
    OverlayLayer::pushDialog(ctx(), dialog);
    turn();
    // Opening the dialog is enough: nothing here calls setFocus on its field. Without the move,
    // typing would go on into the page under the barrier.
    EXPECT_EQ(root()->focusWidget(), dialogField) << "the window's focus moved into the dialog";
}

} // namespace

namespace {

TEST_F(OverlayLayerTest, ADropDownIsAsWideAsItsAnchorAndEndsSixteenAboveTheBottom)
{
    auto* a = new QWidget(root());
    a->setGeometry(100, 200, 240, 30);
    a->show();
    QWidget* shortList = Kit::box(50, 100, "short");
    const int64_t id = DropDownOverlayItem::show(ctx(), 0, nullptr, a, shortList);
    turn();
    // The item's widget is the box around the list, not the list passed in, so its height includes
    // the padding.
    const QRect r = layer().items().back()->widget()->geometry();
    // The anchor ends at 230 and the box starts 10 below it.
    EXPECT_EQ(r.topLeft(), QPoint(100, 240));
    EXPECT_EQ(r.width(), 240);
    EXPECT_GE(r.height(), 100 + 16) << "the list and the box's padding";
    OverlayLayer::removeItem(ctx(), id);

    QWidget* longList = Kit::box(50, 2000, "long");
    const int64_t longId = DropDownOverlayItem::show(ctx(), 0, nullptr, a, longList);
    turn();
    // QRect::bottom() is the last row inside the rectangle, hence the + 1. The list of 2000 is cut
    // so that the box ends at 584.
    EXPECT_EQ(layer().items().back()->widget()->geometry().bottom() + 1, 600 - 16);
    OverlayLayer::removeItem(ctx(), longId);

    // A list that grows after the drop-down opened (its rows arrive) makes the box taller.
    QWidget* growing = Kit::box(50, 100, "growing");
    const int64_t growingId = DropDownOverlayItem::show(ctx(), 0, nullptr, a, growing);
    turn();
    const int first = layer().items().back()->widget()->geometry().height();
    // The test raises the list's minimum height by 100 and expects the box to grow by just that,
    // so the padding stays the same and the first height is not kept.
    growing->setMinimumSize(50, 200);
    OverlayLayer::onItemChanged(ctx(), growingId);
    turn();
    EXPECT_EQ(layer().items().back()->widget()->geometry().height(), first + 100);
}

} // namespace

namespace {

TEST_F(OverlayLayerTest, ARouteScreenTakesEscapeForItsOwnClose)
{
    // Pushed with default options, so Escape would close this dialog if the route did not come
    // first.
    OverlayLayer::pushDialog(ctx(), Kit::box(100, 50));
    turn();
    int closes = 0;
    auto* screen = new Barrier(root(), QColor(0x80, 0x80, 0x80, 0x80));
    screen->setGeometry(root()->rect());
    screen->show();
    // Registers the screen together with its close callback. Escape then runs the callback and
    // goes no further; the screen itself stays up until its owner takes it down.
    ctx().single<OverlayRoot>().setRoute(screen, [&] { ++closes; });
    key(Qt::Key_Escape, true, true);
    turn();
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(layer().items().size(), 1u) << "the dialog under the screen stays";
    // The route is cleared before the screen is deleted, so that the overlay root is not left with
    // a route to a widget that is gone.
    ctx().single<OverlayRoot>().setRoute(nullptr);
    delete screen;
}

// Unlike pushDialog, which stacks, showDialog first closes one dialog, the oldest. Of three
// dialogs opened, two remain and the second is now the lowest. The list is read without a turn,
// since it changes within the call.
TEST_F(OverlayLayerTest, ShowDialogClosesTheLowestDialogFirst)
{
    QWidget* first = Kit::box(10, 10, "first");
    QWidget* second = Kit::box(10, 10, "second");
    OverlayLayer::pushDialog(ctx(), first);
    OverlayLayer::pushDialog(ctx(), second);
    OverlayLayer::showDialog(ctx(), Kit::box(10, 10, "third"));
    ASSERT_EQ(layer().items().size(), 2u);
    EXPECT_EQ(layer().items()[0]->widget(), second);
}

} // namespace
