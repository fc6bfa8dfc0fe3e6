#pragma once
// Tallik::Chat::Messages::TextMessage: a text message: its text (white on the green own bubble),
// the edited mark outside telephone chats, "Removed" in italics when text and runs are empty.
// Its text builders serve the other kinds for the text under their content.
#include "Tallik/Chat/Messages/GroupMessage.h"

namespace Tallik::Chat::Messages {

class TextMessage : public GroupMessage {
public:
    using GroupMessage::GroupMessage;

    std::unique_ptr<Elements::Element> createContent() override;

    // The message's main text (or the plain text of its runs) with the edited mark when asked.
    static std::unique_ptr<Elements::Element> buildMainText(const GroupMessage& item, bool showEditedMark = true);
    // The main or the alternative text.
    static std::unique_ptr<Elements::Element> buildText(const GroupMessage& item, bool alternative,
                                                        bool showEditedMark);
    static std::unique_ptr<Elements::Element> buildText(const GroupMessage& item, bool alternative,
                                                        bool showEditedMark, QColor color);
    // text with 26 px free on its right and the 16 px edited picture at the bottom right.
    static std::unique_ptr<Elements::Element> withEditedMark(TKD::UiContext& ctx, std::unique_ptr<Elements::Element> text);
};

} // namespace Tallik::Chat::Messages
