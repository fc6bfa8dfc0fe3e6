#pragma once
// ZAZ::UI::AttachmentMessage: the reading of a message's attachment meta (type "attachment"): kind,
// device, items, and the items of a quoted message.
#include "ZAZ/UI/Chats/AMetaMessage.h"
#include "ZAZ/UI/Attachments/AttachmentItem.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ZAZ::UI {

class AMessage;

class AttachmentMessage : public AMetaMessage {
public:
    static constexpr uint32_t MetaType = AMetaMessage::Attachment;

    AttachmentMessage();
    // Parses the message's meta (and the quoted meta it carries).
    explicit AttachmentMessage(const AMessage& message);
    ~AttachmentMessage() override;

    // Writes the meta of these items for the message.
    void toMeta(std::string& out, const AMessage& message) const;
    // 1 without items; else the first status that is not ready; 4 when all are ready.
    uint32_t status() const;
    // "file" 1, "image" 2, "sound" 3, else the number.
    static uint32_t atypeOf(const std::string& text) noexcept;

    uint32_t atype = 0;
    std::string device;
    std::vector<AttachmentItem> items;
    std::vector<AttachmentItem> quotedItems;
};

} // namespace ZAZ::UI
