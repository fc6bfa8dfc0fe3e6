/*
 * Stamps a text with its key and hands it to ChatText to build; plain wraps a single styled string
 * and takes the same path.
 */
#include "Tallik/Chat/Messages/MsgText.h"

#include "Tallik/Chat/Messages/MessageContextWithChat.h"
#include "Tallik/Chat/Messages/UIMessage.h"

#include "TKD/Zaz/ZazMessage.h"

namespace Tallik::Chat::Messages {

std::unique_ptr<History::ChatRenderParagraph> MsgText::build(const UIMessage& item, int64_t part,
                                                             History::ChatText text)
{
    // Replaces any key the caller set. Texts of one message need different part codes, or their
    // keys would be equal.
    text.textKey = History::ChatTextKey{int64_t(item.message->ts), part};
    return text.build(item.ui(), item.context ? item.context->selectionRegistrar : nullptr);
}

std::unique_ptr<History::ChatRenderParagraph> MsgText::plain(const UIMessage& item, int64_t part, QString text,
                                                             QFont font, QColor color)
{
    return build(item, part, History::ChatText::text(std::move(text), style(std::move(font), color)));
}

} // namespace Tallik::Chat::Messages
