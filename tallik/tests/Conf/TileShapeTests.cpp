#include "Tallik/Conf/TileShape.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <gtest/gtest.h>

#include <cstdlib>

using Tallik::Conf::TileShape;

namespace ConfTest {

namespace {

// The largest difference of a channel between two images of one size.
int largestDifference(const QImage& a, const QImage& b)
{
    int most = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            most = std::max({most, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                             std::abs(qBlue(p) - qBlue(q))});
        }
    return most;
}

QImage canvas(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(0xFF3060A0);
    return image;
}

// A picture in four colours, so that a band drawn from the wrong place shows.
QImage picture(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, (x < size.width() / 2) == (y < size.height() / 2) ? 0xFFE02020 : 0xFF20E080);
    return image;
}

} // namespace

// The split fills and clips as the whole antialiased rounded rectangle does: wide, square, one
// just two radii high, one too small to split, and a picture smaller than the shape and off its
// corner.
TEST(TileShapeTest, TheSplitPaintsThePixelsOfTheWholeShape)
{
    struct Case {
        QRect shape;
        QRect picture;
    };
    for (const Case& c : {Case{{0, 0, 314, 174}, {0, 0, 314, 174}}, Case{{3, 5, 60, 60}, {3, 5, 60, 60}},
                          Case{{0, 0, 120, 16}, {0, 0, 120, 16}}, Case{{2, 2, 12, 30}, {2, 2, 12, 30}},
                          Case{{0, 0, 200, 120}, {30, 4, 100, 112}}}) {
        const QSize size(c.shape.right() + 4, c.shape.bottom() + 4);
        const TileShape shape(c.shape);
        QPainterPath whole;
        whole.addRoundedRect(QRectF(c.shape), TileShape::kRadius, TileShape::kRadius);

        QImage filled = canvas(size), wanted = canvas(size);
        {
            QPainter p(&filled);
            shape.fill(p, QColor(0xFF2C2F36));
            QPainter q(&wanted);
            q.setRenderHint(QPainter::Antialiasing);
            q.fillPath(whole, QColor(0xFF2C2F36));
        }
        EXPECT_LE(largestDifference(filled, wanted), 2) << "fill of " << c.shape.width() << "x" << c.shape.height();

        const QImage pic = picture(c.picture.size());
        QImage drawn = canvas(size), clipped = canvas(size);
        {
            QPainter p(&drawn);
            shape.draw(p, c.picture.topLeft(), pic);
            QPainter q(&clipped);
            q.setRenderHint(QPainter::Antialiasing);
            q.setClipPath(whole);
            q.drawImage(c.picture.topLeft(), pic);
        }
        EXPECT_LE(largestDifference(drawn, clipped), 2) << "draw into " << c.shape.width() << "x" << c.shape.height();
        EXPECT_EQ(drawn.pixel(c.shape.center()), clipped.pixel(c.shape.center()));
    }
}

} // namespace ConfTest
