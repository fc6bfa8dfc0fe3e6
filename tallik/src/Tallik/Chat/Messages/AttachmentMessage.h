#pragma once
// Tallik::Chat::Messages::AttachmentMessage: the bubble item of files and pictures: the attachment
// view, then the message's text below it, or "Removed file" when the message has no files left.
// The attachment view's failure memory and pending drag live as long as the item.
#include "Tallik/Chat/Messages/GroupMessage.h"
#include "Tallik/Chat/Messages/UIAttachment.h"

namespace Tallik::Chat::Messages {

class AttachmentMessage : public GroupMessage {
public:
    using GroupMessage::GroupMessage;
    std::unique_ptr<Elements::Element> createContent() override;

    // The view of the last build (null before one and for a message without files).
    UIAttachment* attachmentView() const { return cachedWidget ? m_view : nullptr; }

    // The italic grey text of a message whose content is gone, selectable as its main text.
    static std::unique_ptr<Elements::Element> removedText(const GroupMessage& item, const QString& text);
    // content, a 16 px gap and the message's main text; an edited message gets the edit mark at
    // the bottom-right corner of the whole, with 26 px kept free right of the text.
    static std::unique_ptr<Elements::Element> withMainText(const GroupMessage& item,
                                                           std::unique_ptr<Elements::Element> content);

private:
    std::shared_ptr<UIAttachment::State> m_state = std::make_shared<UIAttachment::State>();
    UIAttachment* m_view = nullptr;
};

} // namespace Tallik::Chat::Messages
