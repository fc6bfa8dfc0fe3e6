/*
 * Declares a result that pages in two directions from one found message, with one SearchPage for
 * each direction and a shared history. The virtual methods are the points where a subclass
 * supplies its own message type and hears of loaded or failed pages.
 */
#pragma once
// ZAZ::UI::ASearchResult: the messages around one found message, paged older and newer on the
// persona's channel. Counted; the UI thread.
#include "RefObj.h"
#include "ZAZ/ChatID.h"
#include "ZAZ/UI/MessagesHistory.h"
#include "ZAZ/UI/SearchPage.h"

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

    uint64_t foundTS() const noexcept;
    bool isReady() const noexcept;
    // A reference into this object: it must not be used after the result is gone.
    const MessagesHistory& history() const noexcept { return m_history; }

protected:
    // Counted, so the client lives at least as long as this result.
    RefObj::Ptr<NetClient> m_netClient;
    ZAZ::ChatID m_chat;
    MessagesHistory m_history;
    // A plain pointer: it holds no reference to the message.
    AMessage* m_found = nullptr;
    // The two pages start alike except for the first value, which is true for older and false for
    // newer.
    SearchPage m_older{true, 0, true, 0};
    SearchPage m_newer{false, 0, true, 0};
};

} // namespace ZAZ::UI
