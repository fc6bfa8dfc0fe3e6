// Exports of the communications client, the conference window's client, the connect info and the
// client's error records.
#include "tkd_api.h"

#include "Log/Log.h"
#include "TKD/ExportGuard.h"
#include "TKD/Handle.h"
#include "TKD/Text.h"
#include "TKE/UI/UserSession.h"
#include "ZAZ/ClientConnectInfo.h"
#include "ZAZ/Error.h"
#include "ZAZ/UI/Chats/AMessage.h"
#include "ZAZ/UI/Session/BasePersona.h"
#include "ZAZ/UxClient.h"
#include "ZAZ/UxClient2.h"
#include "ZAZ/UI/Session/APersona.h"
#include "ZAZ/UxNLCache.h"
#include "ZAZ/UxUsersList.h"
#include "ZAZ/UI/Numbers/ANLCache.h"


using TKD::guarded;
using ZAZ::UxClient;

namespace {

UxClient& clientOf(void* client)
{
    return TKD::objectOf<UxClient>(client, "client");
}

ZAZ::UI::AMessage* messageOf(void* message)
{
    return &TKD::objectOf<ZAZ::UI::AMessage>(message, "message");
}

ZAZ::UxClient2& client2Of(void* client)
{
    return TKD::objectOf<ZAZ::UxClient2>(client, "client2");
}

ZAZ::ClientConnectInfo& infoOf(void* info)
{
    return TKD::objectOf<ZAZ::ClientConnectInfo>(info, "connect info");
}

} // namespace

void* tkd_zaz_cli_create(const tkd_zaz_ClientLink* link, void* session) noexcept
{
    return guarded<void*>(__func__, [&]() -> void* {
        auto client = std::make_unique<UxClient>(static_cast<TKE::UI::UserSession*>(session));
        if (link)
            client->setLink(*link);
        client->init(0);
        return client.release();
    });
}

void tkd_zaz_cli_destroy(void* client) noexcept
{
    guarded<void>(__func__, [&] {
        if (!client)
            return;
        UxClient* c = static_cast<UxClient*>(client);
        c->clearSession();
        c->shutdown();
        delete c;
    });
}

void tkd_zaz_cli_setLink(void* client, const tkd_zaz_ClientLink* link) noexcept
{
    guarded<void>(__func__, [&] {
        if (link)
            clientOf(client).setLink(*link);
    });
}

void tkd_zaz_cli_connect(void* client, void* connectInfo) noexcept
{
    guarded<void>(__func__, [&] { clientOf(client).connectWith(static_cast<ZAZ::ClientConnectInfo*>(connectInfo)); });
}

void tkd_zaz_cli_disconnect(void* client) noexcept
{
    guarded<void>(__func__, [&] { clientOf(client).disconnect(); });
}

void tkd_zaz_cli_forceReconnect(void* client) noexcept
{
    guarded<void>(__func__, [&] { clientOf(client).forceReconnect(); });
}

void tkd_zaz_cli_requestTokenRefresh(void* client) noexcept
{
    guarded<void>(__func__, [&] { clientOf(client).requestAccessTokenRefresh(); });
}

int32_t tkd_zaz_cli_isReady(void* client) noexcept
{
    return guarded<int32_t>(__func__, [&] { return clientOf(client).isReady() ? 1 : 0; });
}

uint64_t tkd_zaz_cli_myUID(void* client) noexcept
{
    return guarded<uint64_t>(__func__, [&] { return clientOf(client).ownUid(); });
}

void* tkd_zaz_cli_netClient(void* client) noexcept
{
    return guarded<void*>(__func__, [&]() -> void* { return clientOf(client).netClient(); });
}

void* tkd_zaz_cli_persona(void* client, uint64_t userId) noexcept
{
    return guarded<void*>(__func__, [&]() -> void* { return clientOf(client).persona(userId); });
}

void* tkd_zaz_cli_pnm(void* client) noexcept
{
    return guarded<void*>(__func__, [&]() -> void* { return clientOf(client).pnm(); });
}

void tkd_zaz_cli_setCSList(void* client, void* callSessionList) noexcept
{
    guarded<void>(__func__, [&] {
        ZAZ::UI::APersona* main = clientOf(client).mainPersona();
        auto* users = main ? dynamic_cast<ZAZ::UxUsersList*>(main->usersList()) : nullptr;
        if (!users) {
            LOG_PNC("tkd_zaz_cli_setCSList: the main persona has no users list");
            return;
        }
        users->setCSList(static_cast<ZAZ::CallSessionList*>(callSessionList));
    });
}

tkd_zaz_NLCEntry tkd_zaz_cli_getNLCEntry(void* client, void* number) noexcept
{
    return guarded<tkd_zaz_NLCEntry>(__func__, [&]() -> tkd_zaz_NLCEntry {
        ZAZ::UI::ANLCache* cache = clientOf(client).nlCache();
        if (!cache)
            return tkd_zaz_NLCEntry{};
        const std::string text = TKD::textOf(number);
        ZAZ::UI::NLCEntry* entry = cache->getEntry(Utils::StrSlice(text.data(), text.size()));
        return entry ? ZAZ::UxNLCache::record(*entry) : tkd_zaz_NLCEntry{};
    });
}

void* tkd_zaz_cli_privateChat(void* client, uint64_t personaId, uint64_t userId) noexcept
{
    return guarded<void*>(__func__, [&]() -> void* { return clientOf(client).privateChat(personaId, userId); });
}

void* tkd_zaz_cli_findUserChat(void* client, void* chatId) noexcept
{
    return guarded<void*>(__func__, [&]() -> void* { return clientOf(client).findUserChat(TKD::textOf(chatId)); });
}

tkd_zaz_DownloaderInfo tkd_zaz_cli_downloaderInfo(void* client, void* message, int32_t index) noexcept
{
    return guarded<tkd_zaz_DownloaderInfo>(
        __func__, [&] { return clientOf(client).downloaderInfo(messageOf(message), index); });
}

tkd_zaz_UploaderInfo tkd_zaz_cli_uploaderInfo(void* client, void* message, int32_t index) noexcept
{
    return guarded<tkd_zaz_UploaderInfo>(__func__,
                                         [&] { return clientOf(client).uploaderInfo(messageOf(message), index); });
}

void tkd_zaz_cli_openAttachment(void* client, void* message, int32_t index) noexcept
{
    guarded<void>(__func__, [&] { clientOf(client).openAttachment(messageOf(message), index); });
}

void tkd_zaz_cli_saveAttachment(void* client, void* message, int32_t index, void* path) noexcept
{
    guarded<void>(__func__, [&] { clientOf(client).saveAttachment(messageOf(message), index, TKD::textOf(path)); });
}

void tkd_zaz_cli_tryStartDragAttachment(void* client, void* message, int32_t index) noexcept
{
    guarded<void>(__func__, [&] { clientOf(client).tryStartDragAttachment(messageOf(message), index); });
}

void* tkd_zaz_cli2_create(void) noexcept
{
    return guarded<void*>(__func__, []() -> void* { return ZAZ::UxClient2::create(); });
}

void* tkd_zaz_cli2_contacts(void* client2, uint64_t userId) noexcept
{
    return guarded<void*>(__func__, [&]() -> void* {
        ZAZ::UxClient2& c = client2Of(client2);
        ZAZ::UI::BasePersona* persona = userId == 0 ? c.mainPersona() : c.findPersona(userId);
        return persona ? persona->contactsList() : nullptr;
    });
}

void* tkd_zaz_cli2_netClient(void* client2) noexcept
{
    return guarded<void*>(__func__, [&]() -> void* { return client2Of(client2).netClient(); });
}

void* tkd_zaz_cci_create(void) noexcept
{
    return guarded<void*>(__func__, []() -> void* {
        auto* info = new ZAZ::ClientConnectInfo();
        info->loginFlag = 1;
        info->loginValue = 13;
        return info;
    });
}

void tkd_zaz_cci_destroy(void* connectInfo) noexcept
{
    guarded<void>(__func__, [&] { delete static_cast<ZAZ::ClientConnectInfo*>(connectInfo); });
}

void tkd_zaz_cci_swapURL(void* connectInfo, void* text) noexcept
{
    guarded<void>(__func__, [&] { TKD::swapField(infoOf(connectInfo).url, text); });
}

void tkd_zaz_cci_swapLogin(void* connectInfo, void* text) noexcept
{
    guarded<void>(__func__, [&] { TKD::swapField(infoOf(connectInfo).login, text); });
}

void tkd_zaz_cci_swapToken(void* connectInfo, void* text) noexcept
{
    guarded<void>(__func__, [&] { TKD::swapField(infoOf(connectInfo).token, text); });
}

uint32_t tkd_zaz_error_type(void* error) noexcept
{
    return guarded<uint32_t>(__func__, [&] { return error ? static_cast<ZAZ::Error*>(error)->code : 0u; });
}

int32_t tkd_zaz_error_code(void* error) noexcept
{
    return guarded<int32_t>(__func__, [&] {
        return error ? static_cast<int32_t>(static_cast<ZAZ::Error*>(error)->reason) : 0;
    });
}

tkd_EString tkd_zaz_error_message(void* error) noexcept
{
    return guarded<tkd_EString>(__func__, [&] {
        return error ? TKD::view(static_cast<ZAZ::Error*>(error)->text) : tkd_EString{};
    });
}
