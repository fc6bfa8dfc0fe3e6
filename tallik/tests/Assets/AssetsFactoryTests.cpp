/*
 * Checks the factory functions that turn a call into a ready icon control. Two tests run tables of
 * expectations through one shared check, which builds the widget and compares its size, picture
 * name and tint. Two more grab a finished control and look at its pixels, for the colour of a
 * tinted icon and for the placing of a logo in its box. The widgets come back without a parent, so
 * each test holds them in a unique_ptr.
 */
#include "AssetFixture.h"
#include "Tallik/Assets.h"
#include "Tallik/Style/IconView.h"

#include <QDir>

#include <algorithm>
#include <functional>
#include <memory>

using Tallik::Assets;
using Tallik::Style::IconView;

namespace {

using AssetsFactoryTest = AssetFixture;

// One row of a table: how to build the control and what it must then be. The size is width by
// height, and an empty tint means the picture keeps its own colours.
struct Expect {
    const char* member;
    std::function<QWidget*(TKD::UiContext&)> make;
    const char* asset; // null: an empty box
    QSize size;
    std::optional<QRgb> tint;
};

void check(TKD::UiContext& ctx, const Expect& e)
{
    SCOPED_TRACE(e.member);
    std::unique_ptr<QWidget> w(e.make(ctx));
    ASSERT_NE(w, nullptr);
    // Size, minimum and maximum must all agree, which fixes the control so that a layout can
    // neither stretch nor squeeze it.
    EXPECT_EQ(w->size(), e.size);
    EXPECT_EQ(w->minimumSize(), e.size);
    EXPECT_EQ(w->maximumSize(), e.size);
    // The cast tells an icon from an empty box: it gives null when the widget is no IconView,
    // which is what a row without an asset expects.
    auto* icon = dynamic_cast<IconView*>(w.get());
    if (!e.asset) {
        EXPECT_EQ(icon, nullptr);
        return;
    }
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->name(), QString("assets/img/") + e.asset);
    // Stops here on a mismatch, since the next step reads the value of both tints.
    ASSERT_EQ(icon->tint().has_value(), e.tint.has_value());
    if (e.tint) {
        EXPECT_EQ(icon->tint()->rgba(), *e.tint);
    }
    // A second call is a new control.
    std::unique_ptr<QWidget> again(e.make(ctx));
    // The first control is still alive at this point, so the second cannot have been given its old
    // address, and different pointers mean different widgets.
    EXPECT_NE(again.get(), w.get());
}

} // namespace

TEST_F(AssetsFactoryTest, EachIconHasItsAssetSizeAndColour)
{
    // The factories that take a size want the height first: check(c, 10, 14) must come out 14 wide
    // and 10 high. The calls without a size pin the defaults.
    const Expect table[] = {
        {"add", [](auto& c) { return Assets::add(c, QColor(0xFF38A727)); }, "plus.svg", {16, 16}, 0xFF38A727},
        {"alert", [](auto& c) { return Assets::alert(c); }, "alert-circle.svg", {16, 16}, 0xFF172B4D},
        {"check", [](auto& c) { return Assets::check(c, 10, 14); }, "check.svg", {14, 10}, 0xFF3740F2},
        {"chevronDown",
         [](auto& c) { return Assets::chevronDown(c, 20, 18); },
         "chevron-down.svg",
         {18, 20},
         0xFF172B4D},
        {"chevronDown red",
         [](auto& c) { return Assets::chevronDown(c, 8, 8, QColor::fromRgba(0xFFFF5F5F)); },
         "chevron-down.svg",
         {8, 8},
         0xFFFF5F5F},
        {"chevronDownBold",
         [](auto& c) { return Assets::chevronDownBold(c); },
         "chevron-down-bold.svg",
         {12, 12},
         0xFF172B4D},
        {"chevronRight", [](auto& c) { return Assets::chevronRight(c); }, "chevron-right.svg", {12, 12}, 0xFF172B4D},
        {"delete", [](auto& c) { return Assets::deleteIcon(c); }, "trash.svg", {14, 14}, 0xFFFF5F5F},
        {"dotsVertical",
         [](auto& c) { return Assets::dotsVertical(c, 24, 6); },
         "dots-vertical.svg",
         {6, 24},
         0xFF8993A4},
        {"nobody", [](auto& c) { return Assets::nobody(c); }, "nobody.svg", {20, 20}, 0xFF4D4E50},
        {"notFound", [](auto& c) { return Assets::notFound(c); }, "rainy_clouds.svg", {140, 108}, std::nullopt},
    };
    for (const Expect& e : table) check(ctx(), e);
}

TEST_F(AssetsFactoryTest, CardBrandsByTheirExactNames)
{
    // The returned function keeps the bare pointer, which stays valid because every brand passed
    // in is a string literal.
    const auto card = [](const char* brand) {
        return [brand](TKD::UiContext& c) { return Assets::creditCard(c, brand); };
    };
    // A brand has to match letter for letter: "JCB" finds its logo, while "jcb" gives the empty 52
    // x 44 box, as do an empty or unknown name. Visa and Master Card have a 52 x 52 box of their
    // own.
    const Expect table[] = {
        {"Visa Card", card("Visa Card"), "cc/visa.svg", {52, 52}, 0xFF1434CB},
        {"Master Card", card("Master Card"), "cc/master.svg", {52, 52}, std::nullopt},
        {"American Express", card("American Express"), "cc/amex.svg", {52, 44}, std::nullopt},
        {"Discover Card", card("Discover Card"), "cc/discover.svg", {52, 44}, std::nullopt},
        {"Diners Club", card("Diners Club"), "cc/diners.svg", {52, 44}, std::nullopt},
        {"JCB", card("JCB"), "cc/jcb.svg", {52, 44}, std::nullopt},
        {"visa card", card("visa card"), nullptr, {52, 44}, std::nullopt},
        {"VISA CARD", card("VISA CARD"), nullptr, {52, 44}, std::nullopt},
        {"jcb", card("jcb"), nullptr, {52, 44}, std::nullopt},
        {"empty", card(""), nullptr, {52, 44}, std::nullopt},
        {"other", card("Union Pay"), nullptr, {52, 44}, std::nullopt},
    };
    for (const Expect& e : table) check(ctx(), e);
}

TEST_F(AssetsFactoryTest, AnIconControlPaintsItsPictureInItsColour)
{
    std::unique_ptr<QWidget> check(Assets::check(ctx(), 40, 40));
    const QImage image = check->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(image.size(), QSize(40, 40));
    int covered = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            // Partly covered edge pixels are skipped, as their colour may be rounded; the opaque
            // ones must match exactly.
            if (qAlpha(p) < 255) continue;
            ++covered;
            EXPECT_EQ(p, 0xFF3740F2u) << x << "," << y;
        }
    // A blank control would pass the loop above, so some pixels must really be covered.
    EXPECT_GT(covered, 20);
    // The corner lies outside the tick and has to stay clear, so the control paints no ground of
    // its own.
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
}

TEST_F(AssetsFactoryTest, ACardLogoIsScaledToFitItsBoxWithItsProportionsKept)
{
    // The badge logos are square: in 52 x 44 they stand 44 x 44 in the middle, clear at the sides.
    for (const char* brand : {"American Express", "Discover Card", "Diners Club", "JCB"}) {
        SCOPED_TRACE(brand);
        std::unique_ptr<QWidget> logo(Assets::creditCard(ctx(), brand));
        const QImage image = logo->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        QDir().mkpath(QString(TK_BINARY_DIR) + "/grabs");
        image.save(QString(TK_BINARY_DIR) + "/grabs/card_logo_" + QString(brand).toLower().replace(' ', '_') + ".png");
        ASSERT_EQ(image.size(), QSize(52, 44));
        // Start values beyond both edges: a blank grab would leave 52 and -1 and fail both
        // comparisons.
        int left = image.width(), right = -1;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qAlpha(image.pixel(x, y)) > 0) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        // A 44 px logo centred in 52 leaves (52 - 44) / 2 = 4 clear columns on each side, so it
        // covers columns 4 to 47.
        EXPECT_EQ(left, 4);
        EXPECT_EQ(right, 47);
    }
}
