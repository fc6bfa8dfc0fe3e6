/*
 * Hands the text's values to a ChatRenderParagraph, whole when making one, else through setters
 * that compare first, so equal values cost no new layout.
 */
#include "Tallik/Chat/History/ChatReachText.h"

#include "Tallik/Chat/History/ChatRenderParagraph.h"

namespace Tallik::Chat::History {

std::unique_ptr<ChatRenderParagraph> ChatReachText::createRenderObject(TKD::UiContext& ctx) const
{
    return std::make_unique<ChatRenderParagraph>(ctx, *this);
}

void ChatReachText::updateRenderObject(ChatRenderParagraph& paragraph) const
{
    paragraph.setText(spans);
    paragraph.setTextAlign(textAlign);
    paragraph.setSoftWrap(softWrap);
    paragraph.setOverflow(overflow);
    paragraph.setMaxLines(maxLines);
    paragraph.setRegistrar(registrar);
    paragraph.setSelectionColor(selectionColor);
    paragraph.setSelectionCursor(selectionCursor);
    // Set after the setters, so a selection that setText or setRegistrar saves goes under the
    // former key.
    paragraph.textKey = textKey;
    paragraph.provider = provider;
}

} // namespace Tallik::Chat::History
