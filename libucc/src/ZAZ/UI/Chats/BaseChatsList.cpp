/*
 * Files chats in two maps that hold the counted references, m_byUUID while the chat id is zero and
 * m_chats once it is known, and threads the visible ones into an order of plain pointers kept in
 * the chats themselves. makeChat and addChat put a chat into its map before it is linked, and
 * takeOut undoes both. Changes of activity pass through touch and reposition, which move a chat by
 * unlinking and inserting it again. Paging runs from loadRecent through sendRecent to
 * onRecentResult, with m_pending as both the requested count and the busy mark. Nothing here
 * locks, so calls must stay on one thread.
 */
#include "ZAZ/UI/Chats/BaseChatsList.h"

#include "Log/Log.h"
#include "Log/Redact.h"
#include "ZAZ/Client.h"
#include "ZAZ/ProgressStatus.h"
#include "ZAZ/UI/Chats/AChatInfo.h"
#include "ZAZ/UI/Session/AClient.h"
#include "ZAZ/UI/Session/APersona.h"
#include "ZAZ/UI/Session/F1RequestTracker.h"
#include "ZAZ/LogValues.h"
#include "ZAZ/UI/Session/NetClient.h"
#include "ZAZ/UI/Session/RequestTrackersMap.h"
#include "ZAZ/UI/Chats/UCPChatInfo.h"
#include "ZAZ/UI/Session/UITimer.h"

#include <vector>

namespace ZAZ::UI {

using LogValues::ull;

namespace {

// Bit 0 of the global flags marks a chat that is kept out of the order; a chat without info counts
// as an ordinary one.
bool isOnDemand(const AChat& chat)
{
    const AChatInfo* info = chat.chatInfo();
    return info && (info->data.globalFlags & 1) != 0;
}

} // namespace

BaseChatsList::BaseChatsList(NetClient* client, uint32_t listType, uint64_t ownerUid)
    : m_client(client), m_ownerUid(ownerUid), m_listType(listType)
{}

BaseChatsList::~BaseChatsList()
{
    // Chats can outlive the list through references held elsewhere, so their links are cleared
    // before the maps release them; otherwise they would point at freed neighbours. The next chat
    // is read before its link is reset.
    for (AChat* c = m_head; c;) {
        AChat* next = c->orderNext;
        c->orderPrev = c->orderNext = nullptr;
        c = next;
    }
    m_head = m_tail = nullptr;
    m_chats.clear();
    m_byUUID.clear();
}

APersona* BaseChatsList::owner() const
{
    // Only a found persona is cached; after a miss the next call looks again.
    if (!m_owner && m_client)
        if (AClient* client = m_client->client()) m_owner = client->findPersona(ownerUid());
    return m_owner;
}

uint64_t BaseChatsList::ownerUid() const
{
    // A uid given at construction wins, then the cached persona, the main persona and last the
    // client's own uid. The result is 0 without a client. This must not call owner(), which itself
    // asks for the uid.
    if (m_ownerUid != 0) return m_ownerUid;
    if (m_owner) return m_owner->uid();
    AClient* client = m_client ? m_client->client() : nullptr;
    APersona* main = client ? client->mainPersona() : nullptr;
    return main ? main->uid() : (m_client ? m_client->ownUid() : 0);
}

bool BaseChatsList::ownerReady() const
{
    APersona* p = owner();
    return p && p->isReady();
}

void BaseChatsList::placeChat(AChat* chat, bool notify)
{
    if (!chat) return;
    if (isOnDemand(*chat)) {
        LOG_EVT("ZAZ::UI: don't place ondemand chat %p " ZAZ_CHAT_FMT, static_cast<void*>(chat),
                ZAZ_CHAT_ARGS(chat->chatId()));
        return;
    }
    // Linking a chat a second time would overwrite its neighbours and break the chain.
    if (isLinked(chat)) return;
    insertOrdered(chat, notify);
    chat->syncFavoriteUser();
}

AChatInfo* BaseChatsList::createChatInfo(const ZAZ::ChatID& chat, uint32_t chatType)
{
    const ZAZ::UserChatID key(chat, ownerUid());
    return chatType == 0 ? new UCPChatInfo(key) : new UCPChatInfo(key, chatType);
}

void BaseChatsList::onChatMoved(AChat*, int32_t) {}

void BaseChatsList::onOrderChanged() {}

void BaseChatsList::onRecentLoaded(uint32_t)
{
    // The 64-bit time stamp is logged as its upper and lower halves: 0x0000000500000002 shows as
    // 5.2.
    LOG_EVT("ZAZ::UI::BaseChatsList[%p] load %u recent chats, last TS: %u.%u, is completed: %s",
            static_cast<void*>(this), m_lastCount, static_cast<uint32_t>(m_lastTS >> 32),
            static_cast<uint32_t>(m_lastTS), m_allLoaded ? "YES" : "NO");
}

void BaseChatsList::onRecentFailed(uint32_t code, const std::string& text)
{
    LOG_PNC("ZAZ::UI::BaseChatsList[%p] load recent fail %u: %s", static_cast<void*>(this), code, text.c_str());
}

void BaseChatsList::reposition(AChat* chat)
{
    // Comparing with the two neighbours is enough, as the rest of the order is already right. With
    // times 30, 20, 10, raising the last to 25 puts it before its neighbour 20, so it is unlinked
    // and inserted again, giving 30, 25, 20.
    if (!m_sorted || !chat || isOnDemand(*chat) || !isLinked(chat)) return;
    const bool beforePrev = chat->orderPrev && chatBefore(*chat, *chat->orderPrev);
    const bool nextBefore = chat->orderNext && chatBefore(*chat->orderNext, *chat);
    if (!beforePrev && !nextBefore) return;
    unlinkChat(chat);
    insertOrdered(chat, true);
}

AChat* BaseChatsList::needChat(const ZAZ::UserChatID& chat, bool onDemand)
{
    if (AChat* found = findChat(chat)) return found;
    if (!chat.chatId.isZero()) return makeChat(chat, false, onDemand);
    LOG_PNC("ZAZ::UI requested zero chat, return self chat instead");
    return makeChat(ZAZ::UserChatID(ZAZ::ChatID::selfChat(chat.user), chat.user), true, onDemand);
}

AChat* BaseChatsList::makeChat(const ZAZ::UserChatID& key, bool self, bool onDemand)
{
    // Looked up again because the self chat's key, and any key from chatWithId, has not been
    // searched for yet.
    if (AChat* found = findChat(key)) return found;
    // The self chat keeps the type of the zero id it was asked for; others take their kind bits.
    auto info = RefObj::Ptr<AChatInfo>::adopt(self ? new UCPChatInfo(key, ZAZ::ChatID::Self) : new UCPChatInfo(key));
    if (onDemand) info->data.globalFlags |= 1;
    AChat::Ptr made = AChat::Ptr::adopt(createChat(info.get()));
    made->rebuildMembers();
    // Taken before the move below, which leaves made empty.
    AChat* c = made.get();
    m_chats[key] = std::move(made);
    if (onDemand)
        LOG_EVT("ZAZ::UI: don't place ondemand chat %p " ZAZ_CHAT_FMT, static_cast<void*>(c), ZAZ_CHAT_ARGS(key));
    else
        insertOrdered(c, true);
    // While the owner is not ready no resolve is asked here; requestRecent later resyncs whatever
    // m_chats holds.
    if (ownerReady() && m_client) m_client->requestResolveChat(key, onDemand);
    return c;
}

AChat* BaseChatsList::chatWithId(const std::string& hexId, bool onDemand)
{
    const ZAZ::ChatID id = ZAZ::ChatID::fromString(Utils::StrSlice(hexId));
    const uint64_t owner = ownerUid();
    const bool self = id.isZero();
    // The zero id stands for the self chat: the id logged is the one the text resolved to.
    if (self) LOG_PNC("ZAZ::UI requested zero chat, return self chat instead");
    const ZAZ::UserChatID key(self ? ZAZ::ChatID::selfChat(owner) : id, owner);
    LOG_DBG("Chat ID: " ZAZ_CHATID_FMT " from [%s]", ZAZ_CHATID_ARGS(key.chatId), Log::outsideText(hexId, 64).c_str());
    return makeChat(key, self, onDemand);
}

AChat* BaseChatsList::findChat(const ZAZ::UserChatID& chat) const
{
    // The pointer is borrowed from the map; a caller that may cause the chat to be taken out needs
    // its own reference.
    auto it = m_chats.find(chat);
    return it == m_chats.end() ? nullptr : it->second.get();
}

AChat* BaseChatsList::findByUUID(const std::string& uuid) const
{
    auto it = m_byUUID.find(uuid);
    return it == m_byUUID.end() ? nullptr : it->second.get();
}

AChat* BaseChatsList::addChat(AChatInfo* info)
{
    if (!info) return nullptr;
    // Three cases: a chat known by id is updated, one known by UUID receives its real id and
    // becomes started, and any other info makes a new chat.
    if (AChat* chat = findChat(info->chatId())) {
        update(chat, info);
        return chat;
    }
    if (!info->data.uuid.empty()) {
        if (AChat* found = findByUUID(info->data.uuid)) {
            LOG_DBG("ZAZ::UI::AChatsList found not started chat by UUID [%s]", info->data.uuid.c_str());
            AChat::Ptr chat(found);
            // The new id has to be set before indexStarted, which files the chat under chatId().
            // Queued actions resume after that, when the chat can be found by its id.
            chat->m_chat.chatId = info->chatId().chatId;
            if (AChatInfo* own = chat->chatInfo()) own->data.chat.chatId = info->chatId().chatId;
            chat->applyChatInfo(info);
            indexStarted(chat.get());
            chat->resumeActions();
            chat->onStarted();
            return chat.get();
        }
    }
    AChat::Ptr made = AChat::Ptr::adopt(createChat(info));
    made->rebuildMembers();
    AChat* c = made.get();
    // A zero chat id means not started, so the UUID is the key until an id arrives.
    if (c->chatId().chatId.isZero())
        m_byUUID[info->data.uuid] = std::move(made);
    else
        m_chats[c->chatId()] = std::move(made);
    placeChat(c, true);
    return c;
}

void BaseChatsList::touchChat(AChat* chat, uint64_t time)
{
    if (chat && chat->touch(time)) reposition(chat);
}

void BaseChatsList::onChatStarted(AChat* chat)
{
    if (chat) indexStarted(chat);
}

void BaseChatsList::update(AChat* chat, AChatInfo* info)
{
    if (chat->touch(info->activityTime)) reposition(chat);
    chat->applyChatInfo(info);
}

void BaseChatsList::indexStarted(AChat* chat)
{
    // The UUID entry may hold the last reference; this one keeps the chat alive until it moves
    // into m_chats at the end.
    AChat::Ptr held(chat);
    eraseUUIDEntry(chat);
    const ZAZ::UserChatID key = chat->chatId();
    auto it = m_chats.find(key);
    if (it != m_chats.end() && it->second.get() != chat) {
        // The service's chat info came before the start reply and made a chat of its own for the id:
        // the started chat, which the caller holds with its queued actions, takes its place.
        AChat::Ptr other = it->second;
        LOG_INF("ZAZ::UI::BaseChatsList[%p] started chat %p replaces %p of " ZAZ_CHAT_FMT, static_cast<void*>(this),
                static_cast<void*>(chat), static_cast<void*>(other.get()), ZAZ_CHAT_ARGS(key));
        // Erases the entry that it points to, so the iterator must not be used afterwards; the
        // assignment at the end looks the key up anew. The other reference keeps the replaced
        // chat's info readable for the update.
        takeOut(other.get());
        if (AChatInfo* info = other->chatInfo()) update(chat, info);
    }
    m_chats[key] = std::move(held);
}

void BaseChatsList::eraseUUIDEntry(const AChat* chat)
{
    // Searched by pointer, so the result does not depend on the UUID that the chat's info holds at
    // the moment.
    for (auto it = m_byUUID.begin(); it != m_byUUID.end(); ++it) {
        if (it->second.get() == chat) {
            m_byUUID.erase(it);
            return;
        }
    }
}

void BaseChatsList::loadRecent(uint32_t count)
{
    if (m_pending != 0) {
        LOG_PNC("BHC::ChatList[%p]::loadRecent(%u) ignored, chats loading already in progress",
                static_cast<void*>(this), count);
        return;
    }
    if (count == 0) {
        LOG_PNC("Ignore zero quantity");
        return;
    }
    // Recorded before the owner is checked: if the owner is not ready, the count waits here until
    // requestRecent sends it.
    m_pending = count;
    if (ownerReady()) {
        sendRecent();
    } else {
        LOG_EVT("ZAZ::UI::BaseChatsList[%p] owner %llu load %u recent chats type %u requested, wait for owner ready",
                static_cast<void*>(this), ull(ownerUid()), count, m_listType);
    }
}

void BaseChatsList::sendRecent()
{
    ZAZ::Client* session = m_client ? m_client->session() : nullptr;
    AClient* client = m_client ? m_client->client() : nullptr;
    APersona* p = owner();
    // m_pending stays set, so requestRecent can try again; until then further loadRecent calls are
    // ignored.
    if (!session || !client) return;
    LOG_EVT("ZAZ::UI::BaseChatsList[%p] owner %llu try load %u recent chats type %u", static_cast<void*>(this),
            ull(ownerUid()), m_pending, m_listType);
    const uint8_t channel = p && p->hasChannel() ? static_cast<uint8_t>(p->channel()) : 0;
    // m_lastTS is the paging cursor: 0 for the first page, then the stamp from the last successful
    // reply.
    const uint32_t cookie = session->loadRecentChats(channel, m_lastTS, m_pending, m_listType);
    // The reply handler holds a reference, so the list exists when the reply comes.
    Ptr self(this);
    client->requestTrackers().add(new F1RequestTracker(cookie, [self](ZAZ::ProgressStatus& result) {
        self->onRecentResult(result);
    }));
}

void BaseChatsList::onRecentResult(ZAZ::ProgressStatus& result)
{
    if (result.code == ZAZ::ProgressStatus::Ok) {
        const uint32_t received = static_cast<uint32_t>(result.value);
        if (result.timeStamp != 0) m_lastTS = result.timeStamp;
        // Fewer chats than asked means the end: 30 received for 50 asked sets m_allLoaded, while
        // exactly 50 leaves it open and takes another request to find out.
        if (received < m_pending) m_allLoaded = true;
        // Cleared before the hook runs, so that an override can call loadRecent for the next page.
        m_pending = 0;
        m_lastCount = received;
        onRecentLoaded(received);
    } else {
        // The cursor is left as it was, so the next loadRecent asks for the same page again.
        m_pending = 0;
        onRecentFailed(result.errorCode, result.text);
    }
}

void BaseChatsList::requestRecent()
{
    if (m_pending != 0) sendRecent();
    // Works on a copy with references, because a chat's resync may change m_chats, which would
    // invalidate a running iteration.
    std::vector<AChat::Ptr> chats;
    chats.reserve(m_chats.size());
    for (auto& [key, chat] : m_chats) chats.push_back(chat);
    for (auto& chat : chats) chat->resync();
}

void BaseChatsList::onClientDisconnected()
{
    // Copied for the same reason as in requestRecent: the callbacks may add or take out chats.
    std::vector<AChat::Ptr> chats;
    chats.reserve(m_chats.size());
    for (auto& [key, chat] : m_chats) chats.push_back(chat);
    for (auto& chat : chats) chat->onClientDisconnected();
}

void BaseChatsList::onDropEvent(const ZAZ::UserChatID& key, uint64_t version)
{
    AChat* chat = findChat(key);
    if (!chat) {
        LOG_WRN("ZAZ::UI chat " ZAZ_CHATID_FMT " not found for drop event, persona: %llu", ZAZ_CHATID_ARGS(key.chatId),
                ull(key.user));
        return;
    }
    // A drop older than the chat's last activity is outdated. With activity at 200, version 150 is
    // ignored and version 200 is accepted.
    if (version < chat->activityTime()) {
        LOG_WRN("ZAZ::UI chat " ZAZ_CHATID_FMT " have lat %llu drop event with ver %llu ignored, persona: %llu",
                ZAZ_CHATID_ARGS(key.chatId), ull(chat->activityTime()), ull(version), ull(key.user));
        return;
    }
    LOG_INF("ZAZ::UI accept drop event for chat " ZAZ_CHATID_FMT ", persona: %llu", ZAZ_CHATID_ARGS(key.chatId),
            ull(key.user));
    // dropChat refuses a chat without this flag, so it has to be set first.
    chat->m_flags |= AChat::Removing;
    if (m_client) {
        NetClient::Ptr nc(m_client);
        // The posted call runs later on the IO side, so it carries its own client reference and a
        // copy of the key.
        const ZAZ::UserChatID copy = key;
        m_client->postToIO([nc, copy] { nc->io_onChatDropped(copy); });
    }
    dropChat(chat);
}

void BaseChatsList::dropChat(AChat* chat)
{
    if (!chat) return;
    const ZAZ::ChatID& id = chat->chatId().chatId;
    if (!chat->hasFlag(AChat::Removing)) {
        LOG_PNC("ZAZ::UI can't drop chat " ZAZ_CHATID_FMT " remove flag is not set", ZAZ_CHATID_ARGS(id));
        return;
    }
    LOG_INF("ZAZ::UI drop chat " ZAZ_CHATID_FMT " ...", ZAZ_CHATID_ARGS(id));
    takeOut(chat);
}

void BaseChatsList::takeOut(AChat* chat)
{
    // Erasing the map entries may release the last references, while the chat is still used below.
    AChat::Ptr held(chat);
    if (isLinked(chat)) unlinkChat(chat);
    chat->m_position = -1;
    auto it = m_chats.find(chat->chatId());
    // The pointer is compared because the id may by now belong to another chat, whose entry must
    // stay.
    if (it != m_chats.end() && it->second.get() == chat) m_chats.erase(it);
    eraseUUIDEntry(chat);
    chat->onDropped();
    if (m_client) {
        APersona* p = owner();
        const uint32_t timerChannel = p ? p->clientId() : 0;
        // The callback does nothing; its captured reference is what delays the release. Without a
        // client there is no delay.
        UITimer::singleShot(m_client.get(), timerChannel, kDropReleaseMs, [held] {});
    }
    // Closes the gap: taking out position 1 of 0 to 3 moves 2 to 1 and 3 to 2, each reported.
    if (m_sorted) renumber(true);
}

void BaseChatsList::resort(bool notify)
{
    bool moved = false;
    for (AChat* cur = m_head; cur && cur->orderNext;) {
        AChat* next = cur->orderNext;
        // cur stays in place while chats behind it are pulled forward. From times 10, 30, 20 the
        // steps give 30, 10, 20 and then 30, 20, 10. The inserts do not notify, so the order
        // change is reported once at the end.
        if (chatBefore(*next, *cur)) {
            unlinkChat(next);
            insertOrdered(next, false);
            moved = true;
        } else {
            cur = next;
        }
    }
    if (moved || notify) onOrderChanged();
}

bool BaseChatsList::chatBefore(const AChat& a, const AChat& b)
{
    // The first difference decides: a draft with time 5 goes before a plain chat with time 9, and
    // a pinned chat before both. Equal chats are not before each other, so reposition leaves them
    // where they are.
    const bool pa = a.isPinned(), pb = b.isPinned();
    if (pa != pb) return pa;
    const bool da = a.hasFlag(AChat::Draft), db = b.hasFlag(AChat::Draft);
    if (da != db) return da;
    return b.activityTime() < a.activityTime();
}

uint64_t BaseChatsList::topActivityTime() const
{
    if (!m_head) return 0;
    // A pinned head may be old, so the first unpinned chat is compared too: a pinned head at 10
    // and an unpinned chat at 50 give 50.
    uint64_t top = m_head->activityTime();
    for (AChat* c = m_head; c; c = c->orderNext) {
        if (!c->isPinned()) {
            top = std::max(top, c->activityTime());
            break;
        }
    }
    return top;
}

bool BaseChatsList::isLinked(const AChat* chat) const noexcept
{
    // A lone chat has no neighbours, so it is recognised as the head.
    return chat->orderPrev || chat->orderNext || m_head == chat;
}

void BaseChatsList::insertOrdered(AChat* chat, bool notify)
{
    // Read before numbering changes it, as onChatMoved reports it as the old position.
    const int32_t old = chat->m_position;
    if (!m_sorted) {
        chat->orderPrev = m_tail;
        chat->orderNext = nullptr;
        if (m_tail)
            m_tail->orderNext = chat;
        else
            m_head = chat;
        chat->m_position = chat->orderPrev ? chat->orderPrev->m_position + 1 : 0;
        m_tail = chat;
    } else {
        AChat* before = nullptr; // the chat goes in front of this one; null: at the tail
        // Also covers the empty list: before is null and the chat becomes both head and tail.
        if (!m_head || chatBefore(*chat, *m_head)) {
            before = m_head;
        } else if (chatAfter(*chat, *m_tail)) {
            before = nullptr;
        } else {
            // Walks from the tail towards the head until the chat ahead goes before the new one.
            // Inserting 40 into 50, 40, 20 passes the equal 40 and stops at 50, so the new chat
            // lands at position 1, in front of its equal.
            before = m_tail;
            while (before->orderPrev && !chatBefore(*before->orderPrev, *chat)) before = before->orderPrev;
        }
        chat->orderNext = before;
        chat->orderPrev = before ? before->orderPrev : m_tail;
        if (chat->orderPrev)
            chat->orderPrev->orderNext = chat;
        else
            m_head = chat;
        if (before)
            before->orderPrev = chat;
        else
            m_tail = chat;
        // The chats behind shift silently; onChatMoved below is called for the inserted chat
        // alone.
        renumber(false);
    }
    onChatMoved(chat, old);
    if (notify) onOrderChanged();
}

// The chat must be linked: with both links null this would empty head and tail. m_position is
// kept, so a following insert can report where the chat came from.
void BaseChatsList::unlinkChat(AChat* chat)
{
    if (chat->orderPrev)
        chat->orderPrev->orderNext = chat->orderNext;
    else
        m_head = chat->orderNext;
    if (chat->orderNext)
        chat->orderNext->orderPrev = chat->orderPrev;
    else
        m_tail = chat->orderPrev;
    chat->orderPrev = chat->orderNext = nullptr;
}

void BaseChatsList::renumber(bool report)
{
    bool changed = false;
    int32_t pos = 0;
    for (AChat* c = m_head; c; c = c->orderNext, ++pos) {
        if (c->m_position == pos) continue;
        const int32_t old = c->m_position;
        c->m_position = pos;
        // Without report the numbers are only corrected. With it, an override of onChatMoved must
        // leave the links alone, as the loop continues through them.
        if (report) {
            changed = true;
            onChatMoved(c, old);
        }
    }
    if (changed) onOrderChanged();
}

} // namespace ZAZ::UI
