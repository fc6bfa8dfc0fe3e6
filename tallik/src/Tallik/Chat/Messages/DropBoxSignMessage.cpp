/*
 * Builds the chat content of an e-signature request: a tile with a state badge beside a column of
 * name, status and action. The wording and the choice of action come from Chat::DropBoxSignItem,
 * while the class of the same name in this namespace only lays out the row. The active persona's
 * user id decides whether signing is offered, and it is read again when the link is clicked. The
 * message class puts the message text under the row when the record provides for it.
 */
#include "Tallik/Chat/Messages/DropBoxSignMessage.h"

#include "Tallik/Chat/Elements/Icon.h"
#include "Tallik/Chat/Messages/BoxElement.h"
#include "Tallik/Chat/Messages/FlexElement.h"
#include "Tallik/Chat/Messages/KindContent.h"
#include "Tallik/Chat/Messages/MsgColors.h"
#include "Tallik/Chat/Messages/MsgText.h"
#include "Tallik/Chat/Messages/MsgUrl.h"
#include "Tallik/Chat/Messages/PaintElement.h"
#include "Tallik/Chat/Messages/StackElement.h"
#include "Tallik/Chat/Messages/DropBoxSignItem.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"

#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazClient.h"
#include "TKD/Zaz/ZazMessage.h"
#include "TKD/Zaz/ZazPersona.h"

namespace Tallik::Chat::Messages {

using Elements::Element;
namespace KitFont = Widgets::KitFont;
namespace H = History;

namespace {

// The user id of the persona the user works in: whether they still have to sign is theirs.
uint64_t activeUid(TKD::UiContext& ctx)
{
    // Without a client or a selected persona the id is 0, and the row is still built with that id.
    auto* client = TKD::Zaz::ZazClient::single(ctx);
    auto persona = client ? client->selectedPersona() : nullptr;
    return persona ? persona->uid() : 0;
}

// The badge's outer size: a 9 px icon with 2 px of padding on each side gives 9 + 2 + 2 = 13. Half
// of it as corner radius makes the badge a circle, so a change to the icon or padding must be
// carried over here.
constexpr double kBadge = 13;
// The three texts of the row need part numbers that differ from each other and from the quote
// header's, hence the offsets 1, 2 and 3.
constexpr int64_t kNamePart = H::SelectionKey::kQuoteHeader + 1;
constexpr int64_t kStatusPart = H::SelectionKey::kQuoteHeader + 2;
constexpr int64_t kActionPart = H::SelectionKey::kQuoteHeader + 3;

std::unique_ptr<Element> tile(TKD::UiContext& ctx, Chat::DropBoxSignItem::Badge badge)
{
    using Badge = Chat::DropBoxSignItem::Badge;
    auto icon =
        std::make_unique<BoxElement>(std::make_unique<Elements::Icon>(ctx,
                                                                      QStringLiteral("assets/img/drop_box_sign.svg"),
                                                                      QSizeF(24, 24), QColor(Qt::white)));
    // 24 px of icon and 8 px on each side make a 40 px square tile.
    icon->padding({8, 8, 8, 8}).ground(QColor::fromRgba(Widgets::KitColors::darkText), Corners::all(8));
    auto stack = std::make_unique<StackElement>(std::move(icon));
    const QString mark = badge == Badge::done     ? QStringLiteral("assets/img/check.svg")
                         : badge == Badge::failed ? QStringLiteral("assets/img/alert-circle.svg")
                                                  : QStringLiteral("assets/img/clock.svg");
    const QRgb color = badge == Badge::done     ? Widgets::KitColors::green
                       : badge == Badge::failed ? Widgets::KitColors::red
                                                : Widgets::KitColors::grey;
    auto dot =
        std::make_unique<BoxElement>(std::make_unique<Elements::Icon>(ctx, mark, QSizeF(9, 9), QColor(Qt::white)));
    dot->padding({2, 2, 2, 2}).ground(QColor::fromRgba(color), Corners::all(kBadge / 2));
    // The badge overhangs the tile's top right corner by 3 px: with a 40 px tile and a 13 px badge
    // its left edge is at 40 - 13 + 3 = 30, its top at -3.
    stack->over(std::move(dot),
                [](const QSizeF& base, const QSizeF& own) { return QPointF(base.width() - own.width() + 3, -3); });
    return stack;
}

} // namespace

std::unique_ptr<Element> DropBoxSignItem::getChatItem(const UIMessage& item, const TKD::Zaz::ZazDropBoxSignInfo& info)
{
    using Item = Chat::DropBoxSignItem;
    TKD::UiContext& ctx = item.ui();
    auto column = FlexElement::column();
    H::ChatText name;
    name.spans.push_back(MsgText::span(Item::name(info), KitFont::semibold(16), QColor(MsgColors::text)));
    name.maxLines = 2;
    name.overflow = H::ChatTextOverflow::fade;
    name.selectable = false;
    column->add(MsgText::build(item, kNamePart, std::move(name)));
    column->add(MsgText::plain(item, kStatusPart, Item::statusLine(info), KitFont::regular(14),
                               QColor(MsgColors::grey)));
    const auto offer = Item::offer(info, activeUid(ctx));
    H::ChatText action;
    const auto style = MsgText::style(KitFont::regular(14), QColor(MsgColors::accent));
    if (offer.action == Item::Action::status) {
        action.spans.push_back(H::ChatTextSpan::plain(offer.label, style));
    } else {
        // The link's handler runs long after this call, so it keeps its own copy of the record
        // instead of the reference passed in.
        const auto copy = info;
        const bool sign = offer.action == Item::Action::sign;
        action.spans.push_back(H::ChatTextSpan::link(offer.label, style, [&ctx, copy, sign] {
            if (!sign) return Item::download(ctx, copy);
            // The user id is looked up at the click, so a persona selected after the row was built
            // gets its own page. Without an openable page the click does nothing.
            if (const auto page = Item::signPage(copy, activeUid(ctx))) MsgUrl::open(ctx, *page);
        }));
    }
    action.softWrap = false;
    action.selectable = false;
    column->add(MsgText::build(item, kActionPart, std::move(action)));
    auto row = FlexElement::row();
    row->add(tile(ctx, Item::badge(info)), FlexElement::Align::center);
    row->add(std::make_unique<PaintElement>(QSizeF(10, 1)));
    row->add(std::move(column), FlexElement::Align::center, true);
    return row;
}

std::unique_ptr<Element> DropBoxSignMessage::createContent()
{
    const auto* info = message->metaAs<TKD::Zaz::ZazDropBoxSignInfo>();
    // A message without a sign record falls back to its display text.
    if (!info) return displayTextContent();
    auto row = DropBoxSignItem::getChatItem(*this, *info);
    // Both conditions are needed: text in the message alone, without the record's flag, is not
    // shown.
    if (!message->isHaveText() || !info->textProvided) return row;
    return KindContent::withText(*this, std::move(row), false);
}

} // namespace Tallik::Chat::Messages
