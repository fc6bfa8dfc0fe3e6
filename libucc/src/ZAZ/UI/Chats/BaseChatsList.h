#pragma once
// ZAZ::UI::BaseChatsList: the chats of one owner by chat id and in the order the user sees (pinned,
// then drafts, then by last activity, newest first), with the chats not started yet by UUID and the
// paging of recent chats. Counted; the UI thread.
#include "RefObj.h"
#include "ZAZ/ChatID.h"
#include "ZAZ/UI/Chats/AChat.h"

#include <cstdint>
#include <map>
#include <string>

namespace ZAZ {
struct ProgressStatus;
}

namespace ZAZ::UI {

class AChatInfo;
class APersona;
class NetClient;

class BaseChatsList : public RefObj {
public:
    using Ptr = RefObj::Ptr<BaseChatsList>;
    // Delay after which a dropped chat is released.
    static constexpr uint32_t kDropReleaseMs = 2500;

    // ownerUid 0: the main persona owns the list.
    explicit BaseChatsList(NetClient* client, uint32_t listType = 0, uint64_t ownerUid = 0);
    ~BaseChatsList() override;

    virtual void placeChat(AChat* chat, bool notify);
    virtual AChatInfo* createChatInfo(const ZAZ::ChatID& chat, uint32_t chatType);
    // The chat factory; the C interface creates its chat subclass.
    virtual AChat* createChat(AChatInfo* info) = 0;
    virtual void onChatMoved(AChat* chat, int32_t oldPosition);
    virtual void onOrderChanged();
    virtual void onRecentLoaded(uint32_t count);
    virtual void onRecentFailed(uint32_t code, const std::string& text);
    virtual void reposition(AChat* chat);

    // The chat of that id, created when missing (kept out of the order with onDemand).
    virtual AChat* needChat(const ZAZ::UserChatID& chat, bool onDemand);
    AChat* chatWithId(const std::string& hexId, bool onDemand);
    AChat* findChat(const ZAZ::UserChatID& chat) const;
    AChat* findByUUID(const std::string& uuid) const;
    AChat* addChat(AChatInfo* info);
    void touchChat(AChat* chat, uint64_t time);
    void onChatStarted(AChat* chat);
    void loadRecent(uint32_t count);
    // Re-sends a pending recent-chats request and resynchronises every chat.
    virtual void requestRecent();
    virtual void onClientDisconnected();
    // The service dropped the chat at that version.
    virtual void onDropEvent(const ZAZ::UserChatID& chat, uint64_t version);
    void dropChat(AChat* chat);
    void resort(bool notify);
    void onRecentResult(ZAZ::ProgressStatus& result);

    // Order rules: a goes before b.
    static bool chatBefore(const AChat& a, const AChat& b);
    static bool chatAfter(const AChat& a, const AChat& b) { return chatBefore(b, a); }

    void setOwner(APersona* owner) noexcept { m_owner = owner; }
    // The owning persona, looked up through the client until it is known.
    APersona* owner() const;
    uint64_t ownerUid() const;
    bool ownerReady() const;
    NetClient* netClient() const noexcept { return m_client.get(); }
    size_t size() const noexcept { return m_chats.size(); }
    AChat* head() const noexcept { return m_head; }
    AChat* tail() const noexcept { return m_tail; }
    bool isLoading() const noexcept { return m_pending != 0; }
    bool allLoaded() const noexcept { return m_allLoaded; }
    uint32_t listType() const noexcept { return m_listType; }
    uint64_t topActivityTime() const;

protected:
    void insertOrdered(AChat* chat, bool notify);
    void unlinkChat(AChat* chat);
    // Takes a newer chat info into a chat of the list.
    void update(AChat* chat, AChatInfo* info);
    // Indexes a chat the service started under its new id and forgets its UUID entry; a chat made
    // meanwhile for that id gives way to it (taken out as a drop is).
    void indexStarted(AChat* chat);
    // The chat of key, made when missing (self: the self chat, of the zero id's type) and placed
    // unless on demand; its resolve is asked when the owner is ready.
    AChat* makeChat(const ZAZ::UserChatID& key, bool self, bool onDemand);
    void eraseUUIDEntry(const AChat* chat);
    // Takes the chat out of the order and both maps; it is released kDropReleaseMs later.
    void takeOut(AChat* chat);
    bool isLinked(const AChat* chat) const noexcept;
    // Positions from 0 at the head; with report, moved chats and the order change are reported.
    void renumber(bool report);
    void sendRecent();

    RefObj::Ptr<NetClient> m_client;
    uint64_t m_ownerUid;
    mutable APersona* m_owner = nullptr;
    AChat* m_head = nullptr;
    AChat* m_tail = nullptr;
    std::map<ZAZ::UserChatID, AChat::Ptr> m_chats;
    std::map<std::string, AChat::Ptr> m_byUUID;
    uint32_t m_pending = 0;
    uint64_t m_lastTS = 0;
    uint32_t m_lastCount = 0;
    bool m_allLoaded = false;
    uint32_t m_listType;
    bool m_sorted = true;
};

} // namespace ZAZ::UI
