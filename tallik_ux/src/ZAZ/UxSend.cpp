/*
 * Fills send requests from the C interface's plain arguments and sends a failed message again from
 * its stored parts. The add functions append, so attachments and mentions keep the order of the
 * calls. The resend builds a fresh request through the same addAttachment, so each file's name and
 * kind are worked out anew.
 */
#include "ZAZ/UxSend.h"

#include "ZAZ/UI/Chats/AChat.h"
#include "ZAZ/UI/Attachments/AttachmentMessage.h"
#include "ZAZ/UxMessage.h"

#include <limits>

namespace ZAZ::UxSend {

std::string nameOfPath(const std::string& path)
{
    // Both separators count, whichever comes last: "C:\docs/a.txt" gives "a.txt", a path without
    // one comes back whole, and "docs/" gives an empty name.
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void addAttachment(UI::SendMessageRequest& request, const std::string& path, uint32_t width, uint32_t height,
                   const std::string& previewPath, uint32_t previewWidth, uint32_t previewHeight)
{
    UI::SendMessageRequest::Attachment a;
    a.path = path;
    a.name = nameOfPath(path);
    // One missing size makes it a plain file and drops the other size as well: 640 x 0 is stored
    // as File with 0 x 0. The preview fields are kept either way.
    const bool image = width != 0 && height != 0;
    a.kind = image ? Image : File;
    a.width = image ? width : 0;
    a.height = image ? height : 0;
    a.previewPath = previewPath;
    a.previewWidth = previewWidth;
    a.previewHeight = previewHeight;
    request.attachments.push_back(std::move(a));
}

void addExternalFile(UI::SendMessageRequest& request, const std::string& url, const std::string& name, uint64_t size,
                     bool image, uint32_t width, uint32_t height)
{
    UI::SendMessageRequest::Attachment a;
    // The URL takes the place of the local path. Here the caller's image flag alone picks the
    // kind, and the sizes are stored as given, even for a plain file.
    a.path = url;
    a.name = name;
    a.kind = image ? Image : File;
    a.width = width;
    a.height = height;
    constexpr auto kMax = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
    // The request's size is signed, so larger values are capped first: 2^63 becomes 2^63 - 1
    // instead of turning negative.
    a.size = static_cast<int64_t>(size > kMax ? kMax : size);
    request.attachments.push_back(std::move(a));
}

void addMention(UI::SendMessageRequest& request, uint64_t userId, uint32_t position, uint32_t length)
{
    request.mentions.push_back(UxMessage::makeMention(userId, position, length));
}

void setForwarded(UI::SendMessageRequest& request, UI::AMessage* message, const UI::AChat* sourceChat)
{
    request.setForwarded(message, sourceChat ? sourceChat->chatId().chatId : ChatID());
}

UI::AMessage* resendFailedMessage(UI::AChat& chat, UI::AMessage& failed)
{
    UI::SendMessageRequest request;
    request.attachmentFlag = true;
    request.text = failed.text;
    // The attachment view is built only for a message whose meta type says it has one; other
    // messages go out with text, app meta and mentions alone.
    if (failed.metaType == UI::AttachmentMessage::MetaType) {
        const UI::AttachmentMessage view(failed);
        for (const UI::AttachmentItem& item : view.items)
            addAttachment(request, item.localPath, item.width, item.height, item.previewLocalPath, item.previewWidth,
                          item.previewHeight);
    }
    request.appMeta = failed.appMeta;
    request.mentions = failed.mentions;
    // A null result leaves the failed message in the outbox. Removal comes after the send, so the
    // text is not lost when sending does not start.
    UI::AMessage* sent = chat.sendMessageEx(request);
    // The new message carries the text now: the failed one is not sent again at the next start.
    if (UI::Outbox* box = sent ? chat.outbox() : nullptr) box->remove(failed.serial);
    return sent;
}

} // namespace ZAZ::UxSend
