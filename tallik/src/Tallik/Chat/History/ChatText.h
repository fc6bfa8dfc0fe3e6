#pragma once
// Tallik::Chat::History::ChatText: the description of one text of the history (message bodies,
// headers, quote headers, poll texts, notes, dates, captions): its spans, key, content provider,
// alignment, overflow and wrapping, and whether it joins the enclosing selection. build() resolves
// it to a ChatReachText and makes from that the ChatRenderParagraph element that lays it out and
// paints it; update() brings a built one up to date. Other screens use it with the zero key. A
// plain value.
#include "Tallik/Chat/History/ChatTextContentProvider.h"
#include "Tallik/Chat/History/ChatTextHeightBehavior.h"
#include "Tallik/Chat/History/ChatTextKey.h"
#include "Tallik/Chat/History/ChatTextSpan.h"
#include "Tallik/Widgets/Theme/KitColors.h"

#include <memory>
#include <optional>

namespace TKD {
class UiContext;
}

namespace Tallik::Chat::History {

struct ChatReachText;
class ChatRenderParagraph;
class ChatTextSelectionRegistrar;

enum class ChatTextOverflow { clip, fade, ellipsis, visible };

struct ChatText {
    // The highlight when the region gives no selection colour: grey at half opacity.
    static constexpr QRgb kDefaultSelectionColor = Widgets::KitColors::selectionGrey;

    ChatTextSpans spans;
    ChatTextKey textKey;
    // Qt::AlignLeft (start), Qt::AlignHCenter or Qt::AlignRight; lines always run left to right.
    Qt::Alignment textAlign = Qt::AlignLeft;
    ChatTextOverflow overflow = ChatTextOverflow::clip;
    // None: the line height applies everywhere. Taken when the paragraph is made; later changes
    // leave it as it was.
    std::optional<TextHeightBehavior> textHeightBehavior;
    bool softWrap = true;
    bool selectable = true;
    bool selectionCursor = true;
    // At most this many lines are shown (0: no limit); the rest overflows in height.
    int maxLines = 0;
    // None: addNewLineToEndProvider.
    ChatTextContentProvider selectedContentProvider;

    // One span of text in style; with fixTextHeight the line height is the font size.
    static ChatText text(QString text, ChatTextStyle style, bool fixTextHeight = false,
                         std::optional<TextHeightBehavior> textHeightBehavior = std::nullopt);

    // The piece, with "\n" after it when it reaches the end of the text and is not empty.
    static std::optional<QString> addNewLineToEndProvider(const QString& text, int start, int end);
    // Nothing: highlighted but never copied (day dividers, other members' header times).
    static std::optional<QString> zeroContanetProvide(const QString& text, int start, int end);

    // What the text resolves to under registrar (the enclosing selection region's; none when not
    // selectable) with the region's highlight colour (none: kDefaultSelectionColor) and the provider
    // (none: addNewLineToEndProvider).
    ChatReachText reachText(ChatTextSelectionRegistrar* registrar, std::optional<QColor> selectionColor) const;
    // The paragraph; registrar is the enclosing selection region's (ignored when not selectable),
    // selectionColor the region's highlight (none: kDefaultSelectionColor).
    std::unique_ptr<ChatRenderParagraph> build(TKD::UiContext& ctx, ChatTextSelectionRegistrar* registrar,
                                               std::optional<QColor> selectionColor = std::nullopt) const;
    // Sets the text, alignment, wrapping, overflow, registrar and colour, then the key and provider
    // (the height behaviour stays the one the paragraph was made with).
    void update(ChatRenderParagraph& paragraph, ChatTextSelectionRegistrar* registrar,
                std::optional<QColor> selectionColor = std::nullopt) const;

    ChatTextSelectionRegistrar* registrarFor(ChatTextSelectionRegistrar* enclosing) const
    {
        return selectable ? enclosing : nullptr;
    }
    ChatTextContentProvider provider() const;
};

} // namespace Tallik::Chat::History
