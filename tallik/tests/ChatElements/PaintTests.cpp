/*
 * Paints element trees into images and reads single pixels back to check colours, clipping,
 * placeholders and tints. A tree must be laid out before it is rendered, because the sample points
 * rely on its computed size. Animated elements run on the fixture's clock, which the tests advance
 * by hand, and ElementTestHost counts the repaints they ask for. The last test puts a whole tree
 * into a widget and checks the widget's size before grabbing it.
 */
#include "Tallik/Chat/Elements/Column.h"
#include "Tallik/Chat/Elements/ElementWidget.h"
#include "Tallik/Chat/Elements/FixedBox.h"
#include "Tallik/Chat/Elements/Icon.h"
#include "Tallik/Chat/Elements/ImageBox.h"
#include "Tallik/Chat/Elements/Label.h"
#include "Tallik/Chat/Elements/ProgressRing.h"
#include "Tallik/Chat/Elements/Row.h"
#include "Tallik/Chat/Elements/Spinner.h"

#include "ElementTestHost.h"
#include "UiSupport/UiFixture.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"

#include <QPainter>

#include <gtest/gtest.h>

using namespace Tallik::Chat::Elements;
using ChatElements::ElementTestHost;
namespace KitColors = Tallik::Widgets::KitColors;

namespace {

// render() paints an already laid out element onto a ground of a known colour, so a pixel that
// still has that colour was not painted over. The image may be larger than the element, which lets
// a test look past its edges.
class ElementPaintTest : public UiSupport::UiFixture {
protected:
    static QImage render(const Element& e, QSize size, QColor ground = Qt::white)
    {
        QImage img(size, QImage::Format_ARGB32_Premultiplied);
        img.fill(ground);
        QPainter p(&img);
        e.paint(p);
        return img;
    }
};

TEST_F(ElementPaintTest, ABoxPaintsItsRoundedBackgroundAndBorderAroundItsChildren)
{
    BoxStyle style;
    style.padding = QMarginsF(10, 10, 10, 10);
    style.background = QColor::fromRgba(KitColors::lightAccent);
    style.radius = 12;
    style.borderColor = QColor::fromRgba(KitColors::red);
    style.borderWidth = 2;
    Column col(style);
    col.add(std::make_unique<FixedBox>(QSizeF(80, 40)));
    ASSERT_EQ(col.layout(300), QSizeF(100, 60));
    // The image is 20 larger each way than the 100 x 60 box, leaving room to sample outside it.
    const QImage img = render(col, {120, 80});
    EXPECT_EQ(img.pixel(50, 30), KitColors::lightAccent) << "inside";
    // Full red in the very first pixel row means the border lies inside the box rather than
    // straddling its edge.
    EXPECT_EQ(img.pixel(50, 0), KitColors::red) << "border on the top edge";
    EXPECT_EQ(img.pixel(0, 0), 0xFFFFFFFF) << "the corner is rounded off";
    EXPECT_EQ(img.pixel(110, 30), 0xFFFFFFFF) << "nothing past the box";
}

TEST_F(ElementPaintTest, AClippingBoxCutsItsPictureToTheRoundedShape)
{
    BoxStyle style;
    style.radius = 16;
    style.clip = true;
    Column col(style);
    auto& image = static_cast<ImageBox&>(col.add(std::make_unique<ImageBox>(QSizeF(64, 64))));
    col.layout(64);
    QImage red(8, 8, QImage::Format_ARGB32);
    red.fill(QColor::fromRgba(KitColors::red));
    image.setImage(red);
    const QImage img = render(col, {64, 64});
    EXPECT_EQ(img.pixel(32, 32), KitColors::red);
    // With a radius of 16 the corner's circle is centred on (16, 16); this pixel is about 20 away
    // from it, so the clip must remove it.
    EXPECT_EQ(img.pixel(1, 1), 0xFFFFFFFF);
}

TEST_F(ElementPaintTest, APictureShowsThePlaceholderUntilItsPixelsArriveAndThenRepaints)
{
    ElementTestHost host;
    ImageBox image(QSizeF(200, 100), QSizeF(100, 100));
    image.setHost(&host);
    image.layout(300);
    // 200 x 100 fitted into 100 x 100 is 100 x 50, so this samples the middle of the picture.
    EXPECT_EQ(render(image, {100, 50}).pixel(50, 25), ImageBox::kPlaceholder);
    QImage green(4, 2, QImage::Format_ARGB32);
    green.fill(QColor::fromRgba(KitColors::green));
    image.setImage(green);
    // Rendering asks the host for nothing; the one request comes from setImage.
    EXPECT_EQ(host.repaints, 1);
    EXPECT_EQ(render(image, {100, 50}).pixel(50, 25), KitColors::green);
}

TEST_F(ElementPaintTest, AnIconPaintsItsAssetInTheTint)
{
    Icon icon(ctx(), "assets/img/plus.svg", QSizeF(24, 24), QColor::fromRgba(KitColors::accent));
    EXPECT_EQ(icon.layout(500), QSizeF(24, 24));
    // The transparent ground lets alpha tell the icon's own pixels from the empty ones.
    const QImage img = render(icon, {24, 24}, Qt::transparent);
    int tinted = 0;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x)
            if (qAlpha(img.pixel(x, y)) == 255) {
                ++tinted;
                EXPECT_EQ(img.pixel(x, y), KitColors::accent);
            }
    // Without this an icon that painted nothing would pass, as the loop would have compared no
    // pixel.
    EXPECT_GT(tinted, 10);
}

TEST_F(ElementPaintTest, ARingTurnsWhileInTheCacheAreaAndStopsOutsideIt)
{
    ElementTestHost host;
    ProgressRing ring(ctx(), 32, 3, QColor::fromRgba(KitColors::accent), 0.5);
    ring.setHost(&host);
    ring.layout(100);
    // Layout alone must not start the animation, so an element that is never painted costs no
    // frames.
    EXPECT_FALSE(ring.ticker().running());
    const QImage first = render(ring, {32, 32});
    EXPECT_TRUE(ring.ticker().running()) << "painting starts the frames";
    clock().advance(FrameTicker::kFrameMs * 10);
    // One repaint request per frame.
    EXPECT_EQ(host.repaints, 10);
    EXPECT_NE(render(ring, {32, 32}), first) << "the arc turned";

    host.inCache = false;
    // The ring notices that it has left the cache area on its next frame: that frame stops the
    // ticker and asks for no repaint, so the count below stays at 10.
    clock().advance(FrameTicker::kFrameMs);
    EXPECT_FALSE(ring.ticker().running());
    clock().advance(FrameTicker::kFrameMs * 5);
    EXPECT_EQ(host.repaints, 10);
}

TEST_F(ElementPaintTest, ARingClampsItsValueAndASpinnerHasNone)
{
    ProgressRing ring(ctx(), 20, 2, Qt::black, 1.7);
    // Values are held to the range 0 to 1, both in the constructor and in setValue.
    EXPECT_EQ(ring.value(), 1.0);
    ring.setValue(-3);
    EXPECT_EQ(ring.value(), 0.0);
    Spinner spinner(ctx(), 20, 2, Qt::black);
    // A spinner reports an empty optional rather than 0, which would be a valid progress.
    EXPECT_FALSE(spinner.value().has_value());
}

TEST_F(ElementPaintTest, AWidgetHostsATreeAndGrabsIt)
{
    BoxStyle bubble;
    bubble.padding = QMarginsF(12, 8, 12, 8);
    bubble.background = QColor::fromRgba(KitColors::lightGreyFill);
    bubble.radius = 12;
    auto col = std::make_unique<Column>(bubble);
    col->setSpacing(6);
    col->add(std::make_unique<Label>("Plain label in a bubble", Tallik::Widgets::KitFont::regular(14),
                                     QColor::fromRgba(KitColors::darkText)));
    auto row = std::make_unique<Row>();
    row->setSpacing(8);
    row->setCrossAlign(CrossAlign::center);
    row->add(std::make_unique<Icon>(ctx(), "assets/img/check.svg", QSizeF(16, 16)));
    row->add(std::make_unique<ProgressRing>(ctx(), 20, 2, QColor::fromRgba(KitColors::accent), 0.7));
    row->add(std::make_unique<Spinner>(ctx(), 20, 2, QColor::fromRgba(KitColors::accent)));
    col->add(std::move(row));
    col->add(std::make_unique<ImageBox>(QSizeF(400, 200), QSizeF(160, 160), 8));
    ElementWidget w;
    onWhite(w);
    w.setRoot(std::move(col));
    w.show();
    // The label's height depends on the font, so it is read from the laid out tree instead of
    // being written as a number.
    const int labelHeight = int(w.root()->children()[0]->size().height());
    // The picture, 400 x 200 fitted to 160 x 80, is the widest child and sets the width, with 12
    // of padding on each side. The height adds the label, the row at its tallest child's 20 and
    // the picture, with two gaps of 6 and 8 of padding at top and bottom.
    EXPECT_EQ(w.size(), QSize(160 + 24, 8 + labelHeight + 6 + 20 + 6 + 80 + 8));
    grab(w, "chat_elements_bubble");
}

} // namespace
