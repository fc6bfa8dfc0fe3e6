/*
 * Ties a result to its client and chat and answers the rest neutrally: the handlers and paging
 * calls do nothing, foundTS() gives 0 and isReady() gives false. createMessage() is the one method
 * here that makes an object.
 */
#include "ZAZ/UI/ASearchResult.h"

#include "ZAZ/ProgressStatus.h"
#include "ZAZ/UI/AMessage.h"
#include "ZAZ/UI/NetClient.h"

namespace ZAZ::UI {

ASearchResult::ASearchResult(NetClient* netClient, const ZAZ::ChatID& chat, const AMessage&)
    : m_netClient(netClient), m_chat(chat)
{
}

ASearchResult::~ASearchResult() = default;

AMessage* ASearchResult::createMessage(const MessageInfo& info)
{
    // Handed out as a raw pointer, without a counted one around it.
    return new AMessage(info);
}

void ASearchResult::onNewMessage(AMessage*) {}
void ASearchResult::onLoaded(bool, uint32_t) {}
void ASearchResult::onSearchFailed(bool, uint32_t, const std::string&) {}
void ASearchResult::loadMoreOlder(uint32_t) {}
void ASearchResult::loadMoreNewer(uint32_t) {}
void ASearchResult::loadMore(SearchPage&, uint32_t) {}
void ASearchResult::resume() {}
void ASearchResult::onPageResult(SearchPage&, ZAZ::ProgressStatus&) {}

uint64_t ASearchResult::foundTS() const noexcept
{
    return 0;
}

bool ASearchResult::isReady() const noexcept
{
    return false;
}

} // namespace ZAZ::UI
