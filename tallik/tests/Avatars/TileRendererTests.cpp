// The avatar renderer: which tile a description gives, the ring kinds' sizes and colours, the
// gradients, the +N tile and the grid's composition.
#include "AvatarFixture.h"
#include "Tallik/Widgets/Avatars/Avatar2.h"
#include "Tallik/Widgets/Avatars/AvatarClipTarget.h"
#include "Tallik/Widgets/Avatars/AvatarStack.h"

#include <QPointer>

using Tallik::Widgets::Avatar2;
using Tallik::Widgets::AvatarBorderType;
using Tallik::Widgets::AvatarClipTarget;
using TKD::TkdAvatarInfo;

namespace {

using TileRenderer = AvatarFixture;

// The default of -1 stands for no plus count.
TkdAvatarInfo info(QString url, QString initials, bool tallik, int index, int plus = -1)
{
    TkdAvatarInfo i;
    i.url = std::move(url);
    i.initials = std::move(initials);
    i.isTallik = tallik;
    i.defaultIndex = index;
    i.plus = plus;
    return i;
}

// Sets the two fields the tests vary and leaves the rest of the style at its defaults.
Avatar2::Style style(AvatarBorderType border, double radius = 4)
{
    Avatar2::Style s;
    s.border = border;
    s.borderRadius = radius;
    return s;
}

// The stop is an index, not a position, and at() requires it to exist, so callers check the number
// of stops first.
QRgb stopColour(const QLinearGradient& g, int stop)
{
    return g.stops().at(stop).second.rgba();
}

} // namespace

// The address is looked at before the count. An https address gives the picture even with a count
// of 3; an address of another scheme gives the default tile, and a count of 5 does not turn it
// into a plus tile. Without an address, the count must be above zero, so 0 and -1 both end in the
// default tile.
TEST_F(TileRenderer, DescriptionChoosesPicturePlusOrDefault)
{
    struct Case {
        const char* url;
        int plus;
        const char* tile;
    } cases[] = {
        {"https://cdn.example/a.png", 3, "avatarPicture"}, // the plus count counts only without an address
        {"", 12, "avatarPlus"},
        {"", 0, "avatarDefault"},
        {"", -1, "avatarDefault"},
        {"http://cdn.example/a.png", 0, "avatarDefault"}, // only https goes to the network
        {"file:///etc/passwd", 0, "avatarDefault"},
        {"http://cdn.example/a.png", 5, "avatarDefault"},
    };
    for (const Case& c : cases) {
        std::unique_ptr<QWidget> w(Avatar2::buildWidget(ctx(), info(c.url, "AB", false, 1, c.plus), 40, 40));
        EXPECT_EQ(w->objectName(), c.tile) << c.url << " " << c.plus;
    }
}

TEST_F(TileRenderer, PlusTileDropsTheStatusAndReadsTheCount)
{
    // QPointer becomes null when its widget is destroyed. As the tile is still alive at the last
    // check, a null pointer there shows that the builder deleted the unused status itself.
    QPointer<QWidget> status = new QWidget;
    status->setFixedSize(12, 12);
    std::unique_ptr<QWidget> w(Avatar2::buildWidget(ctx(), info("", "", false, 0, 12), 40, 40, {}, status));
    EXPECT_EQ(w->objectName(), "avatarPlus");
    EXPECT_EQ(w->accessibleName(), "+12");
    EXPECT_EQ(w->size(), QSize(40, 40));
    EXPECT_TRUE(status.isNull());
}

// The status starts at 40 - 12 + 4 = 32 on both axes and ends at 44, so the stack grows to 44 by
// 44 while the tile keeps its 40 by 40 at the origin.
TEST_F(TileRenderer, StatusSitsFourPixelsBeyondTheBottomRightCorner)
{
    auto* status = new QWidget;
    status->setFixedSize(12, 12);
    std::unique_ptr<QWidget> w(Avatar2::buildWidget(ctx(), info("", "AB", true, 1), 40, 40, {}, status));
    auto* stack = dynamic_cast<Tallik::Widgets::AvatarStack*>(w.get());
    ASSERT_NE(stack, nullptr);
    EXPECT_EQ(stack->tile()->geometry(), QRect(0, 0, 40, 40));
    EXPECT_EQ(status->geometry(), QRect(32, 32, 12, 12));
    EXPECT_EQ(stack->size(), QSize(44, 44));
}

// The builder takes the height before the width: the arguments 32, 40 give a widget 40 wide and 32
// high. A dual border adds 3 to each dimension, giving 43 by 35, whether or not isTallik is set,
// and the default and picture tiles must agree on this.
TEST_F(TileRenderer, DualGrowsByThreeForEveryoneSingleKeepsTheSize)
{
    struct Case {
        AvatarBorderType border;
        bool tallik;
        QSize size;
    } cases[] = {
        {AvatarBorderType::none, true, {40, 32}},    {AvatarBorderType::single, true, {40, 32}},
        {AvatarBorderType::single, false, {40, 32}}, {AvatarBorderType::dual, true, {43, 35}},
        {AvatarBorderType::dual, false, {43, 35}},
    };
    for (const Case& c : cases) {
        std::unique_ptr<QWidget> def(Avatar2::buildWidget(ctx(), info("", "AB", c.tallik, 1), 32, 40, style(c.border)));
        std::unique_ptr<QWidget> pic(Avatar2::buildWidget(ctx(), info("https://a.example/p", "", c.tallik, 1), 32, 40,
                                                          style(c.border)));
        EXPECT_EQ(def->size(), c.size) << int(c.border) << c.tallik;
        EXPECT_EQ(pic->size(), c.size) << int(c.border) << c.tallik;
    }
}

// In C++ the remainder of a negative number is negative or zero, so -1 and -8 both give -1 and
// have to be moved up to row 6. On the other side, 9 lands on row 2 and 7 wraps to row 0.
TEST_F(TileRenderer, GradientRowIsTheNonNegativeRemainderOfSeven)
{
    struct Case {
        int64_t index;
        QRgb bottom, top;
    } cases[] = {{0, 0xFF588F, 0xFA9ABA}, {9, 0x3B7CFF, 0x49B9FF},  {-1, 0xF5A760, 0xFFC796},
                 {6, 0xF5A760, 0xFFC796}, {-8, 0xF5A760, 0xFFC796}, {7, 0xFF588F, 0xFA9ABA}};
    for (const Case& c : cases) {
        const QLinearGradient g = Avatar2::bgColor(c.index);
        // Stops the test here on a wrong count, since the lines below index both stops.
        ASSERT_EQ(g.stops().size(), 2) << c.index;
        EXPECT_EQ(g.stops()[0].first, 0.0);
        EXPECT_DOUBLE_EQ(g.stops()[1].first, 0.9822);
        // The table holds colours without alpha, so the opaque alpha byte is added before
        // comparing.
        EXPECT_EQ(stopColour(g, 0), 0xFF000000u | c.bottom) << c.index;
        EXPECT_EQ(stopColour(g, 1), 0xFF000000u | c.top) << c.index;
        // Widget y grows downwards, so a start with the larger y means the gradient begins at the
        // bottom.
        EXPECT_GT(g.start().y(), g.finalStop().y()); // bottom to top
    }
}

// With isTallik set, a dual border reads from the left as ring, white gap, then gradient. Without
// it the same space is kept but left transparent at the edge, and the tile is already there at x =
// 3. A single border draws its ring only when isTallik is set; otherwise the gradient reaches the
// edge.
TEST_F(TileRenderer, RingsAndFramesByBorderKind)
{
    // Index 2: a blue gradient; the left edge's middle pixel and those 2 and 5 px in.
    const QRgb ring = Avatar2::kRingColor;
    struct Case {
        AvatarBorderType border;
        bool tallik;
        int x;
        QRgb colour; // 0: transparent
    } cases[] = {
        {AvatarBorderType::single, true, 0, ring},      {AvatarBorderType::single, false, 0, 0xFF3B9AFF},
        {AvatarBorderType::dual, true, 0, ring},        {AvatarBorderType::dual, true, 2, 0xFFFFFFFF},
        {AvatarBorderType::dual, true, 5, 0xFF3B9AFF},  {AvatarBorderType::dual, false, 0, 0},
        {AvatarBorderType::dual, false, 3, 0xFF3B9AFF}, {AvatarBorderType::none, true, 0, 0xFF3B9AFF},
    };
    for (const Case& c : cases) {
        const Avatar2::Style s = style(c.border);
        // The image gets exactly the frame's outer size, so x = 0 is the outermost column for the
        // larger dual frame too.
        const QSizeF outer = Avatar2::frameOf(s, c.tallik, 40, 40, false).outer;
        const QImage image = painted(outer.toSize(), 1, [&](QPainter& p) {
            Avatar2::paintDefault(ctx(), p, {0, 0}, info("", "AB", c.tallik, 2), 40, 40, s);
        });
        // The middle row stays clear of the rounded corners, and the small x values stay clear of
        // the initials.
        const QRgb px = image.pixel(c.x, image.height() / 2);
        SCOPED_TRACE(std::to_string(int(c.border)) + (c.tallik ? " service x=" : " other x=") + std::to_string(c.x));
        if (c.colour == 0)
            EXPECT_LT(qAlpha(px), 40) << std::hex << px;
        else
            EXPECT_TRUE(near(px, c.colour, 40)) << std::hex << px;
    }
}

TEST_F(TileRenderer, RadiusZeroGivesSquareCornersFourRoundsThem)
{
    for (double r : {0.0, 4.0}) {
        const QImage image = painted({40, 40}, 1, [&](QPainter& p) {
            Avatar2::paintDefault(ctx(), p, {0, 0}, info("", "", false, 3), 40, 40, style(AvatarBorderType::none, r));
        });
        // Comparing two conditions covers both radii in one line: the corner must be fully opaque
        // at radius 0 and must not be at radius 4.
        EXPECT_EQ(qAlpha(image.pixel(0, 0)) == 255, r == 0) << r;
        EXPECT_EQ(qAlpha(image.pixel(20, 0)), 255);
    }
}

TEST_F(TileRenderer, PlusTileTextIsDarkOnGreyHalfTheHeight)
{
    const QImage image = painted({40, 40}, 1, [&](QPainter& p) { Avatar2::paintPlus(p, {0, 0}, 12, 40, 40); });
    EXPECT_TRUE(near(image.pixel(2, 20), Avatar2::kPlusBackground, 2));
    // The start values are crossed on purpose: if no dark pixel is found, bottom stays below top
    // and the assertion after the loop fails.
    int top = 40, bottom = -1;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            if (near(image.pixel(x, y), 0xFF172B4D, 60)) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    ASSERT_GE(bottom, top);
    // Digits of a 20 px face stand about 13 px high.
    EXPECT_GE(bottom - top + 1, 11);
    // The limits of 11 and 16 leave some room around the expected height, as the digits differ
    // between faces.
    EXPECT_LE(bottom - top + 1, 16);
    EXPECT_EQ(Avatar2::plusText(12), "+12");
}

// With one tile and no rounding there is nothing to compose, so the very same pointer comes back.
// The child gets no clip, and neither the dual border nor the 40 by 40 box changes its 19 by 19
// size.
TEST_F(TileRenderer, GridOfOneWithRadiusZeroIsTheChildUnchanged)
{
    QWidget* child = Avatar2::buildDefaultWidget(ctx(), info("", "A", false, 0), 19, 19);
    std::unique_ptr<QWidget> w(Avatar2::buildGridWidget({child}, 0, AvatarBorderType::dual, 40, 40));
    EXPECT_EQ(w.get(), child);
    EXPECT_TRUE(dynamic_cast<AvatarClipTarget*>(child)->clips().isEmpty());
    EXPECT_EQ(child->size(), QSize(19, 19));
}

TEST_F(TileRenderer, GridOfThreeRoundsTheTopRowAndOnlyTheThirdTilesBottom)
{
    // The tiles are built with radius 0, so the rounding seen in the picture comes from the grid.
    // The box of 39 holds two tiles of 19 with a gap of 1.
    std::vector<QWidget*> tiles;
    for (int i = 0; i < 3; ++i)
        tiles.push_back(Avatar2::buildDefaultWidget(ctx(), info("", "", false, i), 19, 19,
                                                    style(AvatarBorderType::none, 0)));
    std::unique_ptr<QWidget> grid(Avatar2::buildGridWidget(tiles, 8, AvatarBorderType::none, 39, 39));
    const QImage image = shot(grid.get());
    EXPECT_LT(qAlpha(image.pixel(0, 0)), 60);  // top row: top-left
    EXPECT_LT(qAlpha(image.pixel(38, 0)), 60); // top-right
    EXPECT_LT(qAlpha(image.pixel(0, 18)), 60); // the row's bottom-left corner too
    EXPECT_EQ(qAlpha(image.pixel(10, 10)), 255);
    const QRect third = tiles[2]->geometry();
    // (39 - 19) / 2 = 10 from the left, and 19 + 1 = 20 from the top.
    EXPECT_EQ(third.left(), 10); // centred under the row
    EXPECT_EQ(third.top(), 20);
    EXPECT_EQ(qAlpha(image.pixel(third.left(), third.top())), 255);   // square top
    // bottom() is the last row inside the tile, 20 + 19 - 1 = 38, so this pixel still belongs to
    // it.
    EXPECT_LT(qAlpha(image.pixel(third.left(), third.bottom())), 60); // rounded bottom
    save(image, "grid-3-r8-dpr1");
}

// The dual border grows the box from 39 to 42 and moves the first tile to (2, 2). The third and
// fourth tiles share the second row, in order from left to right.
TEST_F(TileRenderer, GridOfFourFillsTheBoxAndDualInsetsIt)
{
    std::vector<QWidget*> tiles;
    for (int i = 0; i < 4; ++i)
        tiles.push_back(Avatar2::buildDefaultWidget(ctx(), info("", "", false, i), 19, 19,
                                                    style(AvatarBorderType::none, 0)));
    std::unique_ptr<QWidget> grid(Avatar2::buildGridWidget(tiles, 4, AvatarBorderType::dual, 39, 39));
    EXPECT_EQ(grid->size(), QSize(42, 42));
    EXPECT_EQ(tiles[0]->pos(), QPoint(2, 2));
    EXPECT_EQ(tiles[3]->pos().y(), tiles[2]->pos().y());
    EXPECT_GT(tiles[3]->pos().x(), tiles[2]->pos().x());
    // Each tile carries exactly one clip here, unlike the lone tile with radius 0, which has none.
    for (QWidget* t : tiles) EXPECT_EQ(dynamic_cast<AvatarClipTarget*>(t)->clips().size(), 1);
}
