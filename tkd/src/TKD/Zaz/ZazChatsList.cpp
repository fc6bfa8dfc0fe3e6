/*
 * Mirrors a native chats list as an ordered vector of chat models and routes the native list's
 * events to them. create registers the list in a per-context table and hands the native side its
 * index there, and each static callback turns that index, and usually a chat's reference id, back
 * into models. Chats enter the vector only through the placed callback, which also restores the
 * native order; the start and lookup methods return a model without adding it. Chats leave it when
 * the native side reports a removal or the user removes one. Listeners hear of changes to the
 * vector and the selected flag, while a chat's own events go to its model.
 */
#include "TKD/Zaz/ZazChatsList.h"

#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazChat.h"
#include "TKD/Zaz/ZazChatHooks.h"

#include <algorithm>

namespace TKD::Zaz {

namespace {

// The context's chats lists, by index; a list lives as long as its persona.
struct ZazChatsListInstances {
    explicit ZazChatsListInstances(UiContext&) {}
    // Nothing here erases an entry, and positions must stay fixed: each one is the context its
    // native list passes to the callbacks.
    std::vector<std::shared_ptr<ZazChatsList>> lists;
};

QString address(const void* p)
{
    return QString("0x%1").arg(reinterpret_cast<quintptr>(p), 0, 16);
}

// The list and the chat a per-chat callback names, both valid, else nothing.
struct Target {
    std::shared_ptr<ZazChatsList> list;
    std::shared_ptr<ZazChat> chat;
    explicit operator bool() const { return list && chat; }
};

} // namespace

std::shared_ptr<ZazChatsList> ZazChatsList::create(UiContext& ctx, tkd_zaz_chl* handle)
{
    // A list over the null handle is returned unregistered and unlinked, so no callback can reach
    // it.
    auto list = std::make_shared<ZazChatsList>(ctx, handle);
    if (!handle) return list;
    auto& all = ctx.single<ZazChatsListInstances>().lists;
    tkd_zaz_ChatsListLink link{};
    // The size before push_back is the index the list is about to get: 0 for the first, 1 for the
    // second. No other list may be registered in between.
    link.context = static_cast<int64_t>(all.size());
    Callables& c = ctx.callables;
    link.callbacks.onChatPlaced = c.get<&ZazChatsList::__onChatPlaced>();
    link.callbacks.onChatChanged = c.get<&ZazChatsList::__onChatChanged>();
    link.callbacks.onChatRemoved = c.get<&ZazChatsList::__onChatRemoved>();
    link.callbacks.onBlocked = c.get<&ZazChatsList::__onBlocked>();
    link.callbacks.onHistoryLoaded = c.get<&ZazChatsList::__onHistoryLoaded>();
    link.callbacks.onMembersChanged = c.get<&ZazChatsList::__onMembersChanged>();
    link.callbacks.onMyMRSUpdated = c.get<&ZazChatsList::__onMyMRSUpdated>();
    link.callbacks.onNewMessage = c.get<&ZazChatsList::__onNewMessage>();
    link.callbacks.onMessageChanged = c.get<&ZazChatsList::__onMessageChanged>();
    link.callbacks.onMessageRemoved = c.get<&ZazChatsList::__onMessageRemoved>();
    ctx.zaz.chl_setLink(handle, &link);
    all.push_back(list);
    return list;
}

std::shared_ptr<ZazChatsList> ZazChatsList::tryByRef(UiContext& ctx, int64_t index)
{
    auto& all = ctx.single<ZazChatsListInstances>().lists;
    if (index < 0 || index >= static_cast<int64_t>(all.size())) return nullptr;
    return all[static_cast<size_t>(index)];
}

void ZazChatsList::chatWillRemovedEverywhere(UiContext& ctx, const std::shared_ptr<ZazChat>& chat)
{
    for (const auto& list : ctx.single<ZazChatsListInstances>().lists) {
        const auto& chats = list->m_chats;
        // Lists without the chat are skipped because chatWillRemoved tells its listeners even when
        // it erases nothing.
        if (std::find(chats.begin(), chats.end(), chat) != chats.end()) list->chatWillRemoved(chat);
    }
}

void ZazChatsList::loadRecent(int32_t count)
{
    if (m_handle) m_ctx.zaz.chl_loadRecentChats(m_handle, count);
}

bool ZazChatsList::isAllChatsLoaded() const
{
    return m_handle && m_ctx.zaz.chl_isAllChatsLoaded(m_handle) != 0;
}

bool ZazChatsList::isHaveloadRequest() const
{
    return m_handle && m_ctx.zaz.chl_isHaveloadRequest(m_handle) != 0;
}

void ZazChatsList::tellChanged()
{
    m_listeners.forEach([](ZazChatsListListenerMixin* l) { l->onChatsListChanged(); });
}

void ZazChatsList::setSelected(bool flag)
{
    if (flag == m_selected) return;
    m_selected = flag;
    tellChanged();
}

std::shared_ptr<ZazChat> ZazChatsList::chatWithId(const QString& chatId)
{
    if (!m_handle) return nullptr;
    // The native list answers a reference id, not a handle. An id out of range gives null, so
    // unlike the byImpl calls below this never makes a model.
    return ZazChat::tryByRef(m_ctx, m_ctx.zaz.chl_chatWithId(m_handle, m_ctx.tkd.tmpStr1(chatId)));
}

std::shared_ptr<ZazChat> ZazChatsList::assistantChat()
{
    // byImpl may make and register a new model, but it does not join m_chats here; that is left to
    // __onChatPlaced.
    return m_handle ? ZazChat::byImpl(m_ctx, m_ctx.zaz.chl_assistantChat(m_handle)) : nullptr;
}

std::shared_ptr<ZazChat> ZazChatsList::startPrivateChat(uint64_t uid)
{
    return m_handle ? ZazChat::byImpl(m_ctx, m_ctx.zaz.chl_startPrivateChat(m_handle, uid)) : nullptr;
}

std::shared_ptr<ZazChat> ZazChatsList::startGroupChat(const std::vector<uint64_t>& uids,
                                                      const std::shared_ptr<ZazChat>& basePrivateChat,
                                                      bool isBroadcastChannel)
{
    if (!m_handle) return nullptr;
    tkd_zaz_chatci* info = m_ctx.zaz.chatci_create();
    for (uint64_t uid : uids) m_ctx.zaz.chatci_addUID(info, uid);
    if (basePrivateChat) {
        // The peer of the base chat is added on top of uids: uids {5, 7} and a peer 9 give three
        // added ids. Callers therefore need not list the peer themselves.
        m_ctx.zaz.chatci_addUID(info, basePrivateChat->peerUID());
        m_ctx.zaz.chatci_setBasePrivateChat(info, basePrivateChat->handle());
    }
    if (isBroadcastChannel) m_ctx.zaz.chatci_setBroadcastChannelType(info);
    // The native list places the new chat (__onChatPlaced) before this returns.
    tkd_zaz_chat* chat = m_ctx.zaz.chl_startGroupChat(m_handle, info);
    // The creation info belongs to this method and is destroyed only after the native start has
    // used it.
    m_ctx.zaz.chatci_destroy(info);
    // The placed chat's model by its reference id, else a model over the handle.
    return ZazChat::byImpl(m_ctx, chat);
}

void ZazChatsList::chatWillRemoved(const std::shared_ptr<ZazChat>& chat)
{
    auto it = std::find(m_chats.begin(), m_chats.end(), chat);
    if (it != m_chats.end()) m_chats.erase(it);
    tellChanged();
}

// Finds or makes the model, asks for its first history (100 for a private chat, 5 for any other
// kind) and appends it. The native position is ignored here; the caller decides whether to sort.
void ZazChatsList::_createChat(tkd_zaz_chat* handle)
{
    std::shared_ptr<ZazChat> chat = ZazChat::fromPtr(m_ctx, handle);
    if (!chat) return;
    chat->loadHistory(chat->kind() == ZazChat::Type::Private ? kPlacedHistoryPrivate : kPlacedHistoryOther);
    m_chats.push_back(chat);
}

void ZazChatsList::sortChats()
{
    // Each position is read from the native chat once, before sorting, so the comparisons work on
    // fixed keys. Chats A, B, C at positions 2, 0, 1 come out as B, C, A; equal positions keep
    // their present order.
    std::vector<std::pair<int64_t, std::shared_ptr<ZazChat>>> keyed;
    keyed.reserve(m_chats.size());
    for (auto& c : m_chats) keyed.emplace_back(c->getListPos(), c);
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < keyed.size(); ++i) m_chats[i] = std::move(keyed[i].second);
}

// A negative previous position marks a chat new to the list, which gets a model; otherwise a known
// chat has moved and only the order changes.
void ZazChatsList::__onChatPlaced(UiContext& ctx, int32_t index, tkd_zaz_chat* chat, int32_t position, int32_t previous)
{
    auto list = tryByRef(ctx, index);
    if (!list) {
        ctx.log.panic(QString("ZazChatsList._onChatPlaced(%1, %2, %3)").arg(index).arg(position).arg(previous));
        return;
    }
    bool sort = previous >= 0;
    if (previous < 0) {
        list->_createChat(chat);
        // A new chat was appended, so it is in place if its position is the last index. With four
        // chats after the append, position 3 needs no sort and position 0 does.
        sort = position != static_cast<int32_t>(list->m_chats.size()) - 1;
    }
    if (sort) list->sortChats();
    list->tellChanged();
}

namespace {

// The caller resolves the list because tryByRef is private to the class. The chat id indexes the
// context's chat models, not m_chats, so sorting a list does not disturb it.
Target target(UiContext& ctx, std::shared_ptr<ZazChatsList> list, int32_t chat)
{
    if (!list) return {};
    return {std::move(list), ZazChat::tryByRef(ctx, chat)};
}

} // namespace

void ZazChatsList::__onChatChanged(UiContext& ctx, int32_t index, int32_t chat)
{
    // An event whose list or chat cannot be resolved is dropped silently here, as in the next
    // three callbacks; the history and message callbacks after them log it instead.
    if (Target t = target(ctx, tryByRef(ctx, index), chat)) t.chat->onChanged();
}

void ZazChatsList::__onBlocked(UiContext& ctx, int32_t index, int32_t chat)
{
    if (Target t = target(ctx, tryByRef(ctx, index), chat)) t.chat->onBlocked();
}

void ZazChatsList::__onMembersChanged(UiContext& ctx, int32_t index, int32_t chat)
{
    if (Target t = target(ctx, tryByRef(ctx, index), chat)) t.chat->onMembersChanged();
}

void ZazChatsList::__onMyMRSUpdated(UiContext& ctx, int32_t index, int32_t chat)
{
    // Called for the recount itself; the returned count is not used.
    if (Target t = target(ctx, tryByRef(ctx, index), chat)) t.chat->calcUnreadMessages();
}

void ZazChatsList::__onHistoryLoaded(UiContext& ctx, int32_t index, int32_t chat, uint32_t)
{
    if (Target t = target(ctx, tryByRef(ctx, index), chat))
        t.chat->onHistoryLoaded();
    else
        ctx.log.panic(QString("ZazChatsList.__onHistoryLoaded(%1, %2)").arg(index).arg(chat));
}

void ZazChatsList::__onMessageChanged(UiContext& ctx, int32_t index, int32_t chat, tkd_zaz_msg* message)
{
    if (Target t = target(ctx, tryByRef(ctx, index), chat))
        t.chat->onMessageChanged(message);
    else
        ctx.log.panic(QString("ZazChatsList._onMessageChanged(%1, %2, %3)").arg(index).arg(chat).arg(address(message)));
}

void ZazChatsList::__onMessageRemoved(UiContext& ctx, int32_t index, int32_t chat, uint64_t messageId)
{
    if (Target t = target(ctx, tryByRef(ctx, index), chat))
        t.chat->onMessageRemoved(messageId);
    else
        ctx.log.panic(QString("ZazChatsList._onMessageRemoved(%1, %2)").arg(index).arg(chat));
}

void ZazChatsList::__onNewMessage(UiContext& ctx, int32_t index, int32_t chat, tkd_zaz_msg* message, uint32_t flags)
{
    Target t = target(ctx, tryByRef(ctx, index), chat);
    if (!t) {
        ctx.log.panic(QString("ZazChatsList._onNewMessage(%1, %2, %3)").arg(index).arg(chat).arg(address(message)));
        return;
    }
    // The chat model handles the message first, so the list's listeners find it already up to
    // date.
    t.chat->onNewMessage(message, flags);
    // A private chat with peer id 0 is treated as the assistant's chat, and its messages are also
    // announced at list level.
    if (t.chat->kind() == ZazChat::Type::Private && t.chat->peerUID() == 0)
        t.list->m_listeners.forEach([&](ZazChatsListListenerMixin* l) { l->onNewAssistantMessage(message); });
}

void ZazChatsList::__onChatRemoved(UiContext& ctx, int32_t index, int32_t chat)
{
    auto list = tryByRef(ctx, index);
    if (!list || chat < 0) return;
    // Resolved before onRemoved, which unregisters the model, and held here so that it outlives
    // its removal from m_chats.
    std::shared_ptr<ZazChat> model = ZazChat::tryByRef(ctx, chat);
    if (!model) return;
    ZazChatHooks& hooks = ctx.single<ZazChatHooks>();
    // The selection is cleared while the model still has its handle, which onRemoved sets to null.
    // Either hook may be empty, in which case the selection is left alone.
    if (hooks.selectedChat && hooks.selectedChat() == model && hooks.clearSelection) hooks.clearSelection();
    model->onRemoved();
    auto& chats = list->m_chats;
    chats.erase(std::remove(chats.begin(), chats.end(), model), chats.end());
    // Told last, so listeners that read chats() no longer see the removed chat.
    list->tellChanged();
}

} // namespace TKD::Zaz
