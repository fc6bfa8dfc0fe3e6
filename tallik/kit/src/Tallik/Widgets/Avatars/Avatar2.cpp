/*
 * Paints and builds avatars from a TkdAvatarInfo: a network picture, a default tile with initials
 * or an icon on a gradient, or a +N tile. frameOf is the shared geometry: the painters and the
 * widget builders take the outer size, content rectangle and radii from it, so painted and built
 * avatars agree. paint draws straight into a painter, while buildWidget makes the same choice with
 * widgets whose closures call the same painters. The class functions here keep no state between
 * calls.
 */
#include "Tallik/Widgets/Avatars/Avatar2.h"

#include "Tallik/Style/AssetStore.h"
#include "Tallik/Style/Fonts.h"
#include "Tallik/Widgets/Avatars/AvatarGrid.h"
#include "Tallik/Widgets/Avatars/AvatarPaint.h"
#include "Tallik/Widgets/Avatars/AvatarPictureView.h"
#include "Tallik/Widgets/Avatars/AvatarStack.h"
#include "Tallik/Widgets/Avatars/AvatarTileView.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Avatars/PictureSources.h"

#include <QPainter>

#include <algorithm>
#include <array>

namespace Tallik::Widgets {

using Tallik::Style::AssetStore;
using Tallik::Style::Fonts;
using TKD::TkdAvatarInfo;

const QString Avatar2::kUserIcon = QStringLiteral("assets/img/user-fat.svg");
const QString Avatar2::kUsersIcon = QStringLiteral("assets/img/users.svg");

namespace {

struct Row {
    QRgb bottom, top;
};
// Each row is bottom colour, then top colour, without alpha. bgColor takes its modulus from the
// array's size, so adding or removing a row changes which gradient an index gets.
constexpr std::array<Row, 7> kGradients = {{{0xFF588F, 0xFA9ABA},
                                            {0xD277FD, 0xFFB6F8},
                                            {0x3B7CFF, 0x49B9FF},
                                            {0x07C9C9, 0x28F7F7},
                                            {0x08C91B, 0x2FF25A},
                                            {0x03CC90, 0x14F7B3},
                                            {0xF5A760, 0xFFC796}}};

bool hasPicture(const TkdAvatarInfo& info)
{
    return PictureSources::isNetworkAddress(info.url);
}

} // namespace

QLinearGradient Avatar2::makeBgColor(QRgb bottom, QRgb top)
{
    // Object mode makes the coordinates fractions of the filled shape, with y 1.0 at the bottom,
    // so one gradient fits a tile of any size.
    QLinearGradient g(QPointF(0.5, 1.0), QPointF(0.5, 0.0));
    g.setCoordinateMode(QGradient::ObjectMode);
    g.setColorAt(0.0, QColor::fromRgb(bottom | 0xFF000000u));
    g.setColorAt(0.9822, QColor::fromRgb(top | 0xFF000000u));
    return g;
}

QLinearGradient Avatar2::bgColor(int64_t index)
{
    const int64_t n = int64_t(kGradients.size());
    // The second modulo brings negative indexes into range: -1 gives -1, then 6, the last row, and
    // 8 gives 1.
    const Row& row = kGradients[size_t(((index % n) + n) % n)];
    return makeBgColor(row.bottom, row.top);
}

// outer is the space the avatar takes and content the part inside it for the picture or text.
// Neither outer nor the ring depends on the picture flag, which changes content radii alone, so a
// tile keeps its size when its picture replaces the default.
Avatar2::Frame Avatar2::frameOf(const Style& style, bool tallik, double height, double width, bool picture)
{
    const double r = style.borderRadius;
    Frame f;
    f.outer = QSizeF(width, height);
    f.content = QRectF(0, 0, width, height);
    f.contentRadius = r;
    switch (style.border) {
    case AvatarBorderType::none: break;
    case AvatarBorderType::single:
        // The ring lies within the given size, so a single border does not make the avatar larger.
        f.ring = tallik;
        f.ringRadius = r;
        break;
    case AvatarBorderType::dual:
        // A dual border adds 3 px to each dimension with or without a ring, so 40x40 takes 43x43
        // and mixed avatars line up.
        f.outer = QSizeF(width + 3, height + 3);
        if (!tallik) {
            // Half of the added 3 px on each side centres the content, which keeps its full size
            // as there is no frame to draw.
            f.content = QRectF(1.5, 1.5, width, height);
            f.contentRadius = picture ? r : r + 1;
        } else {
            // The picture inside the white frame; the ring over the frame's outer half.
            f.content = QRectF(kWhiteFrame, kWhiteFrame, std::max(0.0, width - 3), std::max(0.0, height - 3));
            // A default tile follows the inner edge of the white frame, whose outer radius is r +
            // 2; the floor of 0 guards small radii against a negative result.
            f.contentRadius = picture ? r : std::max(0.0, r + 2 - kWhiteFrame);
            f.whiteFrame = true;
            f.whiteRadius = r + 2;
            f.ring = true;
            f.ringRadius = r + 1;
        }
        break;
    }
    return f;
}

void Avatar2::paintDefault(TKD::UiContext& ctx, QPainter& p, QPointF topLeft, const TkdAvatarInfo& info, double height,
                           double width, const Style& style)
{
    const Frame f = frameOf(style, info.isTallik, height, width, false);
    p.save();
    p.translate(topLeft);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    const QLinearGradient gradient = bgColor(info.defaultIndex);
    // With a white frame the gradient fills the whole outer shape and the frame is painted over
    // its edge, so no gap can open between the two.
    if (f.whiteFrame) {
        const QRectF outer(QPointF(0, 0), f.outer);
        AvatarPaint::fillRounded(p, outer, f.whiteRadius, gradient);
        AvatarPaint::ring(p, outer, f.whiteRadius, kWhiteFrame, Qt::white);
    } else {
        AvatarPaint::fillRounded(p, f.content, f.contentRadius, gradient);
    }
    // Initials and icon share this size: a 44x44 tile gives 20 px, and the initials then get 20 /
    // 8 = 2.5 px of letter spacing.
    const double d = std::min(height, width) / 2.2;
    if (!info.initials.isEmpty()) {
        QFont font = Fonts::font(Fonts::Face::Regular, d);
        font.setWeight(QFont::DemiBold);
        font.setLetterSpacing(QFont::AbsoluteSpacing, d / 8);
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(f.content, Qt::AlignCenter, info.initials);
    } else {
        const QRectF icon(f.content.center() - QPointF(d / 2, d / 2), QSizeF(d, d));
        AssetStore::of(ctx).paint(p, icon, style.icon, QColor(Qt::white));
    }
    // Painted last, as it lies over the edge of the white frame or the fill.
    if (f.ring)
        AvatarPaint::ring(p, QRectF(QPointF(0, 0), f.outer), f.ringRadius, kRingWidth, QColor::fromRgba(kRingColor));
    p.restore();
}

void Avatar2::paintPlus(QPainter& p, QPointF topLeft, int count, double height, double width)
{
    const QRectF box(topLeft, QSizeF(width, height));
    p.save();
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    AvatarPaint::fillRounded(p, box, 4, QColor::fromRgba(kPlusBackground));
    QFont font = Fonts::font(Fonts::Face::Regular, height / 2);
    font.setWeight(QFont::DemiBold);
    p.setFont(font);
    p.setPen(QColor::fromRgba(KitColors::darkText));
    p.drawText(box, Qt::AlignCenter, plusText(count));
    p.restore();
}

void Avatar2::paintPicture(QPainter& p, QPointF topLeft, const QImage& image, bool smooth, bool tallik, double height,
                           double width, const Style& style, double opacity)
{
    const Frame f = frameOf(style, tallik, height, width, true);
    p.save();
    p.translate(topLeft);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF outer(QPointF(0, 0), f.outer);
    // Multiplied with the painter's own opacity, so a fade inside a half-transparent painter stays
    // in proportion: 0.5 and 0.5 give 0.25. It covers the frame and the ring as well as the image.
    p.setOpacity(p.opacity() * opacity);
    if (f.whiteFrame) AvatarPaint::ring(p, outer, f.whiteRadius, kWhiteFrame, Qt::white);
    QList<QPainterPath> shapes;
    // A radius of 0 adds no shape, leaving the content rectangle as the one bound passed on.
    if (f.contentRadius > 0) shapes.append(AvatarPaint::rounded(f.content, f.contentRadius));
    AvatarPaint::clipped(p, f.content, shapes, [&](QPainter& q) { AvatarPaint::cover(q, image, f.content, smooth); });
    if (f.ring) AvatarPaint::ring(p, outer, f.ringRadius, kRingWidth, QColor::fromRgba(kRingColor));
    p.restore();
}

void Avatar2::paint(TKD::UiContext& ctx, QPainter& p, QPointF topLeft, const TkdAvatarInfo& info, double height,
                    double width, const Style& style, const QImage* picture)
{
    // A network address whose picture is absent or null shows the default tile. The +N tile needs
    // an empty address, so an address of another kind falls to the default tile even when plus is
    // set.
    if (hasPicture(info) && picture && !picture->isNull())
        paintPicture(p, topLeft, *picture, true, info.isTallik, height, width, style);
    else if (hasPicture(info))
        paintDefault(ctx, p, topLeft, info, height, width, style);
    else if (info.url.isEmpty() && info.plus > 0)
        paintPlus(p, topLeft, info.plus, height, width);
    else
        paintDefault(ctx, p, topLeft, info, height, width, style);
}

QWidget* Avatar2::buildDefaultWidget(TKD::UiContext& ctx, const TkdAvatarInfo& info, double height, double width,
                                     const Style& style, QWidget* parent)
{
    const Frame f = frameOf(style, info.isTallik, height, width, false);
    auto* w = new AvatarTileView(
        f.outer,
        [&ctx, info, height, width, style](QPainter& p, const QRectF& r) {
            // r.topLeft is where the tile wants its content; paintDefault works out the frame
            // again from the same style and size.
            paintDefault(ctx, p, r.topLeft(), info, height, width, style);
        },
        parent);
    w->setObjectName("avatarDefault");
    return w;
}

QWidget* Avatar2::buildPlusWidget(TKD::UiContext&, int count, double height, double width, QWidget* parent)
{
    auto* w = new AvatarTileView(
        QSizeF(width, height),
        [count, height, width](QPainter& p, const QRectF& r) { paintPlus(p, r.topLeft(), count, height, width); },
        parent);
    w->setObjectName("avatarPlus");
    w->setAccessibleName(plusText(count));
    return w;
}

// Takes over status: it is deleted for a +N tile and otherwise passed to the stack with the tile.
// The caller must not use it after a call that returned a +N tile.
QWidget* Avatar2::buildWidget(TKD::UiContext& ctx, const TkdAvatarInfo& info, double height, double width,
                              const Style& style, QWidget* status, QWidget* parent)
{
    QWidget* tile = nullptr;
    if (!info.url.isEmpty() && hasPicture(info)) {
        const Frame f = frameOf(style, info.isTallik, height, width, true);
        auto* view = new AvatarPictureView(
            ctx, info.url, f.outer,
            [&ctx, info, height, width, style](QPainter& p, const QRectF& r) {
                // The default tile is the placeholder, so initials or icon show until the picture
                // can be painted.
                paintDefault(ctx, p, r.topLeft(), info, height, width, style);
            },
            [tallik = info.isTallik, height, width, style](QPainter& p, const QImage& image, bool needScale,
                                                           const QRectF& r, double opacity) {
                paintPicture(p, r.topLeft(), image, needScale, tallik, height, width, style, opacity);
            });
        view->setObjectName("avatarPicture");
        tile = view;
    } else if (info.url.isEmpty() && info.plus > 0) {
        // A +N tile carries no status.
        delete status;
        QWidget* plus = buildPlusWidget(ctx, info.plus, height, width);
        plus->setParent(parent);
        return plus;
    } else {
        tile = buildDefaultWidget(ctx, info, height, width, style);
    }
    if (!status) {
        tile->setParent(parent);
        return tile;
    }
    auto* stack = new AvatarStack(tile, status, kStatusOverhang, parent);
    stack->setObjectName("avatarWithStatus");
    return stack;
}

// A single child is returned itself, with its own size and object name; border, height and width
// are not applied to it. An empty list still gives a grid widget, so the result is never null for
// it.
QWidget* Avatar2::buildGridWidget(std::vector<QWidget*> children, double borderRadius, AvatarBorderType border,
                                  double height, double width, QWidget* parent)
{
    if (children.empty()) return new AvatarGrid({}, borderRadius, border, height, width, parent);
    if (children.size() == 1) {
        QWidget* only = children.front();
        only->setParent(parent);
        // The path is built from the child's own position and size, and a radius of 0 leaves the
        // child unclipped.
        if (borderRadius != 0)
            AvatarGrid::clip(only, AvatarPaint::rounded(QRectF(only->pos(), QSizeF(only->size())), borderRadius));
        return only;
    }
    auto* grid = new AvatarGrid(std::move(children), borderRadius, border, height, width, parent);
    grid->setObjectName("avatarGrid");
    return grid;
}

} // namespace Tallik::Widgets
