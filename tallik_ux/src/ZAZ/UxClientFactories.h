#pragma once
// The adapters ZAZ::UxClient makes through the client model's factories: the persona, the
// number-lookup cache and the phone-number manager of the interface, and the cache path of an
// attachment. Each family's own adapter is used once it is part of the build; until then the
// model's base (a persona whose chats list is a ZAZ::UxChatsList; no cache, no manager; the
// model's plain messages).
#include <cstdint>
#include <string>

namespace ZAZ::UI {
class AMessage;
class ANLCache;
class MessageInfo;
class APersona;
class BasePersona;
class APhoneNumberManager;
class NetClient;
} // namespace ZAZ::UI

namespace ZAZ {

UI::APersona* makePersona(UI::NetClient* netClient, uint64_t uid);
// The conference window's persona, or null for the model's own.
UI::BasePersona* makePersona2(UI::NetClient* netClient, uint64_t uid, uint32_t clientId);
UI::ANLCache* makeNLCache(UI::NetClient* netClient);
UI::APhoneNumberManager* makePNM(UI::NetClient* netClient);
// "<appDir>/tmp/attachments/<message id>_<index><extension>" and the item's name; the extension
// is kept only when it is "." and 1 to 10 letters or digits. Empty (logged) for an index outside
// both lists (indexes from 1000000 address the quoted message's items).
// The interface's message for info, or null for the model's own.
UI::AMessage* makeMessage(const UI::MessageInfo& info);
// Forgets the split of the message's text, so that the next read splits it again.
void dropTextPieces(UI::AMessage* message);
// The shown name of the persona's contact that owns the number, else the number itself.
std::string contactNameOf(UI::APersona* persona, const std::string& number);
std::string attachmentCachePath(const std::string& appDir, UI::AMessage* message, int32_t index, std::string& name);

} // namespace ZAZ
