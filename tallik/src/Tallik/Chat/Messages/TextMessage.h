#pragma once
// Tallik::Chat::Messages::TextMessage: a text message: its text (white on the green own bubble),
// the edited mark outside telephone chats, "Removed" in italics when text and runs are empty.
// Its text builders serve the other kinds for the text under their content: a plain text as one
// span, else the rich text of its runs (mentions, ordinary links, the service's user links) with
// the preview of the first ordinary link under a main text.
#include "Tallik/Chat/History/ChatTextSpan.h"
#include "Tallik/Chat/Messages/GroupMessage.h"
#include "TKD/Zaz/ZazContactsInfo.h"

#include <memory>

namespace Tallik::Chat::Messages {

class TextMessage : public GroupMessage {
public:
    using GroupMessage::GroupMessage;

    std::unique_ptr<Elements::Element> createContent() override;

    // The message's main text (or the rich text of its runs) with the edited mark when asked.
    static std::unique_ptr<Elements::Element> buildMainText(const GroupMessage& item, bool showEditedMark = true);
    // The main or the alternative text.
    static std::unique_ptr<Elements::Element> buildText(const GroupMessage& item, bool alternative,
                                                        bool showEditedMark);
    static std::unique_ptr<Elements::Element> buildText(const GroupMessage& item, bool alternative, bool showEditedMark,
                                                        QColor color);
    // The runs of the main or alternative text as spans (plain runs in color), with the preview
    // of the first ordinary link under a main text.
    static std::unique_ptr<Elements::Element> buildReachText(const GroupMessage& item, bool alternative, QColor color);
    // text with 26 px free on its right and the 16 px edited picture at the bottom right.
    static std::unique_ptr<Elements::Element> withEditedMark(TKD::UiContext& ctx,
                                                             std::unique_ptr<Elements::Element> text);

    // The span of an ordinary link: its address in blue; with the item's links active a tap opens
    // it (service links performed here) and the pointer over it sets the item's hoveredUrl. While
    // the address's meeting look-up runs the span shows the wait cursor. alive guards the item: the
    // span holds it, so it lives as long as the tree that shows the span.
    static History::ChatTextSpan _buildDefaultUrl(const GroupMessage& item, const QString& address,
                                                  const std::shared_ptr<int>& alive);
    // The span of a service user link drawn from its contact card: "Call to <name>" and the like,
    // underlined; a tap performs the card's action.
    static History::ChatTextSpan _buildTallikUrl(const GroupMessage& item, const TKD::Zaz::ZazContactCard& card);
};

} // namespace Tallik::Chat::Messages
