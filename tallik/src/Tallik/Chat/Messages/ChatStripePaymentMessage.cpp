/*
 * Draws two kinds of money message: a payment as a coloured square tile, and an invoice as a
 * bubble with an amount chip and a link. createWidget() picks the builder by message type and
 * metadata, and both builders ask isOwnPayment() for the side, colours and wording before
 * _aligned() puts the result at its edge of the row. A payment whose sender doesn't match its
 * payer is shown as plain text instead. The invoice link leads to onInvoiceLink(), which works
 * from copies and the context, without the item.
 */
#include "Tallik/Chat/Messages/ChatStripePaymentMessage.h"

#include "Tallik/Chat/ChatInvoiceNotPaidPopup.h"
#include "Tallik/Chat/Elements/FixedBox.h"
#include "Tallik/Chat/Elements/Icon.h"
#include "Tallik/Chat/Elements/Label.h"
#include "Tallik/Chat/History/ChatTextProviders.h"
#include "Tallik/Chat/HistoryCore/SelectionKey.h"
#include "Tallik/Utils/UrlCheck.h"
#include "Tallik/Chat/Messages/BoxElement.h"
#include "Tallik/Chat/Messages/FlexElement.h"
#include "Tallik/Chat/Messages/KindContent.h"
#include "Tallik/Chat/Messages/MessageContextWithChat.h"
#include "Tallik/Chat/Messages/MsgColors.h"
#include "Tallik/Chat/Messages/MsgEmoji.h"
#include "Tallik/Chat/Messages/MsgHoverBtn.h"
#include "Tallik/Chat/Messages/MsgText.h"
#include "Tallik/Chat/Messages/PaintElement.h"
#include "Tallik/Chat/Messages/PollConstrainedBox.h"
#include "Tallik/Chat/Messages/StackElement.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Dialogs/TallikProgressDialog.h"
#include "TallikRest/AccessToken.h"
#include "TallikUtils/DateTimeUtils.h"
#include "TallikRest/Stripe/StripeApi.h"

#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazMessage.h"

#include <QFontMetricsF>
#include <QPainter>

namespace Tallik::Chat::Messages {

using Elements::Element;
using TKD::Zaz::ZazMsgType;
using TKD::Zaz::ZazStripeInvoiceInfo;
using TKD::Zaz::ZazStripePaymentInfo;
namespace KitFont = Widgets::KitFont;
using Align = FlexElement::Align;

namespace {

constexpr double kTilePadding = 10;
constexpr double kMarkSize = 14;
constexpr QRgb kMarkGrey = Widgets::KitColors::divider;

// The amount's bold face from 50 px down until the text fits the tile's inner width.
QFont amountFont(const QString& text)
{
    const double room = ChatStripePaymentMessage::kTileSize - 2 * kTilePadding;
    // Tries one pixel size after another, measuring the text each time. The search ends at 8 px
    // even if the text is still wider than the room.
    int px = 50;
    QFont font = KitFont::bold(px);
    while (px > 8 && QFontMetricsF(font).horizontalAdvance(text) > room) font = KitFont::bold(--px);
    return font;
}

} // namespace

QString ChatStripePaymentMessage::_formatCurrency(int64_t cents)
{
    const bool negative = cents < 0;
    // The sign is removed in unsigned arithmetic, because negating the lowest int64_t value
    // directly would overflow.
    const uint64_t magnitude = negative ? uint64_t(0) - uint64_t(cents) : uint64_t(cents);
    QString text = QStringLiteral("$");
    if (negative) text += QLatin1Char('-');
    text += QString::number(magnitude / 100);
    // Cents appear only when they aren't zero, padded to two digits: 500 gives "$5", 1205 gives
    // "$12.05", 5 gives "$0.05" and -1234 gives "$-12.34".
    if (const uint64_t rest = magnitude % 100; rest != 0)
        text += QLatin1Char('.') + QStringLiteral("%1").arg(rest, 2, 10, QLatin1Char('0'));
    return text;
}

// Compares the message's sender with the payer named in the payment. For a payer of 7, a sender of
// 7 or 0 gets the tile, while a sender of 9 makes _buildPayment() fall back to the message's text.
bool ChatStripePaymentMessage::isTrustedPayment(const ZazStripePaymentInfo& info) const
{
    return message->fromUid == info.from || message->fromUid == 0;
}

// A payment is judged by its payer, since its message may come from sender 0; an invoice is judged
// by the sender of its message. An unknown main id (0) never counts as own, otherwise messages
// from sender 0 would match it.
bool ChatStripePaymentMessage::isOwnPayment() const
{
    // Money is the account's: the main persona's id, whichever persona the chat belongs to.
    const uint64_t me = KindContent::mainUid(ui());
    if (const auto* payment = message->metaAs<ZazStripePaymentInfo>();
        payment && message->type == ZazMsgType::stripePayment)
        return me != 0 && payment->from == me;
    return me != 0 && message->fromUid == me;
}

// Paid is tested before own, in the same order as in onInvoiceLink(), so that the wording matches
// what a click does. Change the two together.
QString ChatStripePaymentMessage::invoiceLinkText(bool own, bool paid)
{
    if (paid) return QStringLiteral("View receipt");
    return own ? QStringLiteral("View details") : QStringLiteral("Review and pay");
}

std::unique_ptr<Element> ChatStripePaymentMessage::createWidget()
{
    // The pointer refers to buttons inside the previous drawing. It is cleared first because only
    // the payment branch sets it again, and _buildPayment() later reads it to learn whether this
    // build made any buttons.
    m_hover = nullptr;
    if (message->type == ZazMsgType::stripePayment)
        if (const auto* info = message->metaAs<ZazStripePaymentInfo>()) return _buildPayment(*info);
    if (message->type == ZazMsgType::stripeInvoice)
        if (const auto* info = message->metaAs<ZazStripeInvoiceInfo>()) return _buildInvoice(*info);
    // Reached for another type, and also when the type fits but its metadata is missing. The side
    // comes from isMine here, as there may be no payer to go by.
    return _plainText(QStringLiteral("Unsupported Payment Message"), isMine);
}

// The wider inner space lies on the side away from the message's edge: 80 px on the left for own
// messages, 80 px on the right for others. The ground of a found message covers the whole row,
// because the box fills the width and has no margin.
std::unique_ptr<Element> ChatStripePaymentMessage::_aligned(std::unique_ptr<Element> body, bool own) const
{
    auto box = std::make_unique<BoxElement>(std::move(body));
    box->padding(own ? QMarginsF(80, 4, 30, 4) : QMarginsF(68, 4, 80, 4))
        .fillWidth(own ? Qt::AlignRight : Qt::AlignLeft);
    if (hasFlag(History::foundMessage)) box->ground(QColor(MsgColors::found));
    return box;
}

std::unique_ptr<Element> ChatStripePaymentMessage::_plainText(const QString& text, bool own) const
{
    return _aligned(MsgText::plain(*this, History::SelectionKey::kMainText, text, KitFont::regular(16),
                                   QColor(MsgColors::text)),
                    own);
}

// The fixed box gives the tile its size and the three labels are laid over it. Each callback gets
// the size of the base and of its label and returns the label's top left corner, so the time is
// placed back from the bottom right corner by its own size plus the padding.
std::unique_ptr<Element> ChatStripePaymentMessage::_buildTile(bool own, int64_t amount) const
{
    const QString amountText = _formatCurrency(amount);
    auto ground = std::make_unique<BoxElement>(std::make_unique<Elements::FixedBox>(QSizeF(kTileSize, kTileSize)));
    ground->ground(QColor(own ? kOwnTile : kPeerTile), Corners::all(12));
    auto tile = std::make_unique<StackElement>(std::move(ground));
    tile->over(std::make_unique<Elements::Label>(own ? QStringLiteral("You sent") : QStringLiteral("You received"),
                                                 KitFont::semibold(14), Qt::white),
               [](const QSizeF&, const QSizeF&) { return QPointF(kTilePadding, kTilePadding); });
    tile->over(std::make_unique<Elements::Label>(amountText, amountFont(amountText), Qt::white),
               [](const QSizeF& base, const QSizeF& size) {
                   return QPointF((base.width() - size.width()) / 2, (base.height() - size.height()) / 2);
               });
    // The time of day, also in search results (no date in the tile).
    tile->over(std::make_unique<Elements::Label>(TallikUtils::DateTimeUtils::formatTime(date), KitFont::regular(12),
                                                 Qt::white),
               [](const QSizeF& base, const QSizeF& size) {
                   return QPointF(base.width() - kTilePadding - size.width(),
                                  base.height() - kTilePadding - size.height());
               });
    return tile;
}

std::unique_ptr<Element> ChatStripePaymentMessage::_buildPayment(const ZazStripePaymentInfo& info)
{
    // Only the payer (or the assistant) can tell who sent what.
    if (!isTrustedPayment(info)) {
        const QString text = message->text.isEmpty() ? message->displayText() : message->text;
        return _plainText(text, isMine);
    }
    const bool own = isOwnPayment();
    // The reactions wrap the tile before the row is made. The two optional offsets swap with the
    // side, so own and peer tiles are anchored at opposite edges.
    std::unique_ptr<Element> tile = _buildTile(own, info.amount);
    // The reactions go under the tile, inside the row whose hover shows the buttons.
    if (!message->emojis.empty() && !(context && context->isSMS()))
        tile = MsgEmoji::buildEmoji(message, std::move(tile), own ? std::nullopt : std::optional<double>(0.0),
                                    own ? std::optional<double>(0.0) : std::nullopt);

    auto row = FlexElement::row();
    std::unique_ptr<MsgHoverBtn> hover;
    if (!hasFlag(History::searchResponse)) {
        hover = std::make_unique<MsgHoverBtn>(own, message, context, hoverState());
        // The plain pointer is taken before ownership moves into the row, and is valid only as
        // long as that drawing.
        m_hover = hover.get();
    }
    auto spaced = [](std::unique_ptr<Element> e, QMarginsF m) {
        auto b = std::make_unique<BoxElement>(std::move(e));
        b->padding(m);
        return b;
    };
    // The buttons stand on the inner side of the tile, with 10 px between them: before an own
    // tile, after a peer's.
    if (own) {
        if (hover) row->add(spaced(std::move(hover), {0, 0, 10, 0}), Align::center);
        row->add(std::move(tile));
    } else {
        row->add(std::move(tile));
        if (hover) row->add(spaced(std::move(hover), {10, 0, 0, 0}), Align::center);
    }
    // hover has been moved from by now and is null in either case, so m_hover is the one to test.
    // Search responses have no buttons and therefore no hover handler.
    if (m_hover) {
        Elements::Interaction act;
        // The item's state: a drawing left behind by a rebuild still hears that the pointer left.
        act.onHover = [state = hoverState()](bool inside) { inside ? state->showButtons() : state->hideButtons(); };
        row->setInteraction(std::move(act));
    }
    auto column = FlexElement::column();
    column->add(std::move(row), own ? Align::end : Align::start);
    // This exact text is treated like an empty description and gets no bubble; the comparison is
    // case-sensitive.
    if (!info.description.isEmpty() && info.description != QLatin1String("Tallik Payment")) {
        auto text =
            History::ChatText::text(info.description, MsgText::style(KitFont::regular(16), QColor(MsgColors::text)));
        auto bubble =
            std::make_unique<BoxElement>(MsgText::build(*this, History::SelectionKey::kMainText, std::move(text)));
        bubble->ground(QColor(own ? MsgColors::ownBubble : MsgColors::peerBubble), Corners::all(12))
            .padding({16, 8, 16, 8});
        auto spacedBubble = std::make_unique<BoxElement>(std::move(bubble));
        spacedBubble->padding({0, 8, 0, 0});
        column->add(std::move(spacedBubble), own ? Align::end : Align::start);
    }
    return _aligned(std::make_unique<PollConstrainedBox>(std::move(column), 0, 1e9, 0.8), own);
}

std::unique_ptr<Element> ChatStripePaymentMessage::_buildChip(bool own, bool paid, int64_t amount) const
{
    const QColor fill = paid ? QColor(own ? kOwnTile : kPeerTile) : QColor(Qt::white);
    auto label = std::make_unique<Elements::Label>(_formatCurrency(amount), KitFont::semibold(16),
                                                   paid ? QColor(Qt::white) : QColor(MsgColors::text));
    auto labelBox = std::make_unique<BoxElement>(std::move(label));
    labelBox->padding({14, 0, 14, 0});
    auto chipRow = FlexElement::row();
    // A strut without width that keeps the row 32 px high whatever the label's font. The corner
    // radius of 16 is half of that, which gives the chip round ends.
    chipRow->add(std::make_unique<Elements::FixedBox>(QSizeF(0, 32)));
    chipRow->add(std::move(labelBox), Align::center);
    auto chip = std::make_unique<BoxElement>(std::move(chipRow));
    chip->ground(fill, Corners::all(16));

    // The state mark: a white ring around a green dot with a check, or a grey dot with a clock.
    auto dot = std::make_unique<PaintElement>(QSizeF(kMarkSize, kMarkSize), [paid](QPainter& p, const QSizeF& s) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        const QRectF r(QPointF(0, 0), s);
        if (paid) {
            p.setBrush(Qt::white);
            p.drawEllipse(r);
            p.setBrush(QColor(ChatStripePaymentMessage::kPeerTile));
            // The inset leaves a ring 1.5 px wide around a dot of 11 px. The dot has the peer
            // tile's colour on own chips as well.
            p.drawEllipse(r.adjusted(1.5, 1.5, -1.5, -1.5));
        } else {
            p.setBrush(QColor(kMarkGrey));
            p.drawEllipse(r);
        }
    });
    auto mark = std::make_unique<StackElement>(std::move(dot));
    // The 8 px icon is centred on the 14 px dot, so it sits 3 px in from each side.
    mark->over(std::make_unique<Elements::Icon>(ui(),
                                                paid ? QStringLiteral("assets/img/chevron-check.svg")
                                                     : QStringLiteral("assets/img/clock.svg"),
                                                QSizeF(8, 8), QColor(Qt::white)),
               [](const QSizeF& base, const QSizeF& size) {
                   return QPointF((base.width() - size.width()) / 2, (base.height() - size.height()) / 2);
               });
    auto stack = std::make_unique<StackElement>(std::move(chip));
    stack->over(std::move(mark), [](const QSizeF& base, const QSizeF& size) {
        // The mark hangs over the chip's top right corner. On a chip 80 px wide it starts at 80 -
        // 7 - 2 = 71 and ends at 85, so it sticks out 5 px to the right and 6 px above.
        return QPointF(base.width() - size.width() / 2 - 2, -6);
    });
    return stack;
}

std::unique_ptr<Element> ChatStripePaymentMessage::_buildInvoice(const ZazStripeInvoiceInfo& info)
{
    const bool own = isOwnPayment();
    const bool paid = info.isPaid;
    const QColor groundColor(own ? MsgColors::ownBubble : MsgColors::peerBubble);

    auto column = FlexElement::column();
    // The message's text is shown only when the invoice says that one was provided; otherwise the
    // bubble starts with the chip row.
    if (info.textProvided) {
        auto text =
            History::ChatText::text(message->text, MsgText::style(KitFont::regular(16), QColor(MsgColors::text)));
        text.selectedContentProvider = History::MsgMainTextProvider(message);
        auto limited = std::make_unique<BoxElement>(std::make_unique<PollConstrainedBox>(
            MsgText::build(*this, History::SelectionKey::kMainText, std::move(text)), 0, 250));
        limited->padding({0, 0, 0, 10});
        column->add(std::move(limited));
    }

    auto texts = FlexElement::column();
    texts->add(std::make_unique<Elements::Label>(own ? QStringLiteral("Payment request") : QStringLiteral("Invoice"),
                                                 KitFont::semibold(16), QColor(MsgColors::text)));
    if (!info.description.isEmpty()) {
        auto d =
            History::ChatText::text(info.description, MsgText::style(KitFont::regular(14), QColor(MsgColors::grey)));
        // A long description is cut after two lines with an ellipsis. Like the link below it, it
        // can't be selected, unlike the message's text above.
        d.maxLines = 2;
        d.overflow = History::ChatTextOverflow::ellipsis;
        d.selectable = false;
        texts->add(std::make_unique<PollConstrainedBox>(MsgText::build(*this, 0, std::move(d)), 0, 250));
    }
    const auto style = MsgText::style(KitFont::semibold(14), QColor(MsgColors::accent));
    History::ChatText link;
    // In a search the same words are drawn as plain text, with no click action.
    if (isSearchContext()) {
        link.spans.push_back(History::ChatTextSpan::plain(invoiceLinkText(own, paid), style));
    } else {
        // The handler holds the message pointer, a copy of the invoice info and a context pointer,
        // so it still works after this item is rebuilt or gone. The copy also fixes the paid
        // state: a later payment changes what a click does only once the widget is built again.
        const auto m = message;
        TKD::UiContext* ctx = &ui();
        link.spans.push_back(History::ChatTextSpan::link(invoiceLinkText(own, paid), style,
                                                         [ctx, m, info, own] { onInvoiceLink(*ctx, m, info, own); }));
    }
    link.softWrap = false;
    link.selectable = false;
    texts->add(MsgText::build(*this, 0, std::move(link)));

    auto row = FlexElement::row();
    auto chipBox = std::make_unique<BoxElement>(_buildChip(own, paid, info.amount));
    // Makes room for the overhanging mark: the 6 px on top match its rise, and of the 10 px on the
    // right it uses 5, leaving 5 before the texts.
    chipBox->padding({0, 6, 10, 0});
    row->add(std::move(chipBox));
    row->add(std::move(texts), Align::start, true);
    column->add(std::move(row));

    auto bubble = std::make_unique<BoxElement>(std::move(column));
    bubble->ground(groundColor, Corners::all(12)).padding({16, 12, 16, 12});
    return _aligned(std::move(bubble), own);
}

void ChatStripePaymentMessage::onInvoiceLink(TKD::UiContext& ctx, const MessagePtr& invoice,
                                             const ZazStripeInvoiceInfo& info, bool own)
{
    // A paid invoice opens its receipt for both sides. Only an unpaid one depends on who asks: its
    // sender gets a popup, and the other side goes on to fetch a payment address.
    if (info.isPaid) {
        Utils::UrlCheck::open(ctx, info.receiptUrl);
        return;
    }
    if (own) {
        ChatInvoiceNotPaidPopup::show(ctx);
        return;
    }
    Widgets::TallikProgressDialog::show(ctx);
    // The answer comes later, so the handler keeps the context as a pointer, and the context must
    // still exist then. The invoice is identified to the service by its message's ts, written as a
    // decimal string.
    TKD::UiContext* c = &ctx;
    TallikRest::Stripe::StripeApi::shared(ctx)
        .getInvoicePaymentUrl(TallikRest::AccessToken::fromAppConfig(ctx), QString::number(invoice->ts))
        ->then([c](const std::optional<QString>* url, std::exception_ptr) {
            // The progress dialog is hidden before the result is looked at, so it also goes away
            // when no address came. In that case nothing is opened, and the exception is not
            // examined.
            Widgets::TallikProgressDialog::hide(*c);
            if (url && *url) Utils::UrlCheck::open(*c, **url);
        });
}

} // namespace Tallik::Chat::Messages
