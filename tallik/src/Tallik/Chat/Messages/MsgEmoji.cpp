/*
 * Cuts reaction pictures out of one vertical sprite strip and hangs balloons showing them over the
 * lower edge of a message row. buildEmoji counts the message's reactions, makes a balloon for each
 * shown index in use and overlays them on the row; a balloon's picture is fetched when it paints.
 * Counts and the ids for the tooltip are copied while building, so a changed reaction needs the
 * row built again.
 */
#include "Tallik/Chat/Messages/MsgEmoji.h"

#include "Tallik/Chat/MembersTooltip.h"
#include "Tallik/Chat/Messages/BoxElement.h"
#include "Tallik/Chat/Messages/ElementPopup.h"
#include "Tallik/Chat/Messages/FlexElement.h"
#include "Tallik/Chat/Messages/MsgColors.h"
#include "Tallik/Chat/Messages/MsgHoverBtn.h"
#include "Tallik/Chat/Elements/FixedBox.h"
#include "Tallik/Chat/Elements/Icon.h"
#include "Tallik/Chat/Messages/PaintElement.h"
#include "Tallik/Chat/Messages/StackElement.h"
#include "Tallik/Chat/Elements/Label.h"
#include "Tallik/Style/AssetStore.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"

#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazChat.h"
#include "TKD/Zaz/ZazMessage.h"

#include <QPainter>

namespace Tallik::Chat::Messages {

QPixmap MsgEmoji::picture(TKD::UiContext& ctx, int size, int index, qreal dpr)
{
    const QPixmap strip = Style::AssetStore::of(ctx).pixmap(kSprite, QSize(size, size * kShown), std::nullopt, dpr);
    if (strip.isNull()) return {};
    // The cell is cut in device pixels: size 18 at dpr 2 gives px 36, so index 3 starts at y 108.
    // Setting the ratio on the copy makes it draw 18 wide again.
    const int px = int(size * dpr);
    QPixmap cell = strip.copy(0, index * px, px, px);
    cell.setDevicePixelRatio(dpr);
    return cell;
}

std::unique_ptr<PaintElement> MsgEmoji::icon(TKD::UiContext& ctx, double size, int index)
{
    // The ratio is read at each paint, so the picture follows the device it is drawn on. ctx is
    // held by reference and must outlive the element.
    return std::make_unique<PaintElement>(QSizeF(size, size), [&ctx, index](QPainter& p, const QSizeF& s) {
        const qreal dpr = p.device() ? p.device()->devicePixelRatioF() : 1.0;
        const QPixmap cell = picture(ctx, int(s.width()), index, dpr);
        if (!cell.isNull()) p.drawPixmap(QPointF(0, 0), cell);
    });
}

std::array<int, 7> MsgEmoji::counts(const TKD::Zaz::ZazMessage& message)
{
    std::array<int, 7> n{};
    // Slot 6 takes whatever lies outside 0 to 5, so an index such as 9 is counted without writing
    // past the array.
    for (const auto& e : message.emojis) ++n[(e.emoji >= 0 && e.emoji < kShown) ? e.emoji : 6];
    return n;
}

std::unique_ptr<Elements::Element> MsgEmoji::buildEmoji(const std::shared_ptr<TKD::Zaz::ZazMessage>& message,
                                                        std::unique_ptr<Elements::Element> row,
                                                        std::optional<double> left, std::optional<double> right)
{
    const auto n = counts(*message);
    auto balloons = FlexElement::row();
    // Each balloon brings its 4 px gap after it, the last one too.
    for (int i = 0; i < kShown; ++i)
        if (n[i] > 0) {
            balloons->add(ballon(message, i, n[i]));
            balloons->add(std::make_unique<Elements::FixedBox>(QSizeF(kBalloonGap, 0)));
        }
    auto column = FlexElement::column();
    column->add(std::move(row));
    column->add(std::make_unique<Elements::FixedBox>(QSizeF(0, 12)));
    auto stack = std::make_unique<StackElement>(std::move(column));
    stack->over(std::move(balloons), [left, right](const QSizeF& base, const QSizeF& own) {
        // right wins when both are given: a base 300 wide, right 10 and balloons 52 wide give x
        // 238. The trailing gap is part of the 52, so the last pill ends 4 px before that edge.
        const double x = right ? base.width() - *right - own.width() : left.value_or(0);
        return QPointF(x, base.height() - own.height());
    });
    return stack;
}

std::unique_ptr<Elements::Element> MsgEmoji::ballon(const std::shared_ptr<TKD::Zaz::ZazMessage>& message, int index,
                                                    int count)
{
    TKD::UiContext& ctx = message->context();
    auto content = FlexElement::row();
    content->add(icon(ctx, 18, index), FlexElement::Align::center);
    if (count >= 2) {
        auto text = std::make_unique<Elements::Label>(QString::number(count), Widgets::KitFont::regular(14),
                                                      QColor(MsgColors::text));
        auto box = std::make_unique<BoxElement>(std::move(text));
        box->padding({2, 0, 2, 0});
        content->add(std::move(box), FlexElement::Align::center);
    }
    auto pill = std::make_unique<BoxElement>(std::move(content));
    // The shadow colour needs fromRgba to keep its alpha; QColor built straight from a QRgb is
    // opaque.
    pill->padding({2, 2, 2, 2})
        .ground(Qt::white, Corners::all(12))
        .shadow(QColor::fromRgba(Widgets::KitColors::shadow), 6, 2);

    // Who reacted with this emoji, in the message's order.
    std::vector<uint64_t> uids;
    for (const auto& e : message->emojis)
        if (e.emoji == index) uids.push_back(e.uid);
    Elements::Interaction act;
    act.cursor = Qt::PointingHandCursor;
    // Shared by the hover and click handlers, which outlive this call; it starts at -1, hence the
    // test for a positive id on click.
    auto tooltipId = std::make_shared<int64_t>(-1);
    act.onHover = ElementPopup::tooltip(
        ctx, *pill, [&ctx, uids] { return MembersTooltip::build(ctx, uids); }, true, true, tooltipId);
    // A plain pointer will do, since the handler is stored in the pill itself. The message is held
    // weakly: once it is gone, a click opens nothing.
    Elements::Element* self = pill.get();
    std::weak_ptr<TKD::Zaz::ZazMessage> weak = message;
    act.onClick = [&ctx, self, weak, tooltipId] {
        // Only this balloon's own tooltip.
        if (auto* shown = Widgets::OverlayLayer::tooltip(ctx); shown && *tooltipId > 0 && shown->id() == *tooltipId)
            Widgets::OverlayLayer::hideTooltip(ctx, shown->id());
        if (auto m = weak.lock()) MsgHoverBtn::showEmojiSelector(ctx, *self, m, nullptr);
    };
    pill->setInteraction(std::move(act));
    return pill;
}

} // namespace Tallik::Chat::Messages
