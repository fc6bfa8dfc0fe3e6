// Exports of the chats lists, of the record that starts a group chat and of user-id sets and
// vectors.
#include "tkd_api.h"

#include "Log/Log.h"
#include "TKD/ExportGuard.h"
#include "TKD/Handle.h"
#include "TKD/Text.h"
#include "ZAZ/UxChatCreateInfo.h"
#include "ZAZ/UxChatsList.h"

#include <cstddef>
#include <set>
#include <vector>

using TKD::guarded;
using ZAZ::UxChatsList;

namespace {

UxChatsList& listOf(void* list)
{
    return TKD::objectOf<UxChatsList>(list, "chats list");
}

ZAZ::UxChatCreateInfo& createInfoOf(void* info)
{
    return TKD::objectOf<ZAZ::UxChatCreateInfo>(info, "chat create info");
}

void addToSet(void* set, uint64_t userId)
{
    TKD::objectOf<std::set<uint64_t>>(set, "user-id set").insert(userId);
}

} // namespace

void tkd_zaz_chl_setLink(void* list, const tkd_zaz_ChatsListLink* link) noexcept
{
    guarded<void>(__func__, [&] {
        if (link)
            listOf(list).setLink(*link);
    });
}

int32_t tkd_zaz_chl_getRefId(void* list) noexcept
{
    return guarded<int32_t>(__func__, [&] { return listOf(list).refId(); });
}

void tkd_zaz_chl_setRefId(void* list, int32_t refId) noexcept
{
    guarded<void>(__func__, [&] { listOf(list).setRefId(refId); });
}

void tkd_zaz_chl_loadRecentChats(void* list, int32_t count) noexcept
{
    guarded<void>(__func__, [&] { listOf(list).loadRecent(count < 0 ? 0u : static_cast<uint32_t>(count)); });
}

int32_t tkd_zaz_chl_isAllChatsLoaded(void* list) noexcept
{
    return guarded<int32_t>(__func__, [&] { return listOf(list).allLoaded() ? 1 : 0; });
}

int32_t tkd_zaz_chl_isHaveloadRequest(void* list) noexcept
{
    return guarded<int32_t>(__func__, [&] { return listOf(list).isLoading() ? 1 : 0; });
}

void* tkd_zaz_chl_assistantChat(void* list) noexcept
{
    return guarded<void*>(__func__, [&]() -> void* {
        return listOf(list).assistantChat();
    });
}

int32_t tkd_zaz_chl_chatWithId(void* list, void* chatId) noexcept
{
    return guarded<int32_t>(__func__, [&] { return listOf(list).chatWithIdText(TKD::textOf(chatId)); });
}

void* tkd_zaz_chl_startPrivateChat(void* list, uint64_t userId) noexcept
{
    return guarded<void*>(__func__, [&]() -> void* { return listOf(list).privateChat(userId); });
}

void* tkd_zaz_chl_startGroupChat(void* list, void* createInfo) noexcept
{
    return guarded<void*>(__func__,
                          [&]() -> void* { return listOf(list).startGroupChat(createInfoOf(createInfo).toModel()); });
}

void* tkd_zaz_chatci_create(void) noexcept
{
    return guarded<void*>(__func__, []() -> void* { return new ZAZ::UxChatCreateInfo(); });
}

void tkd_zaz_chatci_destroy(void* createInfo) noexcept
{
    guarded<void>(__func__, [&] { delete static_cast<ZAZ::UxChatCreateInfo*>(createInfo); });
}

void tkd_zaz_chatci_addUID(void* createInfo, uint64_t userId) noexcept
{
    guarded<void>(__func__, [&] { addToSet(&createInfoOf(createInfo).memberIds, userId); });
}

void tkd_zaz_chatci_setBasePrivateChat(void* createInfo, void* chat) noexcept
{
    guarded<void>(__func__, [&] { createInfoOf(createInfo).basePrivateChat = static_cast<ZAZ::UI::AChat*>(chat); });
}

void tkd_zaz_chatci_setBroadcastChannelType(void* createInfo) noexcept
{
    guarded<void>(__func__, [&] { createInfoOf(createInfo).setBroadcastChannel(); });
}

void* tkd_zaz_createUIDSSet(void) noexcept
{
    return guarded<void*>(__func__, []() -> void* { return new std::set<uint64_t>(); });
}

void tkd_zaz_addUID2Set(void* set, uint64_t userId) noexcept
{
    guarded<void>(__func__, [&] { addToSet(set, userId); });
}

void tkd_zaz_destroyUIDSSet(void* set) noexcept
{
    guarded<void>(__func__, [&] { delete static_cast<std::set<uint64_t>*>(set); });
}

void tkd_zaz_destroyUIDSVector(void* vector) noexcept
{
    guarded<void>(__func__, [&] { delete static_cast<std::vector<uint64_t>*>(vector); });
}
