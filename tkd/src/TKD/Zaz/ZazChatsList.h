#pragma once
// TKD::Zaz::ZazChatsList: the model over one persona's native chats list: its chat models in the
// native order, and the one entry of every event of the persona's chats, which it passes on to the
// chat models. Made by the persona for its life (create); registered in its context. Over the null
// handle (the empty persona) it holds no chats and hears nothing. Thread: its UI thread only.
#include "TKD/Zaz/ZazChatsListListenerMixin.h"
#include "TKD/Zaz/ZazOrderedSet.h"
#include "tkd_api.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace TKD {
class UiContext;
}

namespace TKD::Zaz {

class ZazChat;

class ZazChatsList : public std::enable_shared_from_this<ZazChatsList> {
public:
    // Private chats load this much history when placed; the other kinds kPlacedHistoryOther.
    static constexpr uint32_t kPlacedHistoryPrivate = 100;
    static constexpr uint32_t kPlacedHistoryOther = 5;

    // The fields over handle; not registered (use create).
    ZazChatsList(UiContext& ctx, tkd_zaz_chl* handle) : m_ctx(ctx), m_handle(handle) {}
    ZazChatsList(const ZazChatsList&) = delete;
    ZazChatsList& operator=(const ZazChatsList&) = delete;

    // A new list over handle, linked to its native list unless the handle is null.
    static std::shared_ptr<ZazChatsList> create(UiContext& ctx, tkd_zaz_chl* handle);
    // Takes chat out of every list of the context that shows it.
    static void chatWillRemovedEverywhere(UiContext& ctx, const std::shared_ptr<ZazChat>& chat);

    tkd_zaz_chl* handle() const { return m_handle; }
    const std::vector<std::shared_ptr<ZazChat>>& chats() const { return m_chats; }
    bool selected() const { return m_selected; }

    void loadRecent(int32_t count);
    bool isAllChatsLoaded() const;
    bool isHaveloadRequest() const;
    void setSelected(bool flag);
    // The chat with that id text; null when the native list names no chat model.
    std::shared_ptr<ZazChat> chatWithId(const QString& chatId);
    std::shared_ptr<ZazChat> assistantChat();
    std::shared_ptr<ZazChat> startPrivateChat(uint64_t uid);
    std::shared_ptr<ZazChat> startGroupChat(const std::vector<uint64_t>& uids,
                                            const std::shared_ptr<ZazChat>& basePrivateChat = nullptr,
                                            bool isBroadcastChannel = false);
    void chatWillRemoved(const std::shared_ptr<ZazChat>& chat);

    void addListener(ZazChatsListListenerMixin* l) { m_listeners.add(l); }
    void delListener(ZazChatsListListenerMixin* l) { m_listeners.remove(l); }

    // Native callbacks; the first argument is the list's index.
    static void __onChatPlaced(UiContext& ctx, int32_t list, tkd_zaz_chat* chat, int32_t position, int32_t previous);
    static void __onChatChanged(UiContext& ctx, int32_t list, int32_t chat);
    static void __onChatRemoved(UiContext& ctx, int32_t list, int32_t chat);
    static void __onBlocked(UiContext& ctx, int32_t list, int32_t chat);
    static void __onHistoryLoaded(UiContext& ctx, int32_t list, int32_t chat, uint32_t count);
    static void __onMembersChanged(UiContext& ctx, int32_t list, int32_t chat);
    static void __onMyMRSUpdated(UiContext& ctx, int32_t list, int32_t chat);
    static void __onNewMessage(UiContext& ctx, int32_t list, int32_t chat, tkd_zaz_msg* message, uint32_t flags);
    static void __onMessageChanged(UiContext& ctx, int32_t list, int32_t chat, tkd_zaz_msg* message);
    static void __onMessageRemoved(UiContext& ctx, int32_t list, int32_t chat, uint64_t messageId);

private:
    static std::shared_ptr<ZazChatsList> tryByRef(UiContext& ctx, int64_t index);
    std::shared_ptr<ZazChat> chatOf(tkd_zaz_chl* handle);
    void _createChat(tkd_zaz_chat* handle);
    void sortChats();
    void tellChanged();

    UiContext& m_ctx;
    tkd_zaz_chl* m_handle;
    std::vector<std::shared_ptr<ZazChat>> m_chats;
    ZazOrderedSet<ZazChatsListListenerMixin*> m_listeners;
    bool m_selected = false;
};

} // namespace TKD::Zaz
