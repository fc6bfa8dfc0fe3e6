/*
 * Creates the message and result objects of a search and gives its other steps neutral bodies: the
 * handlers and transfer calls do nothing, and getResult() finds nothing. The objects are made in
 * createMessage() and createResult(), which hand them out as raw pointers.
 */
#include "ZAZ/UI/ASearchRequest.h"

#include "ZAZ/ProgressStatus.h"
#include "ZAZ/UI/AMessage.h"
#include "ZAZ/UI/ASearchResult.h"
#include "ZAZ/UI/NetClient.h"

namespace ZAZ::UI {

ASearchRequest::ASearchRequest(NetClient* netClient, const ZAZ::ChatID& chat) : m_netClient(netClient), m_chat(chat) {}

ASearchRequest::ASearchRequest(uint64_t id) noexcept : m_id(id) {}

ASearchRequest::~ASearchRequest() = default;

AMessage* ASearchRequest::createMessage(const MessageInfo& info)
{
    return new AMessage(info);
}

ASearchResult* ASearchRequest::createResult(AMessage* found)
{
    // The found message must not be null, as it is dereferenced here. The result gets the same
    // client and chat as the search.
    return new ASearchResult(m_netClient.get(), m_chat, *found);
}

void ASearchRequest::onFoundMessage(AMessage*, AMessage*, bool) {}
void ASearchRequest::onSearchCompleted(uint32_t) {}
void ASearchRequest::onSearchFailed(uint32_t, const std::string&) {}
void ASearchRequest::search(const std::string&, uint32_t, uint32_t, const std::string&) {}
void ASearchRequest::loadMore(uint32_t) {}

ASearchResult* ASearchRequest::getResult(uint64_t)
{
    return nullptr;
}

void ASearchRequest::resume() {}
void ASearchRequest::close() {}
void ASearchRequest::onSearchResult(ZAZ::ProgressStatus&) {}

const char* ASearchRequest::kindText(uint32_t) noexcept
{
    // An empty text for each kind, not null, so it can be printed without a test.
    return "";
}

} // namespace ZAZ::UI
