#include "Tallik/Assets.h"

#include "Tallik/Style/AssetStore.h"
#include "Tallik/Style/IconView.h"
#include "Tallik/Widgets/Theme/KitColors.h"

#include <array>
#include <optional>

namespace Tallik {

namespace {

namespace Kit = Widgets::KitColors;

QWidget* icon(TKD::UiContext& ctx, const char* name, int height, int width, std::optional<QColor> tint, QWidget* parent)
{
    return new Style::IconView(ctx, QString("assets/img/") + name, QSize(width, height), tint, parent);
}

QColor argb(QRgb c)
{
    return QColor::fromRgba(c);
}

struct CardRow {
    const char* brand;
    const char* asset;
    int height; // 0: as the logo's proportions give at width 52
    std::optional<QRgb> tint;
};

constexpr int kCardWidth = 52;
constexpr int kCardHeight = 44;

constexpr std::array<CardRow, 6> cards{{
    {"Visa Card", "cc/visa.svg", 0, Assets::cardBlue},
    {"Master Card", "cc/master.svg", 0, std::nullopt},
    {"American Express", "cc/amex.svg", kCardHeight, std::nullopt},
    {"Discover Card", "cc/discover.svg", kCardHeight, std::nullopt},
    {"Diners Club", "cc/diners.svg", kCardHeight, std::nullopt},
    {"JCB", "cc/jcb.svg", kCardHeight, std::nullopt},
}};

} // namespace

QWidget* Assets::add(TKD::UiContext& ctx, QColor color, QWidget* parent)
{
    return icon(ctx, "plus.svg", 16, 16, color, parent);
}

QWidget* Assets::alert(TKD::UiContext& ctx, QWidget* parent)
{
    return icon(ctx, "alert-circle.svg", 16, 16, argb(Kit::darkText), parent);
}

QWidget* Assets::check(TKD::UiContext& ctx, int height, int width, QWidget* parent)
{
    return icon(ctx, "check.svg", height, width, argb(Kit::accent), parent);
}

QWidget* Assets::chevronDown(TKD::UiContext& ctx, int height, int width, QColor color, QWidget* parent)
{
    return icon(ctx, "chevron-down.svg", height, width, color, parent);
}

QWidget* Assets::chevronDownBold(TKD::UiContext& ctx, QWidget* parent)
{
    return icon(ctx, "chevron-down-bold.svg", 12, 12, argb(Kit::darkText), parent);
}

QWidget* Assets::chevronRight(TKD::UiContext& ctx, QWidget* parent)
{
    return icon(ctx, "chevron-right.svg", 12, 12, argb(Kit::darkText), parent);
}

QWidget* Assets::deleteIcon(TKD::UiContext& ctx, QWidget* parent)
{
    return icon(ctx, "trash.svg", 14, 14, argb(Kit::red), parent);
}

QWidget* Assets::dotsVertical(TKD::UiContext& ctx, int height, int width, QWidget* parent)
{
    return icon(ctx, "dots-vertical.svg", height, width, argb(Kit::grey), parent);
}

QWidget* Assets::nobody(TKD::UiContext& ctx, QWidget* parent)
{
    return icon(ctx, "nobody.svg", 20, 20, argb(darkGrey), parent);
}

QWidget* Assets::notFound(TKD::UiContext& ctx, QWidget* parent)
{
    return icon(ctx, "rainy_clouds.svg", 108, 140, std::nullopt, parent);
}

QWidget* Assets::creditCard(TKD::UiContext& ctx, const QString& brand, QWidget* parent)
{
    for (const CardRow& row : cards) {
        if (brand != QLatin1String(row.brand)) continue;
        const QString name = QString("assets/img/") + row.asset;
        int height = row.height;
        if (height == 0) {
            const QSize natural = Style::AssetStore::of(ctx).naturalSize(name);
            height = natural.isEmpty() ? kCardHeight : qRound(double(kCardWidth) * natural.height() / natural.width());
        }
        std::optional<QColor> tint;
        if (row.tint) tint = argb(*row.tint);
        auto* logo = new Style::IconView(ctx, name, QSize(kCardWidth, height), tint, parent);
        logo->setFitted(true);
        return logo;
    }
    auto* box = new QWidget(parent);
    box->setFixedSize(kCardWidth, kCardHeight);
    return box;
}

} // namespace Tallik
