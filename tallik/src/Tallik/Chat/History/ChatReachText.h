#pragma once
// Tallik::Chat::History::ChatReachText: what a ChatText resolves to once it knows where it stands:
// its spans, alignment, overflow, wrapping and height behaviour, the selection registrar it joins
// (none when not selectable), the highlight colour, the key and the content provider. It makes the
// ChatRenderParagraph that draws it and brings a made one up to date. A plain value.
#include "Tallik/Chat/History/ChatText.h"

#include <memory>

namespace Tallik::Chat::History {

struct ChatReachText {
    ChatTextSpans spans;
    Qt::Alignment textAlign = Qt::AlignLeft;
    ChatTextOverflow overflow = ChatTextOverflow::clip;
    bool softWrap = true;
    std::optional<TextHeightBehavior> textHeightBehavior;
    ChatTextSelectionRegistrar* registrar = nullptr;
    QColor selectionColor;
    ChatTextKey textKey;
    ChatTextContentProvider provider;
    // The text cursor over the text while it is selectable; the line limit (0: none).
    bool selectionCursor = true;
    int maxLines = 0;

    std::unique_ptr<ChatRenderParagraph> createRenderObject(TKD::UiContext& ctx) const;
    // Text, alignment, wrapping, overflow, line limit, registrar, colour and cursor through the
    // paragraph's setters, then the key and provider. The height behaviour stays the one the
    // paragraph was made with.
    void updateRenderObject(ChatRenderParagraph& paragraph) const;
};

} // namespace Tallik::Chat::History
