#pragma once
// TKDFake::Chats: chat histories of any length over the fake core, for the chat screens' tests.
// A ChatWorld scripts the history, search, poll, send, drag and clipboard exports: each chat
// handle has a Chain of fake Message objects (oldest first) walked by tkd_zaz_msg_next (newer) and
// tkd_zaz_msg_prev (older); the chain's helpers insert, update and remove messages and raise the
// chats list's onNewMessage (with the flags a test gives), onMessageChanged and onMessageRemoved on
// the link the UI handed to tkd_zaz_chl_setLink. Searches and their results answer from the
// chains; the send family and the drag and clipboard calls are recorded with their texts decoded.
// One world at a time (it owns those exports' scripts); header only; one test thread.
//
//   TKDFake::Chats::ChatWorld world;               // after the core's reset
//   auto list = ZazChatsList::create(ctx, &listHandle); // its link reaches the world
//   Chain& h = world.newChat();                    // a fake chat and its history
//   h.seed(5000, [](size_t i) { return MessageFields{.sender = i % 2 + 1, .text = "m"}; });
//   auto chat = ZazChat::byImpl(ctx, h.chat());
//   h.append({.sender = 2, .text = "new"}, 16);    // onNewMessage with flags 16
//   h.update(*h.at(3), [](MessageFields& s) { s.text = "edited"; }); // onMessageChanged
//   h.remove(*h.newest());                         // onMessageRemoved
//   world.sent[0].request.text;                    // what the editor sent
#include "TKDFake/Core.h"

#include <cstdint>
#include <deque>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace TKDFake::Chats {

// What a message of a chain carries. ts 0 takes the chain's next stamp; kind, when not given,
// follows the meta's "type" the way the native side reads it (attachment 2, quote 3, ...).
struct MessageFields {
    uint64_t ts = 0;
    uint64_t sender = 0;
    std::string text;
    std::string meta;    // entry 16: attachment, quote, recording, call record, forward
    std::string appMeta; // entry 64: the other kinds and link previews
    std::string altText;
    uint32_t type = 3; // 1 join, 2 leave, 3 a message, 4 call, 5 history shared
    int32_t kind = -1; // -1: from meta
    uint32_t flags = 0;
    uint32_t errorCode = 0;
    std::vector<tkd_zaz_TextPiece> pieces;
};

// The native meta kind of a meta text: 1 MRX, 2 attachment, 3 quote, 4 SPCRecording,
// 5 ConfRecording, else 0. Only the compact form "type":"…" is recognised.
inline uint32_t metaKind(const std::string& meta)
{
    const char* names[] = {"MRX", "attachment", "quote", "SPCRecording", "ConfRecording"};
    for (uint32_t i = 0; i < 5; ++i)
        if (meta.find(std::string("\"type\":\"") + names[i] + "\"") != std::string::npos) return i + 1;
    return 0;
}

// A message of a chain: the core's fake Message with the texts its info points at.
inline void fill(Message& m, const MessageFields& s)
{
    m.info = tkd_zaz_MsgInfo{};
    m.info.ts = s.ts;
    m.info.party = s.sender;
    m.info.type = s.type;
    m.info.kind = s.kind >= 0 ? static_cast<uint32_t>(s.kind) : metaKind(s.meta);
    m.info.flags = s.flags;
    m.info.errorCode = s.errorCode;
    m.info.text = m.view(s.text);
    m.info.meta = m.view(s.meta);
    m.info.appMeta = m.view(s.appMeta);
    m.info.altText = m.view(s.altText);
    m.pieces = s.pieces;
}

inline std::string textOf(void* nativeString)
{
    const std::string* s = Core::instance().text(nativeString);
    return s ? *s : std::string();
}

inline Handle handleOf(Message* m)
{
    return m ? m->handle() : Handle{};
}

class ChatWorld;

// One chat's history: the loaded messages, oldest first, and older ones held back until a load.
class Chain {
public:
    Chain(ChatWorld& world, void* chat) : m_world(world), m_chat(chat) {}
    Chain(const Chain&) = delete;
    Chain& operator=(const Chain&) = delete;

    void* chat() const { return m_chat; }
    size_t size() const { return m_items.size(); }
    size_t heldBack() const { return m_older.size(); }
    Message* oldest() const { return m_items.empty() ? nullptr : m_items.front(); }
    Message* newest() const { return m_items.empty() ? nullptr : m_items.back(); }
    // The loaded message at index (0 the oldest), or null.
    Message* at(size_t index) const
    {
        if (index >= m_items.size()) return nullptr;
        auto it = m_items.begin();
        std::advance(it, static_cast<std::ptrdiff_t>(index));
        return *it;
    }
    Message* find(uint64_t ts) const
    {
        for (Message* m : m_items)
            if (m->info.ts == ts) return m;
        return nullptr;
    }
    Message* newer(Message* m) const
    {
        auto it = m_where.find(m);
        if (it == m_where.end() || std::next(it->second) == m_items.end()) return nullptr;
        return *std::next(it->second);
    }
    Message* older(Message* m) const
    {
        auto it = m_where.find(m);
        if (it == m_where.end() || it->second == m_items.begin()) return nullptr;
        return *std::prev(it->second);
    }
    bool contains(Message* m) const { return m_where.count(m) != 0; }

    // count messages at the newest end without callbacks (the history as loaded at start); make
    // gives the fields of the i-th (0-based) one.
    template <class Make>
    void seed(size_t count, Make make)
    {
        for (size_t i = 0; i < count; ++i) place(m_items.end(), make(i));
    }
    // A new message at the newest end; raises onNewMessage with flags unless notify is false.
    Message& append(const MessageFields& fields, uint32_t flags = 0, bool notify = true)
    {
        return insertBefore(nullptr, fields, flags, notify);
    }
    // A new message just older than before (null: at the newest end).
    Message& insertBefore(Message* before, const MessageFields& fields, uint32_t flags = 0, bool notify = true);
    // Changes the message (fn gets its fields as stored) and raises onMessageChanged.
    template <class Fn>
    void update(Message& m, Fn fn)
    {
        MessageFields& fields = m_fields.at(&m);
        fn(fields);
        fill(m, fields);
        changed(m);
    }
    // Changes the text without a callback (as an edit the chat model announces itself).
    void setText(Message& m, const std::string& text)
    {
        MessageFields& fields = m_fields.at(&m);
        fields.text = text;
        fill(m, fields);
    }
    // Raises onMessageChanged for a message changed in place (emoji, info fields).
    void changed(Message& m);
    // Takes the message out of the chain and raises onMessageRemoved with its stamp. Its handle
    // stays valid (the core owns it) and links nowhere.
    void remove(Message& m);
    const MessageFields& specOf(const Message& m) const { return m_fields.at(&m); }

    // The oldest count loaded messages are held back: the history reads as not fully loaded and
    // tkd_zaz_chat_tryLoadMoreMessages brings them back.
    void holdBack(size_t count)
    {
        for (size_t i = 0; i < count && !m_items.empty(); ++i) {
            Message* m = m_items.front();
            m_where.erase(m);
            m_items.pop_front();
            m_older.push_back(m);
        }
    }
    // Brings back up to count held-back messages (the newest of them first) and raises
    // onHistoryLoaded with the number brought; ends the pending load request.
    uint32_t loadOlder(uint32_t count);
    // Loads asked by tkd_zaz_chat_tryLoadMoreMessages, in order; with autoLoad each is answered
    // at once, else the test calls loadOlder.
    std::vector<uint32_t> loadRequests;
    bool autoLoad = false;
    bool loadPending = false;
    uint64_t myUid = 1;
    Message* firstUnread = nullptr; // tkd_zaz_chat_firstUnreadMessage

    // Poll votes: choices as a bit set per voter (0 removes).
    void vote(Message& m, uint64_t voter, uint32_t choices, bool notify = true)
    {
        auto& votes = m_votes[&m];
        if (choices == 0)
            votes.erase(voter);
        else
            votes[voter] = choices;
        if (notify) changed(m);
    }
    tkd_zaz_PollResults pollResults(Message* m, uint64_t userId) const
    {
        tkd_zaz_PollResults out{};
        auto it = m_votes.find(m);
        if (it == m_votes.end()) return out;
        for (const auto& [voter, choices] : it->second) {
            ++out.votersCount;
            if (voter == userId) out.myVotes = choices;
            for (uint32_t k = 0; k < 30; ++k)
                if (choices & (1u << k)) ++out.data[k];
        }
        return out;
    }

private:
    Message& place(std::list<Message*>::iterator before, MessageFields fields);

    ChatWorld& m_world;
    void* m_chat;
    std::list<Message*> m_items;
    std::map<Message*, std::list<Message*>::iterator> m_where;
    std::deque<Message*> m_older; // held back, oldest first
    std::map<const Message*, MessageFields> m_fields;
    std::map<Message*, std::map<uint64_t, uint32_t>> m_votes;
};

// A message search (tkd_zaz_msr_*): the texts searched, and what the test delivers.
struct Search {
    void* chat = nullptr;
    tkd_zaz_MessageSearchRequestLink link{};
    bool linked = false;
    std::vector<std::string> texts; // every tkd_zaz_msr_search, in order
    std::vector<uint32_t> loadMores;
    std::vector<void*> found;
    bool loading = false;
    bool canLoadMore = false;
    bool destroyed = false;

    // Found messages arrive (onNewMessage each), then the search ends (onStateChanged) with more
    // to load or not.
    void deliver(const std::vector<Message*>& messages, bool more = false)
    {
        for (Message* m : messages) {
            found.push_back(m->handle());
            if (linked && link.onNewMessage) link.onNewMessage(static_cast<int32_t>(link.context), m->handle());
        }
        loading = false;
        canLoadMore = more;
        if (linked && link.onStateChanged) link.onStateChanged(static_cast<int32_t>(link.context));
    }
};

// The history around a found message (tkd_zaz_sr_*): ready when the test says so.
struct SearchResult {
    void* request = nullptr;
    uint64_t ts = 0;
    void* found = nullptr;
    tkd_zaz_SearchResultLink link{};
    bool linked = false;
    bool ready = false;
    int released = 0;

    void makeReady()
    {
        ready = true;
        if (linked && link.onStateChanged) link.onStateChanged(static_cast<int32_t>(link.context));
    }
};

// A send request as the UI built it (tkd_zaz_smr_*).
struct SendRequest {
    struct Mention {
        uint64_t userId = 0;
        uint32_t position = 0, length = 0; // UTF-8 bytes
    };
    struct File {
        bool external = false;
        std::string path, previewPath; // local files
        std::string url, name;         // external files
        uint64_t size = 0;
        bool image = false;
        uint32_t width = 0, height = 0, previewWidth = 0, previewHeight = 0;
    };
    std::string text, appMeta, quoteText;
    void* quoted = nullptr;
    std::vector<Mention> mentions;
    std::vector<File> files;
    bool destroyed = false;
};

// One call of the send family, decoded: "sendMessageEx", "sendMessage", "forwardMessage",
// "resendMessage", "removeFailedMessage", "editMessage", "deleteMessage", "wipeMessageById",
// "setMsgEmoji", "setMsgMUD", "setVmTranscriptRemoved".
struct Sent {
    std::string call;
    void* chat = nullptr;
    void* message = nullptr;    // the message acted on
    void* sourceChat = nullptr; // forwardMessage
    SendRequest request;        // sendMessageEx, editMessage (text and request), sendMessage (text)
    uint64_t ts = 0;            // wipeMessageById
    uint32_t code = 0;          // setMsgEmoji
    std::string userData;       // setMsgMUD
    void* made = nullptr;       // the message handed back
};

struct DragImage {
    int32_t width = 0, height = 0;
    size_t bytes = 0;
};

struct DragAttachment {
    void* client = nullptr;
    void* message = nullptr;
    int32_t index = 0;
};

class ChatWorld {
public:
    ChatWorld() { install(); }
    ChatWorld(const ChatWorld&) = delete;
    ChatWorld& operator=(const ChatWorld&) = delete;

    // The chain of a chat handle, made on first use.
    Chain& chain(void* chat)
    {
        auto& slot = m_chains[chat];
        if (!slot) slot = std::make_unique<Chain>(*this, chat);
        return *slot;
    }
    // A new fake chat (its reference id set by the UI's model through the core) and its chain.
    Chain& newChat(uint64_t myUid = 1)
    {
        Chain& c = chain(Core::instance().make<Chat>().handle());
        c.myUid = myUid;
        return c;
    }
    Chain* chainOf(Message* m) const
    {
        for (const auto& [chat, c] : m_chains)
            if (c->contains(m)) return c.get();
        return nullptr;
    }
    Message* message(void* handle) const { return Core::instance().as<Message>(handle); }

    // The chats list's link as the UI set it (the latest list).
    const tkd_zaz_ChatsListLink* listLink() const { return m_linked ? &m_link : nullptr; }
    int32_t chatRefId(void* chat) const
    {
        Object* o = Core::instance().object(chat);
        return o ? o->refId : -1;
    }

    // Stamps: seconds in the high half, a sequence in the low half; a pending one has seconds
    // 0xFFFFFFFF.
    uint64_t nextStamp() { return (uint64_t(m_seconds++) << 32) | ++m_sequence; }
    uint64_t pendingStamp() { return (uint64_t(0xFFFFFFFFu) << 32) | ++m_sequence; }
    void setClock(uint32_t seconds) { m_seconds = seconds; }

    // Sends add the sent message to the chain (pending stamp, the chain's own user as sender)
    // without a callback (the chat model announces what it sent itself) and hand it back; off,
    // they hand back null and add nothing. Edits change the message's text the same way.
    bool echoSends = true;
    // tkd_getImageFromClipBoard's answer.
    int32_t clipboardImage = 0;

    std::vector<Sent> sent;
    std::vector<DragImage> dragImages;
    std::vector<DragAttachment> dragAttachments;
    int clipboardReads = 0;
    std::map<void*, SendRequest> requests;
    std::map<void*, Search> searches; // by request handle
    std::map<void*, SearchResult> results;

    Search* lastSearch() { return m_lastSearch && searches.count(m_lastSearch) ? &searches[m_lastSearch] : nullptr; }
    // The calls of one kind, in order.
    std::vector<const Sent*> sentOf(const std::string& call) const
    {
        std::vector<const Sent*> out;
        for (const Sent& s : sent)
            if (s.call == call) out.push_back(&s);
        return out;
    }

private:
    friend class Chain;

    void install();
    Sent& record(std::string call, void* chat, void* message)
    {
        Sent& s = sent.emplace_back();
        s.call = std::move(call);
        s.chat = chat;
        s.message = message;
        return s;
    }
    void* echo(void* chat, const SendRequest& r)
    {
        if (!echoSends || !chat) return nullptr;
        Chain& c = chain(chat);
        MessageFields fields;
        fields.ts = pendingStamp();
        fields.sender = c.myUid;
        fields.text = r.text;
        fields.appMeta = r.appMeta;
        return c.append(fields, 0, false).handle();
    }

    std::map<void*, std::unique_ptr<Chain>> m_chains;
    tkd_zaz_ChatsListLink m_link{};
    bool m_linked = false;
    uint32_t m_seconds = 1700000000;
    uint32_t m_sequence = 0;
    void* m_lastSearch = nullptr;
};

inline Message& Chain::place(std::list<Message*>::iterator before, MessageFields fields)
{
    if (fields.ts == 0) fields.ts = m_world.nextStamp();
    Message& m = Core::instance().make<Message>();
    fill(m, fields);
    m_fields[&m] = std::move(fields);
    m_where[&m] = m_items.insert(before, &m);
    return m;
}

inline Message& Chain::insertBefore(Message* before, const MessageFields& fields, uint32_t flags, bool notify)
{
    auto at = m_where.find(before);
    Message& m = place(at == m_where.end() ? m_items.end() : at->second, fields);
    if (notify) {
        if (const tkd_zaz_ChatsListLink* l = m_world.listLink(); l && l->callbacks.onNewMessage)
            l->callbacks.onNewMessage(static_cast<int32_t>(l->context), m_world.chatRefId(m_chat), m.handle(), flags);
    }
    return m;
}

inline void Chain::changed(Message& m)
{
    if (const tkd_zaz_ChatsListLink* l = m_world.listLink(); l && l->callbacks.onMessageChanged)
        l->callbacks.onMessageChanged(static_cast<int32_t>(l->context), m_world.chatRefId(m_chat), m.handle());
}

inline void Chain::remove(Message& m)
{
    auto it = m_where.find(&m);
    if (it == m_where.end()) return;
    m_items.erase(it->second);
    m_where.erase(it);
    if (const tkd_zaz_ChatsListLink* l = m_world.listLink(); l && l->callbacks.onMessageRemoved)
        l->callbacks.onMessageRemoved(static_cast<int32_t>(l->context), m_world.chatRefId(m_chat), m.info.ts);
}

inline uint32_t Chain::loadOlder(uint32_t count)
{
    uint32_t brought = 0;
    while (brought < count && !m_older.empty()) {
        Message* m = m_older.back();
        m_older.pop_back();
        m_where[m] = m_items.insert(m_items.begin(), m);
        ++brought;
    }
    loadPending = false;
    if (const tkd_zaz_ChatsListLink* l = m_world.listLink(); l && l->callbacks.onHistoryLoaded)
        l->callbacks.onHistoryLoaded(static_cast<int32_t>(l->context), m_world.chatRefId(m_chat), brought);
    return brought;
}

inline void ChatWorld::install()
{
    Core& core = Core::instance();
    TKD_FAKE_ON(tkd_zaz_chl_setLink, [this, &core](void* list, const tkd_zaz_ChatsListLink* l) {
        if (!l) return;
        m_link = *l;
        m_linked = true;
        if (Object* o = core.object(list)) o->keepLink(l, sizeof(*l));
    });

    // The history walk.
    TKD_FAKE_ON(tkd_zaz_msg_next, [this](void* h) -> void* {
        Message* m = message(h);
        Chain* c = m ? chainOf(m) : nullptr;
        return c ? handleOf(c->newer(m)) : Handle{};
    });
    TKD_FAKE_ON(tkd_zaz_msg_prev, [this](void* h) -> void* {
        Message* m = message(h);
        Chain* c = m ? chainOf(m) : nullptr;
        return c ? handleOf(c->older(m)) : Handle{};
    });
    TKD_FAKE_ON(tkd_zaz_chat_lastMessage, [this](void* chat) -> void* { return handleOf(chain(chat).newest()); });
    TKD_FAKE_ON(tkd_zaz_chat_firstUnreadMessage, [this](void* chat) -> void* {
        Chain& c = chain(chat);
        return c.contains(c.firstUnread) ? handleOf(c.firstUnread) : Handle{};
    });
    TKD_FAKE_ON(tkd_zaz_chat_findMessage,
                [this](void* chat, uint64_t ts) -> void* { return handleOf(chain(chat).find(ts)); });
    TKD_FAKE_ON(tkd_zaz_chat_historySize, [this](void* chat) { return static_cast<uint32_t>(chain(chat).size()); });
    TKD_FAKE_ON(tkd_zaz_chat_isAllHistoryLoaded, [this](void* chat) { return chain(chat).heldBack() == 0 ? 1 : 0; });
    TKD_FAKE_ON(tkd_zaz_chat_isHaveLoadHistoryRequest, [this](void* chat) { return chain(chat).loadPending ? 1 : 0; });
    TKD_FAKE_ON(tkd_zaz_chat_tryLoadMoreMessages, [this](void* chat, uint32_t count) {
        Chain& c = chain(chat);
        c.loadRequests.push_back(count);
        c.loadPending = true;
        if (c.autoLoad) c.loadOlder(count);
    });

    // Polls.
    TKD_FAKE_ON(tkd_zaz_msg_pollResults, [this](void* h, uint64_t user) {
        Message* m = message(h);
        Chain* c = m ? chainOf(m) : nullptr;
        return c ? c->pollResults(m, user) : tkd_zaz_PollResults{};
    });
    TKD_FAKE_ON(tkd_zaz_msg_isUserVoteInPollMsg, [this](void* h, uint64_t user) {
        Message* m = message(h);
        Chain* c = m ? chainOf(m) : nullptr;
        return c && c->pollResults(m, user).myVotes != 0 ? 1 : 0;
    });

    // Searches and their results.
    TKD_FAKE_ON(tkd_zaz_msr_create, [this, &core](void* chat) -> void* {
        Other& o = core.make<Other>();
        o.kind = "msr";
        searches[o.handle()].chat = chat;
        m_lastSearch = o.handle();
        return o.handle();
    });
    TKD_FAKE_ON(tkd_zaz_msr_setLink, [this](void* h, const tkd_zaz_MessageSearchRequestLink* l) {
        if (!l || !searches.count(h)) return;
        searches[h].link = *l;
        searches[h].linked = true;
    });
    TKD_FAKE_ON(tkd_zaz_msr_search, [this](void* h, void* text) {
        if (!searches.count(h)) return;
        Search& s = searches[h];
        s.texts.push_back(textOf(text));
        s.found.clear();
        s.loading = true;
    });
    TKD_FAKE_ON(tkd_zaz_msr_loadMore, [this](void* h, uint32_t count) {
        if (!searches.count(h)) return;
        searches[h].loadMores.push_back(count);
        searches[h].loading = true;
    });
    TKD_FAKE_ON(tkd_zaz_msr_isLoading, [this](void* h) { return searches.count(h) && searches[h].loading ? 1 : 0; });
    TKD_FAKE_ON(tkd_zaz_msr_isCanLoadmore,
                [this](void* h) { return searches.count(h) && searches[h].canLoadMore ? 1 : 0; });
    TKD_FAKE_ON(tkd_zaz_msr_destroy, [this](void* h) {
        if (searches.count(h)) searches[h].destroyed = true;
    });
    TKD_FAKE_ON(tkd_zaz_sr_getFromResponse, [this, &core](void* request, uint64_t ts) -> void* {
        for (auto& [h, r] : results)
            if (r.request == request && r.ts == ts && r.released == 0) return h;
        Other& o = core.make<Other>();
        o.kind = "sr";
        SearchResult& r = results[o.handle()];
        r.request = request;
        r.ts = ts;
        if (searches.count(request)) r.found = handleOf(chain(searches[request].chat).find(ts));
        return o.handle();
    });
    TKD_FAKE_ON(tkd_zaz_sr_setLink, [this](void* h, const tkd_zaz_SearchResultLink* l) {
        if (!l || !results.count(h)) return;
        results[h].link = *l;
        results[h].linked = true;
    });
    TKD_FAKE_ON(tkd_zaz_sr_foundMessage,
                [this](void* h) -> void* { return results.count(h) ? results[h].found : nullptr; });
    TKD_FAKE_ON(tkd_zaz_sr_foundMessageTS, [this](void* h) { return results.count(h) ? results[h].ts : uint64_t(0); });
    TKD_FAKE_ON(tkd_zaz_sr_isReady, [this](void* h) { return results.count(h) && results[h].ready ? 1 : 0; });
    TKD_FAKE_ON(tkd_zaz_sr_release, [this](void* h) {
        if (results.count(h)) ++results[h].released;
    });

    // Send requests.
    TKD_FAKE_ON(tkd_zaz_smr_create, [this, &core]() -> void* {
        void* h = core.make<Request>().handle();
        requests[h];
        return h;
    });
    TKD_FAKE_ON(tkd_zaz_smr_destroy, [this](void* h) { requests[h].destroyed = true; });
    TKD_FAKE_ON(tkd_zaz_smr_swapText, [this, &core](void* h, void* text) {
        // The native side takes the text and leaves the old one (empty) in the caller's string.
        std::string& kept = requests[h].text;
        if (auto it = core.strings().find(text); it != core.strings().end()) std::swap(kept, *it->second);
    });
    TKD_FAKE_ON(tkd_zaz_smr_setAppMeta, [this](void* h, void* text) { requests[h].appMeta = textOf(text); });
    TKD_FAKE_ON(tkd_zaz_smr_setQuoted, [this](void* h, void* quoted, void* text) {
        requests[h].quoted = quoted;
        requests[h].quoteText = textOf(text);
    });
    TKD_FAKE_ON(tkd_zaz_smr_addAttachment,
                [this](void* h, void* path, uint32_t w, uint32_t ht, void* preview, uint32_t pw, uint32_t ph) {
                    SendRequest::File f;
                    f.path = textOf(path);
                    f.previewPath = textOf(preview);
                    f.width = w;
                    f.height = ht;
                    f.previewWidth = pw;
                    f.previewHeight = ph;
                    requests[h].files.push_back(std::move(f));
                });
    TKD_FAKE_ON(tkd_zaz_smr_addExternalFile,
                [this](void* h, void* url, void* name, uint64_t size, int32_t image, uint32_t w, uint32_t ht) {
                    SendRequest::File f;
                    f.external = true;
                    f.url = textOf(url);
                    f.name = textOf(name);
                    f.size = size;
                    f.image = image != 0;
                    f.width = w;
                    f.height = ht;
                    requests[h].files.push_back(std::move(f));
                });
    TKD_FAKE_ON(tkd_zaz_smr_addMention, [this](void* h, uint64_t user, uint32_t position, uint32_t length) {
        requests[h].mentions.push_back({user, position, length});
    });

    // The send family.
    TKD_FAKE_ON(tkd_zaz_chat_sendMessageEx, [this](void* chat, void* request) -> void* {
        Sent& s = record("sendMessageEx", chat, nullptr);
        s.request = requests[request];
        return s.made = echo(chat, s.request);
    });
    TKD_FAKE_ON(tkd_zaz_chat_sendMessage, [this](void* chat, void* text) -> void* {
        Sent& s = record("sendMessage", chat, nullptr);
        s.request.text = textOf(text);
        return s.made = echo(chat, s.request);
    });
    TKD_FAKE_ON(tkd_zaz_chat_forwardMessage, [this](void* chat, void* m, void* source) -> void* {
        Sent& s = record("forwardMessage", chat, m);
        s.sourceChat = source;
        Message* original = message(m);
        if (Chain* c = original ? chainOf(original) : nullptr) {
            s.request.text = c->specOf(*original).text;
            s.request.appMeta = c->specOf(*original).appMeta;
        }
        return s.made = echo(chat, s.request);
    });
    TKD_FAKE_ON(tkd_zaz_chat_resendMessage,
                [this](void* chat, void* m) -> void* { return record("resendMessage", chat, m).made = m; });
    TKD_FAKE_ON(tkd_zaz_chat_removeFailedMessage,
                [this](void* chat, void* m) { record("removeFailedMessage", chat, m); });
    TKD_FAKE_ON(tkd_zaz_chat_editMessage, [this](void* chat, void* m, void* text, void* request) {
        Sent& s = record("editMessage", chat, m);
        if (request && requests.count(request)) s.request = requests[request];
        s.request.text = textOf(text);
        Message* edited = message(m);
        if (Chain* c = edited ? chainOf(edited) : nullptr; c && echoSends) c->setText(*edited, s.request.text);
    });
    TKD_FAKE_ON(tkd_zaz_chat_deleteMessage, [this](void* chat, void* m) { record("deleteMessage", chat, m); });
    TKD_FAKE_ON(tkd_zaz_chat_wipeMessageById,
                [this](void* chat, uint64_t ts) { record("wipeMessageById", chat, nullptr).ts = ts; });
    TKD_FAKE_ON(tkd_zaz_chat_setMsgEmoji,
                [this](void* chat, void* m, uint32_t code) { record("setMsgEmoji", chat, m).code = code; });
    TKD_FAKE_ON(tkd_zaz_chat_setMsgMUD,
                [this](void* chat, void* m, void* data) { record("setMsgMUD", chat, m).userData = textOf(data); });
    TKD_FAKE_ON(tkd_zaz_chat_setVmTranscriptRemoved,
                [this](void* chat, void* m) { record("setVmTranscriptRemoved", chat, m); });

    // Drag out and the clipboard.
    TKD_FAKE_ON(tkd_setDragImage, [this](void* buffer, int32_t w, int32_t h) {
        const std::string* bytes = Core::instance().text(buffer);
        dragImages.push_back({w, h, bytes ? bytes->size() : 0});
    });
    TKD_FAKE_ON(tkd_zaz_cli_tryStartDragAttachment, [this](void* client, void* m, int32_t index) {
        dragAttachments.push_back({client, m, index});
    });
    TKD_FAKE_ON(tkd_getImageFromClipBoard, [this]() {
        ++clipboardReads;
        return clipboardImage;
    });
}

} // namespace TKDFake::Chats
