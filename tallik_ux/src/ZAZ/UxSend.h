#pragma once
// ZAZ::UxSend: how the C interface fills a send request of the chat core (local files, stored
// files, mentions) and sends a failed message again. The UI thread.
#include "ZAZ/UI/Chats/SendMessageRequest.h"

#include <cstdint>
#include <string>

namespace ZAZ::UI {
class AChat;
class AMessage;
} // namespace ZAZ::UI

namespace ZAZ::UxSend {

enum AttachmentKind : uint32_t { File = 1, Image = 2 };

// The last element of a path with "/" or "\" separators.
std::string nameOfPath(const std::string& path);
// A local file: named after its last path element; an image (kind 2) only with both sizes set.
void addAttachment(UI::SendMessageRequest& request, const std::string& path, uint32_t width, uint32_t height,
                   const std::string& previewPath, uint32_t previewWidth, uint32_t previewHeight);
// A file that is already stored: its URL, name and size, without a preview.
void addExternalFile(UI::SendMessageRequest& request, const std::string& url, const std::string& name, uint64_t size,
                     bool image, uint32_t width, uint32_t height);
void addMention(UI::SendMessageRequest& request, uint64_t userId, uint32_t position, uint32_t length);
// A forward of message with the id of the chat it comes from (zero without one).
void setForwarded(UI::SendMessageRequest& request, UI::AMessage* message, const UI::AChat* sourceChat);
// A new send of a failed message's text, local files, app meta and mentions; the new message.
UI::AMessage* resendFailedMessage(UI::AChat& chat, UI::AMessage& failed);

} // namespace ZAZ::UxSend
