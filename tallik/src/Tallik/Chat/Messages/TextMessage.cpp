/*
 * Turns a message into its bubble text. createContent() picks between the plain text, the text
 * entries and a "Removed" notice; buildText() serves the main and the alternative text alike and
 * adds the edited mark. Where there is no plain text, buildReachText() makes a span per shown
 * entry and, for the main text, may add a link preview. The link spans share a token that tells
 * later callbacks whether the tree showing them still exists.
 */
#include "Tallik/Chat/Messages/TextMessage.h"

#include "Tallik/Chat/History/ChatTextProviders.h"
#include "Tallik/Chat/Links/LinkEntries.h"
#include "Tallik/Chat/Links/ServiceLinkActions.h"
#include "Tallik/Chat/Links/ServiceLinkMatcher.h"
#include "Tallik/Chat/Messages/LinkPreview.h"
#include "Tallik/Chat/Messages/BoxElement.h"
#include "Tallik/Chat/Messages/MessageContextWithChat.h"
#include "Tallik/Chat/Messages/MsgColors.h"
#include "Tallik/Chat/Elements/FixedBox.h"
#include "Tallik/Chat/Elements/Icon.h"
#include "Tallik/Chat/Messages/PaintElement.h"
#include "Tallik/Chat/Messages/StackElement.h"
#include "Tallik/Chat/Messages/MsgText.h"
#include "Tallik/Widgets/Text/KitFont.h"

#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazMessage.h"

namespace Tallik::Chat::Messages {

using Elements::Element;
using TKD::Zaz::ZazMessage;
namespace KitFont = Widgets::KitFont;

using History::ChatTextSpan;
using Links::LinkEntries;
using Links::ServiceLinkActions;

namespace {

History::ChatTextStyle linkStyle(bool underline = false)
{
    QFont font = KitFont::regular(16);
    font.setUnderline(underline);
    return MsgText::style(std::move(font), QColor::fromRgba(ChatTextSpan::kLinkColor));
}

// Hover over a link span: the item's hoveredUrl holds the address while the pointer is over it.
std::function<void(bool)> hoverOf(const std::shared_ptr<MsgUIState>& state, const QString& address)
{
    // Leaving clears the address only if it is still this link's own. When the pointer moves from
    // link A to link B and B's enter comes before A's leave, B's address stays.
    return [state, address](bool inside) {
        if (inside)
            state->hoveredUrl = address;
        else if (state->hoveredUrl == address)
            state->hoveredUrl.clear();
    };
}

// A span that shows like a link but takes no pointer input (links inactive).
ChatTextSpan inertLink(QString text, History::ChatTextStyle style)
{
    style.color = QColor::fromRgba(ChatTextSpan::kLinkColor);
    return ChatTextSpan::plain(std::move(text), std::move(style));
}

} // namespace

ChatTextSpan TextMessage::_buildDefaultUrl(const GroupMessage& item, const QString& address,
                                           const std::shared_ptr<int>& alive)
{
    if (!item.uiState->linksActive) return inertLink(address, linkStyle());
    TKD::UiContext& ctx = item.ui();
    // Rebuilds the item on the next turn while the tree that shows the span lives.
    auto* target = const_cast<GroupMessage*>(&item);
    // The rebuild holds the token weakly. A strong hold would keep the token alive for as long as
    // the rebuild is stored, and the guard would pass after the tree is gone.
    std::weak_ptr<int> guard = alive;
    ServiceLinkActions::Rebuild rebuild = [&ctx, target, guard] {
        // Deferred by a turn because a rebuild replaces the tree whose click handler may still be
        // running. The guard is tested when the turn comes, before the item is touched.
        ctx.scheduler().after(0, [target, guard] {
            if (!guard.expired()) target->requestWidgetRebuild();
        });
    };
    // The rebuild is handed over here as well as on a click, so a span built while its address is
    // pending can also be replaced later. Until then it shows the wait cursor.
    const bool pending = ServiceLinkActions::takePending(ctx, address, rebuild);
    // The click handler never reads the token, yet must capture it: these handlers are what keeps
    // it alive after buildReachText() returns. Without the capture the deferred rebuild would find
    // it expired and do nothing.
    ChatTextSpan span = ChatTextSpan::link(
        address, linkStyle(),
        [&ctx, address, search = item.isSearchContext(), rebuild, alive] {
            ServiceLinkActions::openDefaultUrl(ctx, address, search, rebuild);
        },
        hoverOf(item.uiState, address));
    span.cursor = pending ? Qt::WaitCursor : Qt::PointingHandCursor;
    return span;
}

ChatTextSpan TextMessage::_buildTallikUrl(const GroupMessage& item, const TKD::Zaz::ZazContactCard& card)
{
    TKD::UiContext& ctx = item.ui();
    const QString text = ServiceLinkActions::cardText(ctx, card);
    if (!item.uiState->linksActive) return inertLink(text, linkStyle(true));
    // The address and the action are copied into the handler, since the card is only a reference
    // and the click comes long after this call.
    return ChatTextSpan::link(
        text, linkStyle(true),
        [&ctx, url = card.url, action = LinkEntries::cardAction(card), search = item.isSearchContext()] {
            ServiceLinkActions::applyTallikLinkAction(ctx, url, search, action);
        },
        hoverOf(item.uiState, card.url));
}

std::unique_ptr<Element> TextMessage::buildReachText(const GroupMessage& item, bool alternative, QColor color)
{
    const ZazMessage& m = *item.message;
    TKD::UiContext& ctx = item.ui();
    // Held by the link spans: while it lives, so does the tree that shows them (and its item).
    const auto alive = std::make_shared<int>(0);
    History::ChatTextSpans spans;
    for (const TKD::Zaz::ZazTextEntry& entry : alternative ? m.altTextEntries : m.textEntries) {
        // Each entry is classified on its own and the spans keep the entries' order; an omitted
        // entry leaves no span.
        const LinkEntries::Classified kind = LinkEntries::classify(entry, m.contactsInfo);
        switch (kind.span) {
        case LinkEntries::Span::mention:
            // Mentions react also with the links inactive; a search context opens no page.
            spans.push_back(ChatTextSpan::link(entry.text, linkStyle(),
                                               [&ctx, uid = entry.value, search = item.isSearchContext()] {
                                                   ServiceLinkActions::showContactPage(ctx, uid, search);
                                               }));
            break;
        case LinkEntries::Span::defaultUrl: spans.push_back(_buildDefaultUrl(item, entry.text, alive)); break;
        case LinkEntries::Span::tallikUrl: spans.push_back(_buildTallikUrl(item, *kind.card)); break;
        case LinkEntries::Span::omitted: break;
        case LinkEntries::Span::plain: spans.push_back(MsgText::span(entry.text, KitFont::regular(16), color)); break;
        }
    }
    History::ChatText t;
    t.spans = std::move(spans);
    // Inactive links (a search result): no text cursor, the one of what lies beneath shows.
    t.selectionCursor = item.uiState->linksActive;
    // Only the main text can carry a preview; for the alternative text the message is not even
    // asked.
    const std::optional<TKD::Zaz::ZazUrlInfo> preview = alternative ? std::nullopt : m.getFirstNonContactUrl();
    if (preview) {
        auto text = MsgText::build(item, History::SelectionKey::kMainText, std::move(t));
        // A user link gets the preview of a contact, any other address the general one. Both take
        // over the finished text, so the providers further down are set only for a text without a
        // preview.
        if (Links::ServiceLinkMatcher::of(ctx).isUserLink(preview->url))
            return LinkPreview::_tallikUrlPreview(item, std::move(text), *preview);
        return LinkPreview::_defaultUrlPreview(item, std::move(text), *preview);
    }
    // The provider has to match the selection key chosen below: alternative with alternative, main
    // with main.
    if (alternative)
        t.selectedContentProvider = History::MsgAltTextProvider(item.message);
    else
        t.selectedContentProvider = History::MsgMainTextProvider(item.message);
    return MsgText::build(item, alternative ? History::SelectionKey::kAltText : History::SelectionKey::kMainText,
                          std::move(t));
}

std::unique_ptr<Element> TextMessage::withEditedMark(TKD::UiContext& ctx, std::unique_ptr<Element> text)
{
    auto padded = std::make_unique<BoxElement>(std::move(text));
    // Keeps 26 px free at the right for the 16 px icon, which leaves a gap of 10 beside the text.
    // Without it the icon would cover the end of a full last line.
    padded->padding({0, 0, 26, 0});
    auto stack = std::make_unique<StackElement>(std::move(padded));
    stack->over(std::make_unique<Elements::Icon>(ctx, QStringLiteral("assets/img/edited.svg"), QSizeF(16, 16)),
                [](const QSizeF& base, const QSizeF& own) {
                    // Puts the icon in the lower right corner: over a base of 126 x 20 a 16 x 16
                    // icon goes to (110, 4).
                    return QPointF(base.width() - own.width(), base.height() - own.height());
                });
    return stack;
}

std::unique_ptr<Element> TextMessage::buildText(const GroupMessage& item, bool alternative, bool showEditedMark)
{
    return buildText(item, alternative, showEditedMark, QColor(MsgColors::text));
}

std::unique_ptr<Element> TextMessage::buildText(const GroupMessage& item, bool alternative, bool showEditedMark,
                                                QColor color)
{
    const ZazMessage& m = *item.message;
    const QString& plain = alternative ? m.altText : m.text;
    std::unique_ptr<Element> text;
    // Plain text takes precedence: when it is there, the entries are not read and no link spans or
    // preview are made here.
    if (plain.isEmpty()) {
        text = buildReachText(item, alternative, color);
    } else {
        auto t = History::ChatText::text(plain, MsgText::style(KitFont::regular(16), color));
        if (alternative)
            t.selectedContentProvider = History::MsgAltTextProvider(item.message);
        else
            t.selectedContentProvider = History::MsgMainTextProvider(item.message);
        text = MsgText::build(item, alternative ? History::SelectionKey::kAltText : History::SelectionKey::kMainText,
                              std::move(t));
    }
    // Two conditions must hold: the caller allows the mark and the message carries the edited
    // flag.
    if (showEditedMark && (m.flags & ZazMessage::kFlagEdited)) return withEditedMark(item.ui(), std::move(text));
    return text;
}

std::unique_ptr<Element> TextMessage::buildMainText(const GroupMessage& item, bool showEditedMark)
{
    return buildText(item, false, showEditedMark);
}

std::unique_ptr<Element> TextMessage::createContent()
{
    const ZazMessage& m = *message;
    // Without plain text the entries are shown, and with neither the message counts as removed.
    // This path calls buildReachText() directly, which is why an edited message made of entries
    // alone has no mark.
    if (m.text.isEmpty()) {
        // Entries alone: their rich text in the default style, without the edited mark.
        if (!m.textEntries.empty()) return buildReachText(*this, false, QColor(MsgColors::text));
        QFont italic = KitFont::regular(16);
        italic.setItalic(true);
        return MsgText::plain(*this, History::SelectionKey::kMainText, QStringLiteral("Removed"), italic,
                              QColor(MsgColors::grey));
    }
    // Edited marks stay out of telephone chats.
    return buildText(*this, false, !(context && context->isSMS()), bodyTextColor());
}

} // namespace Tallik::Chat::Messages
