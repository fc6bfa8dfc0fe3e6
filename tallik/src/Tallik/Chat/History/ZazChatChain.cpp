#include "Tallik/Chat/History/ZazChatChain.h"

#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazChat.h"
#include "TKD/Zaz/ZazMessage.h"

namespace Tallik::Chat::History {

using TKD::Zaz::ZazChatScrollPositionInfo;
using TKD::Zaz::ZazMessage;

ZazChatChain::ZazChatChain(std::shared_ptr<TKD::Zaz::ZazChat> chat) : m_chat(std::move(chat)) {}

MsgHandle ZazChatChain::next(MsgHandle message) const
{
    return ZazMessage::nextPtrFor(m_chat->context(), message);
}

MsgHandle ZazChatChain::prev(MsgHandle message) const
{
    return ZazMessage(m_chat->context(), message).prevPtr();
}

uint64_t ZazChatChain::ts(MsgHandle message) const
{
    ZazMessage m(m_chat->context(), message);
    return m.load(false) ? m.ts : 0;
}

bool ZazChatChain::isPrevFor(MsgHandle older, MsgHandle newer) const
{
    return ZazMessage(m_chat->context(), older).isPrevFor(newer);
}

MsgHandle ZazChatChain::newestMessage() const
{
    return m_chat->lastMessageImpl();
}
MsgHandle ZazChatChain::firstUnreadMessage() const
{
    return m_chat->firstUnreadMessageImpl();
}
int ZazChatChain::unreadCount() const
{
    return m_chat->unreadCount();
}
MsgHandle ZazChatChain::findMessage(uint64_t ts) const
{
    return m_chat->findMessage(ts);
}
std::string ZazChatChain::chatID() const
{
    return m_chat->chatID().toStdString();
}

// The chat's record: itemPosition is the first index (-1 a jump target), secondPosition the
// anchor index.
std::optional<SavedPosition> ZazChatChain::scrollPosition() const
{
    const auto& record = m_chat->scrollPosition();
    if (!record) return std::nullopt;
    return SavedPosition{record->message, record->itemPosition, record->secondPosition, record->offset};
}

void ZazChatChain::setScrollPosition(std::optional<SavedPosition> position)
{
    if (!position) {
        m_chat->scrollPosition().reset();
        return;
    }
    m_chat->scrollPosition() =
        ZazChatScrollPositionInfo{position->message, position->firstIdx, position->anchorIdx, position->anchorOffset};
}

bool ZazChatChain::isHaveLoadHistoryRequest() const
{
    return m_chat->isHaveLoadHistoryRequest();
}
uint32_t ZazChatChain::historySize() const
{
    return m_chat->historySize();
}
void ZazChatChain::loadHistory(uint32_t count)
{
    m_chat->loadHistory(count);
}

} // namespace Tallik::Chat::History
