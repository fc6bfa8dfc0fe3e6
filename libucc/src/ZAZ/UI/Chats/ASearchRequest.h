#pragma once
// ZAZ::UI::ASearchRequest: a message search of the UI in one chat, registered with the client while
// it runs; found messages page by page, each with its result of surrounding messages. Counted; the
// UI thread.
#include "RefObj.h"
#include "ZAZ/ChatID.h"
#include "ZAZ/UI/Chats/MessagesHistory.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <string>

namespace ZAZ {
struct ProgressStatus;
}

namespace ZAZ::UI {

class AMessage;
class ASearchResult;
class MessageInfo;
class NetClient;

class ASearchRequest : public RefObj {
public:
    using Ptr = RefObj::Ptr<ASearchRequest>;
    enum Kind : uint32_t { Message = 1, File = 2, Url = 3 };

    // channel: the persona channel of the chat's owner; its results page on it.
    ASearchRequest(NetClient* netClient, const ZAZ::ChatID& chat, uint32_t channel = 0);
    // A bare request of that id, not registered (the client's bookkeeping).
    explicit ASearchRequest(uint64_t id) noexcept;
    ~ASearchRequest() override;

    virtual AMessage* createMessage(const MessageInfo& info);
    virtual ASearchResult* createResult(AMessage* found);
    virtual void onFoundMessage(AMessage* message, AMessage* after, bool added);
    virtual void onSearchCompleted(uint32_t count);
    virtual void onSearchFailed(uint32_t code, const std::string& text);

    void search(const std::string& text, uint32_t kind, uint32_t quantity, const std::string& extraText);
    void loadMore(uint32_t quantity);
    ASearchResult* getResult(uint64_t ts);
    // The client is ready again: the request under way and the results' pages are sent again.
    void resume();
    void close();
    void onSearchResult(ZAZ::ProgressStatus& result);
    // A found message (an item that carries a message info).
    void onSearchMessage(ZAZ::ProgressStatus& item);

    // Stops the work.
    virtual void cancel() {}
    // The client became ready again.
    virtual void restart() { resume(); }
    // The UI closed the search: nothing reaches it afterwards.
    void markClosed() noexcept { m_closed = true; }
    bool isClosed() const noexcept { return m_closed; }
    uint64_t id() const noexcept { return m_id; }
    bool canLoadMore() const noexcept { return !m_allLoaded; }
    bool isRequesting() const noexcept { return m_quantity != 0; }
    // "message", "file", "url", else empty.
    static const char* kindText(uint32_t kind) noexcept;
    static uint32_t liveCount() noexcept { return s_live.load(std::memory_order_acquire); }
    const MessagesHistory& found() const noexcept { return m_found; }

    ASearchRequest* prev = nullptr;
    ASearchRequest* next = nullptr;

protected:
    RefObj::Ptr<NetClient> m_netClient;
    ZAZ::ChatID m_chat;
    MessagesHistory m_found;
    std::map<uint64_t, RefObj::Ptr<ASearchResult>> m_results;
    uint32_t m_kind = 0;
    std::string m_text;
    std::string m_extraText;
    uint64_t m_fromTS = 0;
    uint32_t m_quantity = 0;
    bool m_locked = false;
    bool m_allLoaded = false;
    bool m_closed = false;
    uint64_t m_id = 0;
    uint32_t m_channel = 0;

private:
    void send();
    void dropFound();

    static std::atomic<uint32_t> s_live;
};

} // namespace ZAZ::UI
