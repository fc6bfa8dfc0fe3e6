#pragma once
// Tallik::Chat::Messages::QuoteMessage: a reply that quotes another message: the quoted sender's
// name line (a link that scrolls to the quoted message where the history can scroll), the quoted
// content or its alternative text on a blue left border, a rule, the attachment view of the files
// the reply carries, and the reply text.
#include "Tallik/Chat/Messages/GroupMessage.h"
#include "Tallik/Chat/Messages/UIAttachment.h"

namespace Tallik::Chat::Messages {

class QuoteMessage : public GroupMessage {
public:
    using GroupMessage::GroupMessage;

    std::unique_ptr<Elements::Element> createContent() override;

    // The quote icon link's press state, kept for the item's life.
    const std::shared_ptr<Widgets::PointerState> quoteIconState = std::make_shared<Widgets::PointerState>();

    // The quote icon and the name of the last build (null before one).
    Elements::Element* quoteIcon() const { return m_icon; }
    Elements::Element* quoteName() const { return m_name; }
    // The item of the quoted message of the last build, when the quote carries its data.
    UIMessage* quotedItem() const { return m_quoted.get(); }
    // The attachment view of the reply's own files of the last build (null without files).
    UIAttachment* attachmentView() const { return m_attachment; }

private:
    std::shared_ptr<UIAttachment::State> m_attachmentState = std::make_shared<UIAttachment::State>();
    UIAttachment* m_attachment = nullptr;
    std::unique_ptr<UIMessage> m_quoted;
    Elements::Element* m_icon = nullptr;
    Elements::Element* m_name = nullptr;
};

} // namespace Tallik::Chat::Messages
