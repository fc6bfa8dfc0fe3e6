// Exports of the chats lists, of the record that starts a group chat and of user-id sets and
// vectors.
#include "tkd_api.h"

#include "Log/Log.h"
#include "TKD/ExportGuard.h"
#include "TKD/Handle.h"
#include "TKD/Text.h"
#include "ZAZ/UI/Chats/ChatCreateInfo.h"
#include "ZAZ/UxChatsList.h"

#include <cstddef>
#include <set>
#include <vector>

using TKD::guarded;
using ZAZ::UxChatsList;

namespace {

// Forwards calls on a chats list and manages the helper objects a caller needs around it: the
// record that describes a new group chat, a set of user ids, and the id vectors handed out by the
// chat exports. The helpers are made with new and belong to the caller until the matching destroy
// export deletes them. For a group chat the record is created, filled with ids and options, passed
// to tkd_zaz_chl_startGroupChat and then destroyed.
UxChatsList& listOf(tkd_zaz_chl* list)
{
    return TKD::objectOf<UxChatsList>(list, "chats list");
}

ZAZ::UI::ChatCreateInfo& createInfoOf(tkd_zaz_chatci* info)
{
    return TKD::objectOf<ZAZ::UI::ChatCreateInfo>(info, "chat create info");
}

std::set<uint64_t>& setOf(tkd_zaz_uidset* set)
{
    return TKD::objectOf<std::set<uint64_t>>(set, "user-id set");
}

} // namespace

void tkd_zaz_chl_setLink(tkd_zaz_chl* list, const tkd_zaz_ChatsListLink* link) noexcept
{
    guarded<void>(__func__, [&] {
        // A null link leaves the present one in place.
        if (link) listOf(list).setLink(*link);
    });
}

int32_t tkd_zaz_chl_getRefId(tkd_zaz_chl* list) noexcept
{
    return guarded<int32_t>(__func__, [&] { return listOf(list).refId(); });
}

void tkd_zaz_chl_setRefId(tkd_zaz_chl* list, int32_t refId) noexcept
{
    guarded<void>(__func__, [&] { listOf(list).setRefId(refId); });
}

void tkd_zaz_chl_loadRecentChats(tkd_zaz_chl* list, int32_t count) noexcept
{
    // A negative count becomes 0. Cast as it is, -1 would turn into 4294967295 and ask for a huge
    // number of chats.
    guarded<void>(__func__, [&] { listOf(list).loadRecent(count < 0 ? 0u : static_cast<uint32_t>(count)); });
}

int32_t tkd_zaz_chl_isAllChatsLoaded(tkd_zaz_chl* list) noexcept
{
    return guarded<int32_t>(__func__, [&] { return listOf(list).allLoaded() ? 1 : 0; });
}

int32_t tkd_zaz_chl_isHaveloadRequest(tkd_zaz_chl* list) noexcept
{
    return guarded<int32_t>(__func__, [&] { return listOf(list).isLoading() ? 1 : 0; });
}

tkd_zaz_chat* tkd_zaz_chl_assistantChat(tkd_zaz_chl* list) noexcept
{
    return TKD::handleOf<tkd_zaz_chat>(guarded<void*>(__func__,
                                                      [&]() -> void* { return listOf(list).assistantChat(); }));
}

int32_t tkd_zaz_chl_chatWithId(tkd_zaz_chl* list, tkd_string* chatId) noexcept
{
    return guarded<int32_t>(__func__, [&] { return listOf(list).chatWithIdText(TKD::textOf(chatId)); });
}

tkd_zaz_chat* tkd_zaz_chl_startPrivateChat(tkd_zaz_chl* list, uint64_t userId) noexcept
{
    return TKD::handleOf<tkd_zaz_chat>(guarded<void*>(__func__,
                                                      [&]() -> void* { return listOf(list).privateChat(userId); }));
}

tkd_zaz_chat* tkd_zaz_chl_startGroupChat(tkd_zaz_chl* list, tkd_zaz_chatci* createInfo) noexcept
{
    return TKD::handleOf<tkd_zaz_chat>(guarded<void*>(__func__, [&]() -> void* {
        // The record is only passed by reference here; this export does not delete it, so the
        // caller still has to call tkd_zaz_chatci_destroy.
        return listOf(list).startGroupChat(createInfoOf(createInfo));
    }));
}

tkd_zaz_chatci* tkd_zaz_chatci_create(void) noexcept
{
    return TKD::handleOf<tkd_zaz_chatci>(guarded<void*>(__func__,
                                                        []() -> void* { return new ZAZ::UI::ChatCreateInfo(); }));
}

void tkd_zaz_chatci_destroy(tkd_zaz_chatci* createInfo) noexcept
{
    // Deleting null does nothing, so a null record needs no test of its own. The type named here
    // must be the one that tkd_zaz_chatci_create made with new.
    guarded<void>(__func__, [&] { delete TKD::objectOrNull<ZAZ::UI::ChatCreateInfo>(createInfo); });
}

void tkd_zaz_chatci_addUID(tkd_zaz_chatci* createInfo, uint64_t userId) noexcept
{
    guarded<void>(__func__, [&] { createInfoOf(createInfo).memberIds.insert(userId); });
}

void tkd_zaz_chatci_setBasePrivateChat(tkd_zaz_chatci* createInfo, tkd_zaz_chat* chat) noexcept
{
    guarded<void>(__func__,
                  [&] { createInfoOf(createInfo).basePrivateChat = TKD::objectOrNull<ZAZ::UI::AChat>(chat); });
}

void tkd_zaz_chatci_setBroadcastChannelType(tkd_zaz_chatci* createInfo) noexcept
{
    guarded<void>(__func__, [&] { createInfoOf(createInfo).setBroadcastChannel(); });
}

tkd_zaz_uidset* tkd_zaz_createUIDSSet(void) noexcept
{
    return TKD::handleOf<tkd_zaz_uidset>(guarded<void*>(__func__, []() -> void* { return new std::set<uint64_t>(); }));
}

void tkd_zaz_addUID2Set(tkd_zaz_uidset* set, uint64_t userId) noexcept
{
    // Adding an id that is already there changes nothing, as std::set keeps one copy of each.
    guarded<void>(__func__, [&] { setOf(set).insert(userId); });
}

void tkd_zaz_destroyUIDSSet(tkd_zaz_uidset* set) noexcept
{
    guarded<void>(__func__, [&] { delete TKD::objectOrNull<std::set<uint64_t>>(set); });
}

void tkd_zaz_destroyUIDSVector(tkd_zaz_uidvector* vector) noexcept
{
    // Frees the vector that handOut() released, and with it the array behind uids, so a caller
    // must not read uids after this call.
    guarded<void>(__func__, [&] { delete TKD::objectOrNull<std::vector<uint64_t>>(vector); });
}
