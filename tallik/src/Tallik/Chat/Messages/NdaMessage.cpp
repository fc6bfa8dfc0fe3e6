/*
 * Draws an NDA message as a tile with a status badge beside a title and a link. createContent
 * reads the message's ZazNdaInfo and passes it with the main user's id to getChatItem, which asks
 * the helpers for the signing count, the link's words and its address. The tile follows the status
 * of the whole document, while the link follows whether this user has signed.
 */
#include "Tallik/Chat/Messages/NdaMessage.h"

#include "Tallik/Chat/Elements/Icon.h"
#include "Tallik/Chat/Messages/BoxElement.h"
#include "Tallik/Chat/Messages/FlexElement.h"
#include "Tallik/Chat/Messages/KindContent.h"
#include "Tallik/Chat/Messages/MsgColors.h"
#include "Tallik/Chat/Messages/MsgText.h"
#include "Tallik/Chat/Messages/MsgUrl.h"
#include "Tallik/Chat/Messages/PaintElement.h"
#include "Tallik/Chat/Messages/StackElement.h"
#include "Tallik/Widgets/Text/KitFont.h"

#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazMessage.h"

#include <QPainter>

namespace Tallik::Chat::Messages {

using Elements::Element;
using TKD::Zaz::ZazNdaInfo;
namespace KitFont = Widgets::KitFont;
namespace H = History;

namespace {
constexpr double kTile = 40, kBadge = 13;
// The two texts of one item need distinct part codes, since the code is what separates their keys
// under the same message ts.
constexpr int64_t kTitlePart = H::SelectionKey::kQuoteHeader + 1;
constexpr int64_t kLinkPart = H::SelectionKey::kQuoteHeader + 2;
} // namespace

std::unique_ptr<Element> NdaItem::tile(TKD::UiContext& ctx, bool completed)
{
    auto icon =
        std::make_unique<BoxElement>(std::make_unique<Elements::Icon>(ctx, QStringLiteral("assets/img/file-text.svg"),
                                                                      QSizeF(24, 24)));
    icon->padding({8, 8, 8, 8}).ground(Qt::white, Corners::all(8));
    auto stack = std::make_unique<StackElement>(std::move(icon));
    auto badge = std::make_unique<BoxElement>(std::make_unique<Elements::Icon>(
        ctx, completed ? QStringLiteral("assets/img/check.svg") : QStringLiteral("assets/img/clock.svg"), QSizeF(9, 9),
        QColor(Qt::white)));
    badge->padding({2, 2, 2, 2}).ground(QColor::fromRgba(completed ? kCompleted : kWaiting), Corners::all(kBadge / 2));
    stack->over(std::move(badge),
                [](const QSizeF& base, const QSizeF& own) { return QPointF(base.width() - own.width() + 3, -3); });
    return stack;
}

QString NdaItem::title(const ZazNdaInfo& info)
{
    int done = 0;
    for (const auto& [id, s] : info.signers)
        if (s.signed_) ++done;
    const QString name = info.templateName.isEmpty() ? QStringLiteral("Untitled") : info.templateName;
    // One of two signers done and no template name gives "Untitled (1/2)".
    return name + QStringLiteral(" (") + QString::number(done) + '/' + QString::number(info.signers.size()) + ')';
}

bool NdaItem::hasSigned(const ZazNdaInfo& info, uint64_t uid)
{
    // Signers are keyed by the id in decimal text, so 42 is looked up as "42"; an id not in the
    // map counts as not signed.
    auto it = info.signers.find(QString::number(uid));
    return it != info.signers.end() && it->second.signed_;
}

QString NdaItem::linkText(const ZazNdaInfo& info, uint64_t uid)
{
    if (info.signers.empty()) return {};
    return hasSigned(info, uid) ? QStringLiteral("View doc") : QStringLiteral("Review and sign");
}

QString NdaItem::linkUrl(const ZazNdaInfo& info, uint64_t uid)
{
    // The document's own address wins for everyone. Without it, a user yet to sign gets their
    // personal signer address, or an empty string when not listed, and one who has signed gets the
    // template's.
    if (!info.documentUrl.isEmpty()) return info.documentUrl;
    if (!hasSigned(info, uid)) {
        auto it = info.signers.find(QString::number(uid));
        return it == info.signers.end() ? QString() : it->second.url;
    }
    return info.templateUrl;
}

std::unique_ptr<Element> NdaItem::getChatItem(const UIMessage& item, const ZazNdaInfo& info, uint64_t uid)
{
    TKD::UiContext& ctx = item.ui();
    auto column = FlexElement::column();
    H::ChatText title;
    // The local title hides the function of that name, hence the qualified call.
    title.spans.push_back(MsgText::span(NdaItem::title(info), KitFont::semibold(16), QColor(MsgColors::text)));
    title.softWrap = false;
    title.overflow = H::ChatTextOverflow::fade;
    title.selectable = false;
    column->add(MsgText::build(item, kTitlePart, std::move(title)));
    // linkText is empty without signers, so no link is added then.
    if (!info.signers.empty()) {
        // The address is worked out now and captured by value, so the click does not depend on
        // info still existing.
        const QString url = linkUrl(info, uid);
        H::ChatText link;
        link.spans.push_back(H::ChatTextSpan::link(linkText(info, uid), MsgText::style(KitFont::regular(14), {}),
                                                   [&ctx, url] { MsgUrl::open(ctx, url); }));
        link.selectable = false;
        column->add(MsgText::build(item, kLinkPart, std::move(link)));
    }
    auto row = FlexElement::row();
    row->add(tile(ctx, info.status == QLatin1String("completed")), FlexElement::Align::center);
    // Nothing is painted here; the element is a 10 px gap between tile and texts.
    row->add(std::make_unique<PaintElement>(QSizeF(10, 1)));
    row->add(std::move(column), FlexElement::Align::center, true);
    return row;
}

std::unique_ptr<Element> NdaMessage::createContent()
{
    const auto* info = message->metaAs<ZazNdaInfo>();
    // Without NDA data in its meta the message falls back to its plain text.
    if (!info) return displayTextContent();
    auto row = NdaItem::getChatItem(*this, *info, KindContent::mainUid(ui()));
    if (!info->textProvided) return row;
    return KindContent::withText(*this, std::move(row), false);
}

} // namespace Tallik::Chat::Messages
