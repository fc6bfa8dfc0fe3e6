/*
 * Checks the sizes and positions that columns, rows, stacks and image boxes work out for an
 * offered width. Each test builds boxes of known size, calls layout with that width, and only then
 * compares the returned size and the children's pos() and size(), since layout is what places
 * them. The column and image checks are table-driven: one test body runs once per case struct,
 * whose name labels a failure.
 */
#include "Tallik/Chat/Elements/Column.h"
#include "Tallik/Chat/Elements/FixedBox.h"
#include "Tallik/Chat/Elements/ImageBox.h"
#include "Tallik/Chat/Elements/Label.h"
#include "Tallik/Chat/Elements/Row.h"
#include "Tallik/Chat/Elements/Spacer.h"
#include "Tallik/Chat/Elements/Stack.h"

#include "UiSupport/UiFixture.h"

#include <gtest/gtest.h>

using namespace Tallik::Chat::Elements;

namespace {

class RowLayout : public UiSupport::UiFixture {};
class StackLayout : public UiSupport::UiFixture {};

std::unique_ptr<FixedBox> fixed(double w, double h)
{
    return std::make_unique<FixedBox>(QSizeF(w, h));
}

// width is what layout is offered and size the expected outer size, padding included. The two x
// values are measured from the column's outer left edge, for the 100 wide and the 40 wide child.
struct ColumnCase {
    const char* name;
    CrossAlign align;
    bool fill;
    double width;
    QSizeF size;
    double xOfWide;
    double xOfNarrow;
};

// By name: the default printer reads the padding bytes too.
void PrintTo(const ColumnCase& c, std::ostream* os)
{
    *os << c.name;
}

class ColumnLayout : public UiSupport::UiFixture, public ::testing::WithParamInterface<ColumnCase> {};

TEST_P(ColumnLayout, PlacesChildrenInsideThePaddingWithSpacing)
{
    const ColumnCase& c = GetParam();
    BoxStyle style;
    // Left, top, right and bottom all differ, so a mixed-up side changes the expected numbers.
    style.padding = QMarginsF(10, 5, 20, 7);
    Column col(style);
    col.setSpacing(4);
    col.setCrossAlign(c.align);
    col.setFillWidth(c.fill);
    col.add(fixed(100, 30));
    col.add(fixed(40, 10));
    // The height is the same in every case: 5 + 30 + 4 + 10 + 7 = 56, with spacing between the
    // children but not after the last.
    EXPECT_EQ(col.layout(c.width), c.size) << c.name;
    EXPECT_EQ(col.children()[0]->pos(), QPointF(c.xOfWide, 5)) << c.name;
    EXPECT_EQ(col.children()[1]->pos(), QPointF(c.xOfNarrow, 5 + 30 + 4)) << c.name;
}

// Without fill the column shrinks to 10 + 100 + 20 = 130 and aligns within the widest child: the
// narrow one has 60 to spare and starts at 10 + 30 = 40 or 10 + 60 = 70. With fill the inner width
// is 500 - 30 = 470, so the children end there and start at 380 and 440. An offer of 80 caps the
// width even though the wide child needs 130.
INSTANTIATE_TEST_SUITE_P(
    Cases, ColumnLayout,
    ::testing::Values(ColumnCase{"start", CrossAlign::start, false, 500, {130, 56}, 10, 10},
                      ColumnCase{"center", CrossAlign::center, false, 500, {130, 56}, 10, 40},
                      ColumnCase{"end", CrossAlign::end, false, 500, {130, 56}, 10, 70},
                      ColumnCase{"fill end", CrossAlign::end, true, 500, {500, 56}, 380, 440},
                      ColumnCase{"narrower than a child", CrossAlign::start, false, 80, {80, 56}, 10, 10}));

TEST_F(RowLayout, ASpacerPushesTheLastChildToTheRightEdge)
{
    Row row;
    row.setSpacing(6);
    row.setCrossAlign(CrossAlign::center);
    row.add(fixed(24, 24));
    row.add(std::make_unique<Spacer>());
    row.add(fixed(50, 10));
    EXPECT_EQ(row.layout(300), QSizeF(300, 24));
    // The spacer is a child like the others, so there is a gap of 6 on both sides of it, 12 in
    // all.
    EXPECT_EQ(row.children()[1]->size().width(), 300 - 24 - 50 - 12);
    // 24 + 6 + 214 + 6 = 250 across, and (24 - 10) / 2 = 7 down from centring in the tallest
    // child.
    EXPECT_EQ(row.children()[2]->pos(), QPointF(250, 7));
}

TEST_F(RowLayout, FlexChildrenShareTheRestByTheirFactorsAndOthersShrinkWrap)
{
    Row flexed;
    flexed.add(fixed(40, 10));
    flexed.addFlex(std::make_unique<Spacer>(), 1);
    flexed.addFlex(std::make_unique<Spacer>(), 3);
    flexed.layout(240);
    // The fixed child takes 40 of the 240; the remaining 200 is split 1 to 3, and the last child
    // starts at 40 + 50 = 90.
    EXPECT_EQ(flexed.children()[1]->size().width(), 50);
    EXPECT_EQ(flexed.children()[2]->size().width(), 150);
    EXPECT_EQ(flexed.children()[2]->pos().x(), 90);

    Row plain;
    plain.setSpacing(5);
    plain.add(fixed(40, 10));
    plain.add(fixed(30, 20));
    EXPECT_EQ(plain.layout(240), QSizeF(75, 20)) << "no flexible child: the row is as wide as its children";
}

TEST_F(RowLayout, ALaterChildGetsOnlyTheWidthLeft)
{
    Row row;
    row.add(fixed(150, 10));
    auto* label = &row.add(std::make_unique<Label>(QString(200, 'x'), QFont(), Qt::black));
    row.layout(200);
    // 200 - 150 leaves 50, far too little for 200 letters, so the shown text must end in an
    // ellipsis (U+2026).
    EXPECT_LE(label->size().width(), 50);
    EXPECT_TRUE(static_cast<Label*>(label)->shown().endsWith(QChar(0x2026)));
}

TEST_F(StackLayout, AlignsEachChildInTheLargestChild)
{
    Stack stack;
    stack.add(fixed(200, 100));
    stack.addAligned(fixed(20, 20), Qt::AlignRight | Qt::AlignBottom);
    stack.addAligned(fixed(40, 10), Qt::AlignCenter);
    EXPECT_EQ(stack.layout(500), QSizeF(200, 100));
    // The largest child sets the area of 200 x 100: bottom right gives 200 - 20 and 100 - 20, the
    // centre gives (200 - 40) / 2 and (100 - 10) / 2.
    EXPECT_EQ(stack.children()[1]->pos(), QPointF(180, 80));
    EXPECT_EQ(stack.children()[2]->pos(), QPointF(80, 45));
}

struct ImageCase {
    const char* name;
    QSizeF natural;
    QSizeF max;
    double width;
    QSizeF size;
};

class ImageFit : public UiSupport::UiFixture, public ::testing::WithParamInterface<ImageCase> {};

TEST_P(ImageFit, SizesFromMetadataKeepingTheAspectNeverUpscaling)
{
    const ImageCase& c = GetParam();
    ImageBox image(c.natural, c.max);
    EXPECT_EQ(image.layout(c.width), c.size) << c.name;
    // No pixels were ever set, so the size above came from the natural size alone.
    EXPECT_FALSE(image.hasImage());
}

INSTANTIATE_TEST_SUITE_P(Cases, ImageFit,
                         ::testing::Values(ImageCase{"small stays", {100, 50}, {300, 300}, 500, {100, 50}},
                                           ImageCase{"wide to max width", {1200, 600}, {300, 400}, 500, {300, 150}},
                                           ImageCase{"tall to max height", {600, 1200}, {300, 300}, 500, {150, 300}},
                                           ImageCase{
                                               "width narrower than max", {1200, 600}, {300, 300}, 120, {120, 60}},
                                           ImageCase{"no metadata", {0, 0}, {300, 300}, 500, {0, 0}}));

} // namespace
