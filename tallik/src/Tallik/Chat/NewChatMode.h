#pragma once
// Tallik::Chat::NewChatMode: what a new-chat page starts; its only use is group (the title).
namespace Tallik::Chat {

enum class NewChatMode { group, broadcastChannel };

} // namespace Tallik::Chat
