#pragma once
// ZAZ::UI::SendMessageRequest: what the UI fills before sending a message; after sending it holds
// the created message.
#include "RefObj.h"
#include "ZAZ/ChatID.h"
#include "ZAZ/UI/Chats/MessageMentions.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ZAZ::UI {

class AMessage;

class SendMessageRequest {
public:
    // One local file to upload.
    struct Attachment {
        std::string path;
        std::string name;
        uint32_t kind = 0;
        int64_t size = 0;
        uint32_t width = 0;
        uint32_t height = 0;
        uint32_t duration = 0;
        std::string previewPath;
        int64_t previewSize = 0;
        uint32_t previewWidth = 0;
        uint32_t previewHeight = 0;
    };

    SendMessageRequest();
    ~SendMessageRequest();

    // Quotes the message; an empty text takes the quoted message's text.
    void setQuoted(AMessage* message, const std::string& quoteText);
    // Forwards the message, taken from the chat sourceChat (zero: not known).
    void setForwarded(AMessage* message, const ZAZ::ChatID& sourceChat = {});

    std::string text;
    std::string appMeta;
    RefObj::Ptr<AMessage> quoted;
    std::string quoteText;
    RefObj::Ptr<AMessage> forwarded;
    ZAZ::ChatID forwardedFrom;
    uint64_t peer = 0;
    std::string peerGuestId;
    std::vector<Attachment> attachments;
    std::vector<std::string> externalFiles;
    bool attachmentFlag = false;
    // Send only after every upload ended and announce the result as a notification.
    bool notifyUploads = false;
    MessageMentions mentions;
    RefObj::Ptr<AMessage> message;
};

} // namespace ZAZ::UI
