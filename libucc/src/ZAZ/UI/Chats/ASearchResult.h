#pragma once
// ZAZ::UI::ASearchResult: the messages around one found message, paged older and newer on the
// persona's channel. Counted; the UI thread.
#include "RefObj.h"
#include "ZAZ/ChatID.h"
#include "ZAZ/UI/Chats/MessagesHistory.h"
#include "ZAZ/UI/Chats/SearchPage.h"

#include <atomic>
#include <cstdint>
#include <string>

namespace ZAZ {
struct ProgressStatus;
}

namespace ZAZ::UI {

class AMessage;
class MessageInfo;
class NetClient;

class ASearchResult : public RefObj {
public:
    using Ptr = RefObj::Ptr<ASearchResult>;

    ASearchResult(NetClient* netClient, const ZAZ::ChatID& chat, const AMessage& found);
    ~ASearchResult() override;

    virtual AMessage* createMessage(const MessageInfo& info);
    virtual void onNewMessage(AMessage* message);
    virtual void onLoaded(bool older, uint32_t count);
    virtual void onSearchFailed(bool older, uint32_t code, const std::string& text);

    void loadMoreOlder(uint32_t quantity);
    void loadMoreNewer(uint32_t quantity);
    void loadMore(SearchPage& page, uint32_t quantity);
    void resume();
    void onPageResult(SearchPage& page, ZAZ::ProgressStatus& result);
    // A message of a page (an item that carries a message info).
    void onPageMessage(ZAZ::ProgressStatus& item);
    // The persona channel the pages are asked on (the search request's).
    void setChannel(uint32_t channel) noexcept { m_channel = channel; }
    uint32_t channel() const noexcept { return m_channel; }
    static uint32_t liveCount() noexcept { return s_live.load(std::memory_order_acquire); }

    uint64_t foundTS() const noexcept;
    bool isReady() const noexcept;
    const MessagesHistory& history() const noexcept { return m_history; }

protected:
    RefObj::Ptr<NetClient> m_netClient;
    ZAZ::ChatID m_chat;
    MessagesHistory m_history;
    AMessage* m_found = nullptr;
    SearchPage m_older{true, 0, true, 0};
    SearchPage m_newer{false, 0, true, 0};
    uint32_t m_channel = 0;

private:
    void send(SearchPage& page);

    static std::atomic<uint32_t> s_live;
};

} // namespace ZAZ::UI
