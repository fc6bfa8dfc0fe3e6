/*
 * Runs a paged message search in one chat and keeps the found messages placed by time stamp, with
 * a result object made for a message when it is first asked for. search() or loadMore() sets
 * m_quantity, send() issues the request, and the tracker feeds items to onSearchMessage() and the
 * status to onSearchResult(), which zeroes m_quantity. A nonzero m_quantity therefore means a
 * request is wanted or under way, even if it has not been sent yet. m_locked means a newer
 * search() replaced a pending one: answers are dropped until a status arrives, and then the new
 * search goes out.
 */
#include "ZAZ/UI/Chats/ASearchRequest.h"

#include "Log/Log.h"
#include "Log/Redact.h"
#include "ZAZ/Client.h"
#include "ZAZ/ProgressStatus.h"
#include "ZAZ/UI/Session/AClient.h"
#include "ZAZ/UI/Chats/AMessage.h"
#include "ZAZ/UI/Chats/ASearchResult.h"
#include "ZAZ/UI/Session/F2RequestTracker.h"
#include "ZAZ/LogValues.h"
#include "ZAZ/UI/Chats/MessageInfo.h"
#include "ZAZ/UI/Chats/MessageTask.h"
#include "ZAZ/UI/Session/NetClient.h"
#include "ZAZ/UI/Session/RequestTrackersMap.h"

namespace ZAZ::UI {

using LogValues::hi;
using LogValues::lo;

std::atomic<uint32_t> ASearchRequest::s_live{0};

ASearchRequest::ASearchRequest(NetClient* netClient, const ZAZ::ChatID& chat, uint32_t channel)
    : m_netClient(netClient), m_chat(chat), m_channel(channel)
{
    s_live.fetch_add(1, std::memory_order_acq_rel);
    LOG_MA1("ZAZ::UI::ASearchRequest[%p]::ASearchRequest()", static_cast<void*>(this));
    if (m_netClient) m_netClient->ui_addSearchRequest(this);
}

// No client is set here, so search() and loadMore() on such an object record their values but send
// nothing.
ASearchRequest::ASearchRequest(uint64_t id) noexcept : m_id(id)
{
    s_live.fetch_add(1, std::memory_order_acq_rel);
}

ASearchRequest::~ASearchRequest()
{
    LOG_MA1("ZAZ::UI::ASearchRequest[%p]::~ASearchRequest()", static_cast<void*>(this));
    dropFound();
    s_live.fetch_sub(1, std::memory_order_acq_rel);
}

void ASearchRequest::dropFound()
{
    m_results.clear();
    m_found.clear();
}

AMessage* ASearchRequest::createMessage(const MessageInfo& info)
{
    return new AMessage(info);
}

ASearchResult* ASearchRequest::createResult(AMessage* found)
{
    return new ASearchResult(m_netClient.get(), m_chat, *found);
}

void ASearchRequest::onFoundMessage(AMessage*, AMessage*, bool) {}
void ASearchRequest::onSearchCompleted(uint32_t) {}

void ASearchRequest::onSearchFailed(uint32_t code, const std::string& text)
{
    LOG_PNC("ZAZ::UI::ASearchRequest::onSearchFailed(%u, %s)", code, text.c_str());
}

void ASearchRequest::search(const std::string& text, uint32_t kind, uint32_t quantity, const std::string& extraText)
{
    dropFound();
    // Answers still to come belong to the previous text, so the object locks instead of sending.
    // The values stored below replace the old ones, and onSearchResult() or resume() sends them
    // once the lock opens.
    if (m_quantity != 0) {
        m_locked = true;
        LOG_DBG("ZAZ::UI::ASearchRequest have pending request, lock this object");
    }
    m_fromTS = 0;
    m_kind = kind;
    m_text = text;
    m_extraText = extraText;
    m_quantity = quantity;
    m_allLoaded = false;
    // When the client is not ready, the request stays recorded in m_quantity and resume() sends
    // it.
    if (!m_locked && m_netClient && m_netClient->isClientReady()) send();
}

void ASearchRequest::loadMore(uint32_t quantity)
{
    if (m_quantity != 0) {
        LOG_PNC("ZAZ::UI::ASearchRequest::loadMore(%u) - ignored, already have pending request", quantity);
        return;
    }
    m_quantity = quantity;
    if (m_netClient && m_netClient->isClientReady()) send();
}

void ASearchRequest::send()
{
    if (m_quantity == 0) {
        LOG_PNC("ZAZ::UI::ASearchRequest try found zero items");
        return;
    }
    ZAZ::Client* session = m_netClient ? m_netClient->session() : nullptr;
    AClient* client = m_netClient ? m_netClient->client() : nullptr;
    if (!session || !client) return;
    LOG_DBG("ZAZ::UI send search request [%s], ext [%s] from %u.%u", Log::textSize(m_text).c_str(),
            Log::textSize(m_extraText).c_str(), hi(m_fromTS), lo(m_fromTS));
    const uint32_t cookie = session->searchHistory(static_cast<uint8_t>(m_channel), m_chat, m_text, m_extraText,
                                                   kindText(m_kind), m_fromTS, m_quantity);
    // Both callbacks capture a counted reference, so this object stays alive for as long as the
    // tracker holds them.
    Ptr self(this);
    client->requestTrackers().add(new F2RequestTracker(
        cookie, [self](ZAZ::ProgressStatus& status) { self->onSearchResult(status); },
        [self](ZAZ::ProgressStatus& item) { self->onSearchMessage(item); }));
}

void ASearchRequest::onSearchMessage(ZAZ::ProgressStatus& item)
{
    const MessageInfo* info = MessageTask::messageInfoOf(item);
    if (!info) return;
    if (m_closed) {
        LOG_DBG("Ignore message for closed search request");
        return;
    }
    if (m_locked) {
        LOG_DBG("ZAZ::UI::ASearchRequest ignore message, request is locked");
        return;
    }
    AMessage* message = createMessage(*info);
    if (!message) return;
    AMessage* place = m_found.findPlace(message->sentTS);
    // An equal stamp means the message is already listed. The new object has not been handed to
    // the list, so its reference must be released here.
    if (place && place->sentTS == message->sentTS) {
        LOG_PNC("ZAZ::UI::ASearchRequest duplicated message %u.%u found", hi(message->sentTS), lo(message->sentTS));
        message->release();
        return;
    }
    m_found.insertAfter(message, place, true);
    onFoundMessage(message, place, true);
}

void ASearchRequest::onSearchResult(ZAZ::ProgressStatus& result)
{
    if (m_closed) {
        LOG_DBG("Ignore status for closed search request");
        return;
    }
    // This status ends the replaced request, so its outcome is ignored. Opening the lock lets
    // send() go out with the text, kind and quantity the later search() stored.
    if (m_locked) {
        LOG_DBG("ZAZ::UI::ASearchRequest ignore status, request is locked");
        m_locked = false;
        if (m_netClient && m_netClient->isClientReady()) send();
        return;
    }
    if (result.code == ZAZ::ProgressStatus::Ok) {
        const auto count = static_cast<uint32_t>(result.value);
        LOG_DBG("ZAZ::UI::ASearchRequest::completed(%u, %u.%u)", count, hi(result.timeStamp), lo(result.timeStamp));
        // A short page marks the end: 15 found of 20 asked sets m_allLoaded, while 20 of 20 leaves
        // it false. The comparison needs the asked quantity, so it comes before the reset.
        m_allLoaded = count < m_quantity;
        // Cleared before the callback, so that onSearchCompleted() can itself call loadMore()
        // without being ignored as a second request.
        m_quantity = 0;
        // The next loadMore() continues from this stamp; a status without one leaves the position
        // unchanged.
        if (result.timeStamp != 0) m_fromTS = result.timeStamp;
        onSearchCompleted(count);
    } else {
        m_quantity = 0;
        onSearchFailed(result.errorCode, result.text);
    }
}

// Makes the result on the first call for a stamp and caches it, so later calls return the same
// object. The map holds the reference and the caller only borrows the pointer, which the next
// search() may invalidate. Returns null when no found message has that stamp or createResult()
// gives none.
ASearchResult* ASearchRequest::getResult(uint64_t ts)
{
    auto it = m_results.find(ts);
    if (it != m_results.end()) return it->second.get();
    AMessage* found = m_found.findByTS(ts);
    if (!found) {
        LOG_PNC("ZAZ::UI::ASearchRequest result and message not found for %llu", static_cast<unsigned long long>(ts));
        return nullptr;
    }
    ASearchResult* result = createResult(found);
    if (!result) return nullptr;
    result->setChannel(m_channel);
    m_results.emplace(ts, RefObj::Ptr<ASearchResult>::adopt(result));
    return result;
}

void ASearchRequest::resume()
{
    // The pending request goes out again with the newest stored values, including those a locked
    // search() held back.
    m_locked = false;
    if (m_quantity != 0) send();
    for (auto& [ts, result] : m_results) result->resume();
}

void ASearchRequest::close()
{
    if (m_closed) return;
    // Set before unregistering, so a repeated or nested call returns at once and later answers are
    // ignored.
    m_closed = true;
    if (m_netClient) m_netClient->ui_delSearchRequest(this);
}

const char* ASearchRequest::kindText(uint32_t kind) noexcept
{
    switch (kind) {
    case Message: return "message";
    case File: return "file";
    case Url: return "url";
    default: return "";
    }
}

} // namespace ZAZ::UI
