/*
 * Checks the popup menu on three levels: the colours worked out from a single item, the cells of a
 * menu built but not shown, and a menu shown in the overlay layer and then clicked. Tests of a
 * shown menu share one order: showAt, then turn(), then a lookup by object name under root(),
 * which has to be repeated for a later menu. Whether a menu is open is read from OverlayLayer, not
 * from the widget. The last test stands apart and compares the shared popup decoration with the
 * box that the overlay layer builds.
 */
#include "KitFixture.h"
#include "Tallik/Widgets/Layout/RoundBox.h"
#include "Tallik/Widgets/Overlay/ContextMenu.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"
#include "Tallik/Widgets/Theme/Style.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Controls/RoundLink.h"

#include <QGraphicsDropShadowEffect>
#include <QLayout>

#include <memory>
#include <vector>

using namespace Tallik::Widgets;

namespace {

class ContextMenuTest : public Kit::KitFixture {
protected:
    // Searches again on each call and gives null when no such widget exists or it has another
    // type, so tests assert on it before going through it.
    ContextMenu* menu() { return dynamic_cast<ContextMenu*>(root()->findChild<QWidget*>("contextMenu")); }
};

// The alpha in the constant is replaced by the opacity, so the default of 1 gives an opaque colour
// whatever the top byte holds. QColor compares 16-bit components: 0.5 set here is not equal to an
// 8-bit alpha of 128.
QColor rgba(QRgb c, qreal opacity = 1)
{
    QColor q = QColor::fromRgba(c);
    q.setAlphaF(opacity);
    return q;
}

TEST_F(ContextMenuTest, RowColoursFollowStateStyleAndMarks)
{
    using D = MIDecoration;
    // The cases pin down which rule wins. Destructive turns the text red only where there is no
    // icon to carry the red. Active fills the background with the icon's usual colour and makes
    // the icon white, but the blue decoration beats that white. Disabled halves the red, yet turns
    // a normal row grey.
    struct Case {
        const char* what;
        CMItem item;
        QColor text, icon;
        // nullopt expects that no background is reported at all, which differs from a transparent
        // colour.
        std::optional<QColor> background;
    } cases[] = {
        {"normal", {"A", nullptr, "i"}, rgba(KitColors::darkText), rgba(KitColors::darkText), std::nullopt},
        {"normal with background",
         {"A", nullptr, "i", MIState::enabled, MIStyle::normal, {D::iconBackground}},
         rgba(KitColors::darkText),
         rgba(KitColors::darkText),
         rgba(KitColors::lightGreyFill)},
        {"normal active",
         {"A", nullptr, "i", MIState::active},
         rgba(KitColors::darkText),
         Qt::white,
         rgba(KitColors::darkText)},
        {"normal disabled",
         {"A", nullptr, "i", MIState::disabled, MIStyle::normal, {D::iconBackground}},
         rgba(KitColors::grey),
         rgba(KitColors::grey),
         rgba(KitColors::lightGreyFill)},
        {"destructive with an icon: text stays dark",
         {"A", nullptr, "i", MIState::enabled, MIStyle::destructive},
         rgba(KitColors::darkText),
         rgba(KitColors::red),
         std::nullopt},
        {"destructive without an icon",
         {"A", nullptr, "", MIState::enabled, MIStyle::destructive},
         rgba(KitColors::red),
         rgba(KitColors::red),
         std::nullopt},
        {"destructive disabled without an icon",
         {"A", nullptr, "", MIState::disabled, MIStyle::destructive},
         rgba(KitColors::red, 0.5),
         rgba(KitColors::red, 0.5),
         std::nullopt},
        {"destructive active",
         {"A", nullptr, "i", MIState::active, MIStyle::destructive},
         rgba(KitColors::darkText),
         Qt::white,
         rgba(KitColors::red)},
        {"destructive with background",
         {"A", nullptr, "i", MIState::enabled, MIStyle::destructive, {D::iconBackground}},
         rgba(KitColors::darkText),
         rgba(KitColors::red),
         rgba(KitColors::red, 0.1)},
        {"blue icon",
         {"A", nullptr, "i", MIState::active, MIStyle::destructive, {D::iconForegroundBlue}},
         rgba(KitColors::darkText),
         rgba(KitColors::selectionBlue),
         rgba(KitColors::red)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The colours come from the item alone, so no menu has to be built or shown for this.
        const auto got = ContextMenu::colorsOf(c.item);
        EXPECT_EQ(got.text, c.text);
        EXPECT_EQ(got.icon, c.icon);
        EXPECT_EQ(got.iconBackground, c.background);
    }
}

TEST_F(ContextMenuTest, OneIconGivesEveryRowAnIconCell)
{
    // An empty text makes a separator, and it still takes a row number: "Two" is row 2, and row 1
    // exists without a text cell.
    ContextMenu plain(ctx(), {{"One"}, {""}, {"Two"}});
    EXPECT_FALSE(plain.hasIcons());
    EXPECT_EQ(plain.iconCell(0), nullptr);
    EXPECT_EQ(plain.textCell(1), nullptr) << "a separator";

    // Only row 0 has a picture, but row 1 gets a cell too, which keeps the texts of both rows in
    // one column.
    ContextMenu mixed(ctx(), {{"One", nullptr, "assets/img/x.svg"}, {"Two"}});
    EXPECT_TRUE(mixed.hasIcons());
    ASSERT_NE(mixed.iconCell(1), nullptr) << "a round icon without a picture";
    // The cast is unchecked and relies on icon cells being RoundLink. The row has neither picture
    // nor action, yet its cell must not look disabled.
    EXPECT_FALSE(static_cast<RoundLink*>(mixed.iconCell(1))->disabled());
}

TEST_F(ContextMenuTest, ChoosingAnItemClosesTheMenuBeforeItsActionAndDisabledItemsDoNothing)
{
    std::vector<std::string> ran;
    // Starts as true, so the check at the end passes only if the action ran and found the overlay
    // already empty.
    bool openWhenRun = true;
    ContextMenu::showAt(ctx(),
                        {{"Open", [&] { ran.push_back("open"), openWhenRun = OverlayLayer::hasItem(ctx()); }, "i"},
                         {"Locked", [&] { ran.push_back("locked"); }, "i", MIState::disabled}},
                        {20, 20});
    turn();
    ASSERT_NE(menu(), nullptr);
    // This pointer stays usable through both clicks below only because a disabled row leaves the
    // menu open.
    QWidget* locked = menu()->textCell(1);
    EXPECT_EQ(locked->cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(menu()->textCell(0)->cursor().shape(), Qt::PointingHandCursor);
    clickOn(locked);
    // Text and icon are separate widgets with their own click handling, so both have to be tried
    // on the disabled row.
    clickOn(menu()->iconCell(1));
    EXPECT_TRUE(ran.empty());
    EXPECT_TRUE(OverlayLayer::hasItem(ctx())) << "the menu stays open";

    // The result is read straight after the click, without turn(): closing and the action both
    // happen inside the click itself.
    clickOn(menu()->iconCell(0));
    EXPECT_EQ(ran, std::vector<std::string>{"open"});
    EXPECT_FALSE(openWhenRun);
}

TEST_F(ContextMenuTest, ACheckedItemWithAChevronShowsOnlyTheCheck)
{
    // The last value marks the item as checked. This menu is not under root(), so its parts are
    // looked up from the menu and not through menu().
    ContextMenu m(ctx(), {{"A", nullptr, "", MIState::enabled, MIStyle::normal, {MIDecoration::withChevron}, true}});
    EXPECT_NE(m.findChild<QWidget*>("menuCheck"), nullptr);
    EXPECT_EQ(m.findChild<QWidget*>("menuChevron"), nullptr);
}

TEST_F(ContextMenuTest, AMenuNearTheBottomRightCornerEndsTenInside)
{
    // The point lies 5 from each edge of an 800 by 600 window, too close for a menu to fit, so it
    // is moved back until its far edges are at 800 - 10 = 790 and 600 - 10 = 590.
    ContextMenu::showAt(ctx(), {{"First item"}, {"Second item"}}, {795, 595});
    turn();
    const QRect r = menu()->geometry();
    // QRect::right() is left + width - 1, one short of the real edge, hence the + 1; bottom()
    // works the same way.
    EXPECT_EQ(r.right() + 1, 790);
    EXPECT_EQ(r.bottom() + 1, 590);
}

TEST_F(ContextMenuTest, ARightClickOnARegionOpensTheMenuWhereItWasAndAnOutsideClickClosesIt)
{
    auto* area = new QWidget(root());
    area->setGeometry(100, 100, 200, 200);
    area->show();
    // The callback must receive the point in root coordinates. For the click at (150, 160) a point
    // relative to the area would be (50, 60), and the menu would open in the wrong place.
    ContextMenu::region(ctx(), area, [&](QPointF at) { ContextMenu::showAt(ctx(), {{"Copy"}, {"Paste"}}, at); });
    click({150, 160}, Qt::RightButton);
    turn();
    ASSERT_NE(menu(), nullptr);
    EXPECT_EQ(menu()->geometry().topLeft(), QPoint(150, 160));
    // Well outside the area, which ends at 300 in both directions, so this click cannot count as
    // another one on the region.
    click({600, 500});
    turn();
    EXPECT_FALSE(OverlayLayer::hasItem(ctx()));
}

} // namespace

TEST_F(ContextMenuTest, ATextRowIsItsLineHeightAndPaddingHigh)
{
    ContextMenu::showAt(ctx(), {{"One"}, {"Two"}}, {20, 20});
    turn();
    ASSERT_NE(menu(), nullptr);
    // 16 px text at line height 1.256875, 6 above and below: rows 32 apart.
    EXPECT_EQ(menu()->textCell(0)->height(), 32);
    // 16 x 1.256875 is 20.11, and with 12 of padding 32.11, which gives 32 whole pixels. Tops that
    // are exactly one height apart also show that no spacing is added between rows.
    EXPECT_EQ(menu()->textCell(1)->geometry().top() - menu()->textCell(0)->geometry().top(), 32);
}

// The menu, the layer's default box and a drop-down are drawn from the one popup decoration:
// white, radius 8, the wide shadow around the box and the blur-1 shadow as its ring.
TEST(PopupBoxDecoration, IsTheOneLookOfThePopupBoxes)
{
    const BoxDecoration& d = Style::popupBoxDecoration1();
    EXPECT_EQ(&d, &Style::popupBoxDecoration1()) << "made once";
    EXPECT_EQ(d.fill, QColor(Qt::white));
    EXPECT_EQ(d.radius, 8);
    // Stops the test here if the count differs, since both entries are indexed below. Their order
    // matters too: the ring comes first, the wide shadow second.
    ASSERT_EQ(d.shadows.size(), 2u);
    EXPECT_EQ(d.shadows[0].color, 0x18172B4Du);
    EXPECT_EQ(d.shadows[0].blur, 1);
    EXPECT_EQ(d.shadows[0].offset, QPointF(0, 0));
    EXPECT_EQ(d.shadows[1].color, 0x18172B4Du);
    EXPECT_EQ(d.shadows[1].blur, 26);
    EXPECT_EQ(d.shadows[1].offset, QPointF(0, 2));

    // The box has no parent, so the test owns it and deletes it at the end.
    std::unique_ptr<QWidget> box(OverlayLayer::defaultBox(new QWidget));
    auto* round = dynamic_cast<RoundBox*>(box.get());
    ASSERT_TRUE(round);
    EXPECT_EQ(round->fill(), QColor(Qt::white));
    EXPECT_EQ(round->radius(), 8);
    EXPECT_EQ(round->layout()->contentsMargins(), QMargins(8, 8, 8, 8));
    // A widget can hold only one graphics effect, so it carries the wide shadow, the second entry
    // above with blur 26 and offset (0, 2), and not the ring.
    auto* shadow = qobject_cast<QGraphicsDropShadowEffect*>(round->graphicsEffect());
    ASSERT_TRUE(shadow);
    EXPECT_EQ(shadow->blurRadius(), 26);
    EXPECT_EQ(shadow->offset(), QPointF(0, 2));
    // fromRgba keeps the alpha byte 0x18; the QColor constructor that takes a QRgb would drop it
    // and give an opaque colour.
    EXPECT_EQ(shadow->color(), QColor::fromRgba(0x18172B4D));
}
