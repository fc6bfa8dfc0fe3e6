#include "ZAZ/UxClientFactories.h"

#include "Log/Log.h"
#include "ZAZ/UI/AContact.h"
#include "ZAZ/UI/AContactsList.h"
#include "ZAZ/UI/AMessage.h"
#include "ZAZ/UI/APersona.h"
#include "ZAZ/UI/AttachmentDownloader.h"
#include "ZAZ/UxChatsList.h"

#include <cctype>
#include <cstdio>

#if __has_include("ZAZ/UxPersona.h")
#include "ZAZ/UxPersona.h"
#define TK_UX_PERSONA 1
#endif
#if __has_include("ZAZ/UxPersona2.h")
#include "ZAZ/UxPersona2.h"
#define TK_UX_PERSONA2 1
#endif
#if __has_include("ZAZ/UxMessage.h")
#include "ZAZ/UxMessage.h"
#define TK_UX_MESSAGE 1
#endif
#if __has_include("ZAZ/UxNLCache.h")
#include "ZAZ/UxNLCache.h"
#define TK_UX_NLCACHE 1
#endif
#if __has_include("ZAZ/UxPNM.h")
#include "ZAZ/UxPNM.h"
#define TK_UX_PNM 1
#endif

namespace ZAZ {

namespace {

#ifndef TK_UX_PERSONA
// The model's persona with the interface's chats list.
class ChatsPersona : public UI::APersona {
public:
    using APersona::APersona;
    UI::AChatsList* createChatsList() override { return new UxChatsList(m_netClient.get(), m_uid); }
};
#endif

// ".ext" with 1 to 10 letters or digits, else empty.
std::string safeExtension(const std::string& name)
{
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos)
        return {};
    const std::string ext = name.substr(dot);
    if (ext.size() < 2 || ext.size() > 11)
        return {};
    for (size_t i = 1; i < ext.size(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(ext[i])))
            return {};
    return ext;
}

} // namespace

UI::APersona* makePersona(UI::NetClient* netClient, uint64_t uid)
{
#ifdef TK_UX_PERSONA
    return new UxPersona(netClient, uid);
#else
    return new ChatsPersona(netClient, uid);
#endif
}

UI::BasePersona* makePersona2(UI::NetClient* netClient, uint64_t uid, uint32_t clientId)
{
#ifdef TK_UX_PERSONA2
    return new UxPersona2(netClient, uid, clientId);
#else
    (void)netClient;
    (void)uid;
    (void)clientId;
    return nullptr;
#endif
}

UI::ANLCache* makeNLCache(UI::NetClient* netClient)
{
#ifdef TK_UX_NLCACHE
    return new UxNLCache(netClient);
#else
    (void)netClient;
    return nullptr;
#endif
}

UI::APhoneNumberManager* makePNM(UI::NetClient* netClient)
{
#ifdef TK_UX_PNM
    return new UxPNM(netClient);
#else
    (void)netClient;
    return nullptr;
#endif
}

UI::AMessage* makeMessage(const UI::MessageInfo& info)
{
#ifdef TK_UX_MESSAGE
    return new UxMessage(info);
#else
    (void)info;
    return nullptr;
#endif
}

void dropTextPieces(UI::AMessage* message)
{
#ifdef TK_UX_MESSAGE
    static_cast<UxMessage*>(message)->dropTextPieces();
#else
    message->flags &= ~0x10000u;
#endif
}

std::string contactNameOf(UI::APersona* persona, const std::string& number)
{
    UI::AContactsList* contacts = persona ? persona->contactsList() : nullptr;
    UI::AContact* contact = contacts ? contacts->findForPhoneNumber(Utils::StrSlice(number.data(), number.size())) : nullptr;
    return contact && !contact->displayName.empty() ? contact->displayName : number;
}

std::string attachmentCachePath(const std::string& appDir, UI::AMessage* message, int32_t index, std::string& name)
{
    name.clear();
    if (!message)
        return {};
    const UI::AttachmentDownloader::Entries entries = UI::AttachmentDownloader::entriesOf(message);
    const bool quoted = index >= UI::AttachmentDownloader::kQuotedBase;
    const auto& list = quoted ? entries.quoted : entries.items;
    const int64_t at = quoted ? int64_t{index} - UI::AttachmentDownloader::kQuotedBase : int64_t{index};
    if (at < 0 || static_cast<size_t>(at) >= list.size()) {
        LOG_PNC("Bad attachment index %i for message %llu, message have %u + %u items", index,
                static_cast<unsigned long long>(message->id()), static_cast<uint32_t>(entries.items.size()),
                static_cast<uint32_t>(entries.quoted.size()));
        return {};
    }
    name = list[static_cast<size_t>(at)].name;
    char head[64];
    std::snprintf(head, sizeof head, "%llu_%i", static_cast<unsigned long long>(message->id()), index);
    return appDir + "/tmp/attachments/" + head + safeExtension(name);
}

} // namespace ZAZ
