/*
 * Serves one chat as its message manager and keeps a reference to it, so the chat must outlive it.
 * The message, history and read-mark operations here change nothing and give neutral answers, such
 * as null or false. State changes in two places: the tracked action and the paging fields.
 */
#include "ZAZ/UI/ChatMessagesManager.h"

#include "ZAZ/ProgressStatus.h"
#include "ZAZ/UI/AMessage.h"

namespace ZAZ::UI {

ChatMessagesManager::ChatMessagesManager(AChat& chat) : m_chat(chat) {}

ChatMessagesManager::~ChatMessagesManager() = default;

AMessage* ChatMessagesManager::addPendingMessage(const MessageInfo&, bool)
{
    return nullptr;
}

void ChatMessagesManager::approveMessage(AMessage*, uint64_t) {}

AMessage* ChatMessagesManager::addMessage(const MessageInfo&, bool, bool)
{
    return nullptr;
}

void ChatMessagesManager::deleteMessage(AMessage*) {}
void ChatMessagesManager::editMessage(const EditMessageRequest&) {}
void ChatMessagesManager::removeFailedMessage(AMessage*) {}
void ChatMessagesManager::removeMessage(AMessage*) {}
void ChatMessagesManager::loadHistory(uint32_t) {}
void ChatMessagesManager::onChatStarted() {}
void ChatMessagesManager::resync() {}
void ChatMessagesManager::onHistoryLoaded(AChat*, ZAZ::ProgressStatus&) {}

uint32_t ChatMessagesManager::calcUnreadMessages() const
{
    return 0;
}

AMessage* ChatMessagesManager::firstUnreadMessage(uint32_t* count) const
{
    // The count is optional; a null pointer is skipped.
    if (count) *count = 0;
    return nullptr;
}

bool ChatMessagesManager::hasUnread() const
{
    return false;
}

void ChatMessagesManager::updateMRS(uint64_t) {}

bool ChatMessagesManager::applyMRS(const ZAZ::MRSInfo&)
{
    return false;
}

void ChatMessagesManager::applyMDS(uint64_t, uint64_t, std::string, std::string) {}
void ChatMessagesManager::onPreProcessed(MsgPreProcessor*) {}
void ChatMessagesManager::startQueuedActions() {}

bool ChatMessagesManager::isLocked(const AMessage*) const
{
    return false;
}

void ChatMessagesManager::addEndCallMessage(AMessage*, bool) {}

void ChatMessagesManager::clearMRSAction(MRSAction* action) noexcept
{
    // Compares first, so a late call for a former action leaves the one now tracked in place.
    if (m_mrsAction == action) m_mrsAction = nullptr;
}

void ChatMessagesManager::resetPaging() noexcept
{
    // Both fields go back together, since one kept alone would describe paging that was dropped.
    m_allLoaded = false;
    m_loadBefore = 0;
}

} // namespace ZAZ::UI
