/*
 * Holds a copy of one found message and grows a history around it in two directions. Each
 * direction has its own SearchPage with a position, a pending quantity and an end mark, so older
 * and newer pages can load at the same time. loadMore() records the quantity, send() asks the
 * session for history, and the tracker returns items to onPageMessage() and the status to
 * onPageResult(). Items of both directions go into the one shared history.
 */
#include "ZAZ/UI/Chats/ASearchResult.h"

#include "Log/Log.h"
#include "ZAZ/Client.h"
#include "ZAZ/ProgressStatus.h"
#include "ZAZ/UI/Chats/AChat.h"
#include "ZAZ/UI/Session/AClient.h"
#include "ZAZ/UI/Chats/AMessage.h"
#include "ZAZ/UI/Session/F2RequestTracker.h"
#include "ZAZ/LogValues.h"
#include "ZAZ/UI/Chats/MessageInfo.h"
#include "ZAZ/UI/Chats/MessageTask.h"
#include "ZAZ/UI/Session/NetClient.h"
#include "ZAZ/UI/Session/RequestTrackersMap.h"

namespace ZAZ::UI {

using LogValues::hi;
using LogValues::lo;

std::atomic<uint32_t> ASearchResult::s_live{0};

ASearchResult::ASearchResult(NetClient* netClient, const ZAZ::ChatID& chat, const AMessage& found)
    : m_netClient(netClient), m_chat(chat)
{
    s_live.fetch_add(1, std::memory_order_acq_rel);
    LOG_MA1("ZAZ::UI::ASearchResult[%p]::ASearchResult()", static_cast<void*>(this));
    // The clone keeps this result independent of the search request's list, which may be cleared
    // while the result lives. m_found is a plain pointer to the entry in m_history and must not be
    // used after that history is cleared.
    m_found = found.clone();
    m_history.insert(m_found);
    // Both directions start at the found message and move apart as pages arrive.
    m_older.ts = m_newer.ts = found.sentTS;
}

ASearchResult::~ASearchResult()
{
    LOG_MA1("ZAZ::UI::ASearchResult[%p]::~ASearchResult()", static_cast<void*>(this));
    m_history.clear();
    s_live.fetch_sub(1, std::memory_order_acq_rel);
}

AMessage* ASearchResult::createMessage(const MessageInfo& info)
{
    return new AMessage(info);
}

void ASearchResult::onNewMessage(AMessage*) {}
void ASearchResult::onLoaded(bool, uint32_t) {}

void ASearchResult::onSearchFailed(bool older, uint32_t code, const std::string& text)
{
    LOG_FLT("ZAZ::UI::ASearchResult::onSearchFailed(%i, %u, %s)", older ? 1 : 0, code, text.c_str());
}

void ASearchResult::loadMoreOlder(uint32_t quantity)
{
    loadMore(m_older, quantity);
}

void ASearchResult::loadMoreNewer(uint32_t quantity)
{
    loadMore(m_newer, quantity);
}

void ASearchResult::loadMore(SearchPage& page, uint32_t quantity)
{
    if (page.requested != 0) {
        LOG_PNC("ZAZ::ASearchResult::loadMore(%i) ignored, have pending request", page.older ? 1 : 0);
        return;
    }
    // The quantity doubles as the busy mark. It stays set when the client is not ready, so that
    // resume() can send the page.
    page.requested = quantity;
    if (m_netClient && m_netClient->isClientReady()) send(page);
}

void ASearchResult::send(SearchPage& page)
{
    if (page.requested == 0) {
        LOG_PNC("ZAZ::UI::ASearchResult zero reuquest for %i", page.older ? 1 : 0);
        return;
    }
    ZAZ::Client* session = m_netClient ? m_netClient->session() : nullptr;
    AClient* client = m_netClient ? m_netClient->client() : nullptr;
    if (!session || !client) return;
    // The last argument gives the direction: 0 for older, 1 for newer.
    const uint32_t cookie =
        session->loadHistory(static_cast<uint8_t>(m_channel), m_chat, page.ts, page.requested, page.older ? 0 : 1);
    Ptr self(this);
    // The pages sent from here are members of this object, so the plain pointer stays valid while
    // self, captured beside it, holds the object.
    SearchPage* which = &page;
    client->requestTrackers().add(new F2RequestTracker(
        cookie, [self, which](ZAZ::ProgressStatus& status) { self->onPageResult(*which, status); },
        [self](ZAZ::ProgressStatus& item) { self->onPageMessage(item); }));
}

void ASearchResult::onPageMessage(ZAZ::ProgressStatus& item)
{
    const MessageInfo* info = MessageTask::messageInfoOf(item);
    if (!info) return;
    AMessage* message = createMessage(*info);
    if (!message) return;
    AMessage* place = m_history.findPlace(message->sentTS);
    // The found message and both directions share this history, so a stamp already present is
    // dropped along with the reference from createMessage().
    if (place && place->sentTS == message->sentTS) {
        LOG_PNC("ZAZ::UI::ASearchResult duplicated message %u.%u found", hi(message->sentTS), lo(message->sentTS));
        message->release();
        return;
    }
    m_history.insertAfter(message, place, true);
    // An item with chat data may yield a second, derived entry, which is reported after the
    // message it comes from.
    AMessage* end = info->chat ? m_history.createEndCallMessage(message, *info->chat) : nullptr;
    onNewMessage(message);
    if (end) onNewMessage(end);
}

void ASearchResult::onPageResult(SearchPage& page, ZAZ::ProgressStatus& result)
{
    if (result.code != ZAZ::ProgressStatus::Ok) {
        // The position and the end mark stay as they were, so a later loadMore() asks again from
        // the same place.
        page.requested = 0;
        onSearchFailed(page.older, result.errorCode, result.text);
        return;
    }
    const auto count = static_cast<uint32_t>(result.value);
    LOG_DBG("ZAZ::UI::ASearchResult::onLoadStatus(%i, %u, %u.%u)", page.older ? 1 : 0, count, hi(result.timeStamp),
            lo(result.timeStamp));
    // With 30 asked, 30 received means more may follow and 12 means the end. It must be worked out
    // before requested is zeroed, which in turn must precede onLoaded() so that the callback can
    // ask for the next page.
    page.canLoadMore = count >= page.requested;
    page.requested = 0;
    if (result.timeStamp != 0) page.ts = result.timeStamp;
    onLoaded(page.older, count);
}

void ASearchResult::resume()
{
    // Either direction may be pending without the other, so each is checked by itself.
    if (m_older.requested != 0) send(m_older);
    if (m_newer.requested != 0) send(m_newer);
}

uint64_t ASearchResult::foundTS() const noexcept
{
    return m_found ? m_found->sentTS : 0;
}

bool ASearchResult::isReady() const noexcept
{
    return m_found != nullptr;
}

} // namespace ZAZ::UI
