/*
 * Checks that icons are painted from the asset files, in one tint or in their own colours, and
 * that names without a usable file paint nothing. inkOf() reduces a painting to its set of solid
 * colours, so the test compares colours and not shapes.
 */
#include "KitFixture.h"
#include "Tallik/Widgets/Controls/AssetIcon.h"
#include "Tallik/Widgets/Controls/TintedIcon.h"

#include <QImage>
#include <QPainter>

#include <functional>
#include <set>

using namespace Tallik::Widgets;

namespace {

// The colours a painting left on a transparent 24 x 24 canvas (alpha above half only).
std::set<QRgb> inkOf(const std::function<void(QPainter&)>& paint)
{
    QImage img(24, 24, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    paint(p);
    p.end();
    // Only pixels with alpha 255 are taken, so the half-covered edge pixels of a shape add no
    // mixed colours.
    std::set<QRgb> ink;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qAlpha(img.pixel(x, y)) == 255) ink.insert(img.pixel(x, y) | 0xFF000000);
    return ink;
}

class AssetIcons : public KitFixture {};

} // namespace

TEST_F(AssetIcons, ComeFromTheWindowsAssetsTintedOrInTheirOwnColours)
{
    const QRectF r(0, 0, 24, 24);
    const auto tinted = inkOf([&](QPainter& p) { TintedIcon::paint(ctx(), p, r, "assets/img/close.svg", Qt::red); });
    EXPECT_EQ(tinted, (std::set<QRgb>{0xFFFF0000})) << "a tint replaces every colour";
    const auto own = inkOf([&](QPainter& p) { TintedIcon::paint(ctx(), p, r, "assets/img/trash.svg", std::nullopt); });
    EXPECT_TRUE(own.count(0xFFFF5F5F)) << "the trash keeps its red";
    EXPECT_TRUE(TintedIcon::has(ctx(), "assets/img/close.svg"));
    // Names without a file and a path that climbs out of assets with .. are both refused: has() is
    // false and painting leaves the canvas empty.
    for (const char* missing : {"", "assets/img/no-such-icon.svg", "assets/../CMakeLists.txt"}) {
        EXPECT_FALSE(TintedIcon::has(ctx(), missing)) << missing;
        EXPECT_TRUE(inkOf([&](QPainter& p) { TintedIcon::paint(ctx(), p, r, missing, Qt::red); }).empty()) << missing;
    }

    int taps = 0;
    AssetIcon icon(ctx(), "assets/img/search.svg", {22, 22}, QColor(Qt::blue), [&] { ++taps; });
    EXPECT_EQ(icon.size(), QSize(22, 22));
    const QImage grabbed = icon.grab().toImage();
    // One pure blue pixel is enough, and both loops stop at it; blended edge pixels would not
    // match.
    bool blue = false;
    for (int y = 0; y < grabbed.height() && !blue; ++y)
        for (int x = 0; x < grabbed.width() && !blue; ++x) blue = grabbed.pixel(x, y) == 0xFF0000FF;
    EXPECT_TRUE(blue) << "the widget draws the tinted picture";
    EXPECT_TRUE(icon.isTappable());
}
