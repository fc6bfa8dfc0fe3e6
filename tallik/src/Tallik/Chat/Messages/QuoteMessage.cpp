/*
 * Each build drops what the last one left, makes an item for the quoted message when its data is
 * present, and stacks the quote, the rule, any files and the reply text in a column. The raw
 * pointers kept for the accessors refer to elements owned by the built row, while press and
 * attachment states belong to the item and pass from one row to the next.
 */
#include "Tallik/Chat/Messages/QuoteMessage.h"

#include "Tallik/Chat/Messages/BoxElement.h"
#include "Tallik/Chat/Messages/FlexElement.h"
#include "Tallik/Chat/Messages/MessageContextWithChat.h"
#include "Tallik/Chat/Messages/MsgColors.h"
#include "Tallik/Chat/Elements/FixedBox.h"
#include "Tallik/Chat/Elements/Icon.h"
#include "Tallik/Chat/Messages/PaintElement.h"
#include "Tallik/Chat/Messages/MsgText.h"
#include "Tallik/Chat/Messages/TextMessage.h"
#include "Tallik/Widgets/Text/KitFont.h"

#include "TKD/Zaz/ZazMessage.h"
#include "TKD/Zaz/ZazMsgQuote.h"

#include <QPainter>

namespace Tallik::Chat::Messages {

using Elements::Element;
using Align = FlexElement::Align;
namespace KitFont = Widgets::KitFont;

std::unique_ptr<Element> QuoteMessage::createContent()
{
    // Cleared before the early return below, so that a message without a quote record leaves no
    // pointer to an earlier row.
    m_quoted.reset();
    m_icon = m_name = nullptr;
    m_attachment = nullptr;
    const auto* q = message->metaAs<TKD::Zaz::ZazMsgQuote>();
    if (!q) return TextMessage::buildMainText(*this);

    if (q->quoted) {
        m_quoted = UIMessage::create(q->createQuotedMessage(message), context);
        // The quoted item shares this item's uiState instead of having one of its own.
        m_quoted->uiState = uiState;
    }
    const bool canScroll = context && context->scrollToMsg;
    const uint64_t target = q->sentTS, asking = message->ts;
    // The handler holds its own copy of the context pointer and tests scrollToMsg again, since it
    // runs long after the row was built.
    const auto scroll = [c = context, target, asking] {
        if (c && c->scrollToMsg) c->scrollToMsg(target, asking);
    };

    auto icon = std::make_unique<Elements::Icon>(ui(), QStringLiteral("assets/img/corner-up-left.svg"), QSizeF(20, 20),
                                                 QColor(canScroll ? MsgColors::accent : MsgColors::lightGrey));
    History::ChatText nameText;
    const auto nameStyle = MsgText::style(KitFont::semibold(16), QColor(MsgColors::text));
    nameText.spans.push_back(canScroll ? History::ChatTextSpan::link(q->fromName, nameStyle, scroll)
                                       : History::ChatTextSpan::plain(q->fromName, nameStyle));
    nameText.softWrap = false;
    nameText.overflow = History::ChatTextOverflow::fade;
    nameText.selectionCursor = !canScroll;
    // A selected name is copied as a quote heading: "Anna" becomes "> Anna:" and a line break, and
    // a part of the name is treated alike. An empty selection yields nothing, so no bare "> :" is
    // copied.
    nameText.selectedContentProvider = [](const QString& text, int start, int end) -> std::optional<QString> {
        const QString piece = text.mid(start, end - start);
        if (piece.isEmpty()) return std::nullopt;
        return QStringLiteral("> ") + piece + QStringLiteral(":\n");
    };
    auto name = MsgText::build(*this, History::SelectionKey::kQuoteHeader, std::move(nameText));
    if (canScroll) {
        Elements::Interaction act;
        act.cursor = Qt::PointingHandCursor;
        act.onClick = scroll;
        act.pointerState = quoteIconState;
        icon->setInteraction(std::move(act));
    }
    m_icon = icon.get();
    m_name = name.get();
    auto nameLine = FlexElement::row();
    nameLine->add(std::move(icon), Align::center);
    nameLine->add(std::make_unique<Elements::FixedBox>(QSizeF(4, 0)));
    nameLine->add(std::move(name), Align::center, true);

    auto quoted = FlexElement::column();
    quoted->add(std::move(nameLine));
    if (m_quoted) {
        quoted->add(std::make_unique<Elements::FixedBox>(QSizeF(0, 5)));
        quoted->add(m_quoted->createWidget());
    } else {
        quoted->add(TextMessage::buildText(*this, true, false));
    }
    auto bordered = std::make_unique<BoxElement>(std::move(quoted));
    bordered->padding({12, 0, 0, 0}).decoration([](QPainter& p, const QRectF& r) {
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(MsgColors::accent), 2, Qt::SolidLine, Qt::RoundCap));
        // The 2 px pen is centred 1 px inside the left edge and so covers x from 0 to 2, leaving
        // 10 px of the 12 px padding before the content. The 1 px inset at top and bottom makes
        // room for the round caps.
        p.drawLine(QPointF(r.left() + 1, r.top() + 1), QPointF(r.left() + 1, r.bottom() - 1));
        p.restore();
    });

    auto column = FlexElement::column();
    column->add(std::move(bordered));
    // The 1 px line at y = 8 in a 12 px box leaves 8 px above it and 3 px below.
    column->add(PaintElement::rule(12, 8, QColor(MsgColors::lightGrey)), Align::stretch);
    if (q->files && !q->files->items.empty()) {
        // The quote's own files, addressed on this message.
        auto files = std::make_unique<UIAttachment>(ui(), message, *q->files, context, m_attachmentState);
        m_attachment = files.get();
        column->add(std::move(files));
    }
    column->add(TextMessage::buildMainText(*this, true));
    return column;
}

} // namespace Tallik::Chat::Messages
