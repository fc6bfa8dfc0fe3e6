#pragma once
// Tallik::Chat::Messages::MsgText: the chat texts of an item's row: spans in the item's styles,
// keyed by the message's ts and a part code, built with the selection registrar of the item's
// context (none: the text joins no selection).
#include "Tallik/Chat/History/ChatRenderParagraph.h"
#include "Tallik/Chat/History/ChatText.h"

#include <memory>

namespace Tallik::Chat::Messages {

class UIMessage;

class MsgText {
public:
    // The date of a day divider (not a part that the selection copies).
    static constexpr int64_t kDayDivider = 0x0300000000000000;

    static History::ChatTextStyle style(QFont font, QColor color) { return {std::move(font), color, 0}; }
    static History::ChatTextSpan span(QString text, QFont font, QColor color)
    {
        return History::ChatTextSpan::plain(std::move(text), style(std::move(font), color));
    }
    // A text of the item under part; the caller sets the other fields of text first.
    static std::unique_ptr<History::ChatRenderParagraph> build(const UIMessage& item, int64_t part,
                                                               History::ChatText text);
    static std::unique_ptr<History::ChatRenderParagraph> plain(const UIMessage& item, int64_t part, QString text,
                                                               QFont font, QColor color);
};

} // namespace Tallik::Chat::Messages
