#include "Tallik/Chat/HistoryCore/ChatMsgHistoryModel.h"

#include <algorithm>

namespace Tallik::Chat::History {

ChatMsgHistoryModel::ChatMsgHistoryModel(Deps deps, ChatDeps chatDeps)
    : MsgHistoryModel(std::move(deps)), m_chatDeps(std::move(chatDeps))
{}

std::shared_ptr<HistoryItem> ChatMsgHistoryModel::createMessage(MsgHandle message, HistoryItem* newer, bool init)
{
    auto item = m_factory(message);
    if (init) item->init(newer, m_unreadMarkMsg);
    return item;
}

void ChatMsgHistoryModel::initMessage(HistoryItem& item, HistoryItem* newer)
{
    item.init(newer, m_unreadMarkMsg);
}

MsgHandle ChatMsgHistoryModel::currentFirstMessage()
{
    if (m_newerNotLoaded != 0 && !m_items.empty()) return m_items[0]->handle();
    return m_chain.newestMessage();
}

int ChatMsgHistoryModel::countNewer(MsgHandle message) const
{
    int count = 0;
    for (MsgHandle h = message ? m_chain.next(message) : nullptr; h; h = m_chain.next(h)) ++count;
    return count;
}

void ChatMsgHistoryModel::loadStartHistoryWithUnreadMark()
{
    const int unread = m_chain.unreadCount();
    m_unreadMarkMsg = unread >= 1 && unread <= 999 ? m_chain.firstUnreadMessage() : nullptr;
    const auto position = m_chain.scrollPosition();
    if (!position) {
        if (m_unreadMarkMsg)
            _jumpToMessage(m_unreadMarkMsg);
        else
            loadStartHistory();
    } else if (position->firstIdx == -1) {
        _jumpToMessage(position->message);
    } else {
        loadAtPosition(*position);
    }
}

void ChatMsgHistoryModel::loadStartHistory()
{
    m_newerNotLoaded = 0;
    initFirstLastMsg(reloadMessages(m_chain.newestMessage(), kLoadCount));
    setFirstVisibleMessageInfo(m_firstMsgIdx, 0);
    loadMoreMessagesIfNeed();
}

void ChatMsgHistoryModel::loadAtPosition(SavedPosition info)
{
    m_log.logDebug("Restore chat " + m_chain.chatID() + " scroll postion");
    // Up to 10 items below the window.
    while (info.firstIdx < kMargin && info.message) {
        MsgHandle newer = m_chain.next(info.message);
        if (!newer) break;
        info = SavedPosition{newer, info.firstIdx + 1, info.anchorIdx + 1, info.anchorOffset};
    }
    m_newerNotLoaded = countNewer(info.message);
    const int first = info.firstIdx;
    initFirstLastMsg2(reloadMessages(info.message, first + kLoadCount), first);
    setFirstVisibleMessageInfo(std::max(m_firstMsgIdx, std::min(info.anchorIdx, m_lastMsgIdx)), info.anchorOffset);
    setMessageMode();
    loadMoreMessagesIfNeed();
}

void ChatMsgHistoryModel::_jumpToMessage(MsgHandle target)
{
    if (!m_items.empty()) {
        for (auto& item : m_items) dropItem(item);
        m_items.clear();
        m_newerNotLoaded = 0;
        setFirstLastMsg(0, 0);
    }
    int count = 0;
    const MsgHandle start = walkNewer(target, kJumpWalk, count);
    initFirstLastMsg(reloadMessages(start, kLoadCount));
    // The target's top edge is placed: by the bottom edge of the item above it, or by its own top
    // when it is the oldest item.
    const bool targetOldest = count >= m_lastMsgIdx;
    setFirstVisibleMessageInfo(targetOldest ? count : count + 1, 0);
    const bool toOldest = m_lastMsgIdx == static_cast<int>(m_items.size()) - 1;
    tryFillBottomEdge();
    // Newer items entered below: a window that reached the oldest item keeps reaching it, so the
    // target stays inside the window.
    if (toOldest) m_lastMsgIdx = std::min(static_cast<int>(m_items.size()) - 1, m_firstMsgIdx + maxSize - 1);
    m_newerNotLoaded = m_items.empty() ? 0 : countNewer(m_items[0]->handle());
    const double height = m_chatDeps.contentHeight ? m_chatDeps.contentHeight() : 0.0;
    const double offset = (height - 200) * 0.85;
    if (targetOldest)
        setFirstVisibleMessageTop(m_firstVisibleIdx, offset);
    else
        m_firstVisibleOffset = offset;
    setMessageMode();
    loadMoreMessagesIfNeed();
}

void ChatMsgHistoryModel::onMsgJumpRequested()
{
    const auto position = m_chain.scrollPosition();
    if (!position) return;
    _jumpToMessage(position->message);
    fixupLayout(true, true);
}

void ChatMsgHistoryModel::_scrollToMsg(uint64_t ts, uint64_t fromTs)
{
    if (topFixed() && bottomFixed() && ts != 0 && fromTs != 0) {
        double sum = scrollOffset() + 26;
        for (int i = m_firstMsgIdx; i < m_lastMsgIdx && i < static_cast<int>(m_items.size()); ++i) {
            const HistoryItem& item = *m_items[i];
            if (item.ts() < fromTs) sum += item.measuredHeight;
            if (item.ts() == ts) {
                if (i >= kQuoteJumpIndex)
                    jumpTo(sum);
                else if (m_scroll)
                    m_scroll->animateTo(sum, kAnimateMs);
                return;
            }
        }
    }
    if (ts != 0) {
        if (MsgHandle target = m_chain.findMessage(ts)) {
            _jumpToMessage(target);
            fixupLayout(true, true);
            return;
        }
    }
    if (m_chatDeps.onMessageNotFound) m_chatDeps.onMessageNotFound();
}

std::function<void(uint64_t, uint64_t)> ChatMsgHistoryModel::scrollToMsgCallback()
{
    return [this, alive = aliveToken()](uint64_t ts, uint64_t fromTs) {
        if (!alive.expired()) _scrollToMsg(ts, fromTs);
    };
}

void ChatMsgHistoryModel::rewindToStart()
{
    if (m_firstMsgIdx != 0 || m_newerNotLoaded != 0) {
        m_newerNotLoaded = 0;
        initFirstLastMsg(reloadMessages(m_chain.newestMessage(), kLoadCount));
        if (m_firstVisibleIdx > m_lastMsgIdx) m_firstVisibleIdx = std::max(m_lastMsgIdx - kMargin, 0);
    }
    if (m_scroll && m_scroll->hasPosition()) {
        if (m_scroll->offset() != 0) m_scroll->animateTo(0, kAnimateMs);
    } else {
        jumpTo(0);
    }
    fixupLayoutWhenScrollFinished();
}

bool ChatMsgHistoryModel::isScrollOnStart() const
{
    if (m_items.empty()) return true;
    if (m_firstMsgIdx != 0) return false;
    return scrollOffset() <= kOnStartSlack;
}

void ChatMsgHistoryModel::saveScrollPosition()
{
    if (isScrollOnStart()) {
        m_log.logDebug("Reset chat " + m_chain.chatID() + " scroll postion ");
        m_chain.setScrollPosition(std::nullopt);
        return;
    }
    m_log.logDebug("Save chat " + m_chain.chatID() + " scroll postion ");
    m_chain.setScrollPosition(SavedPosition{m_items[0]->handle(), m_firstMsgIdx, m_firstVisibleIdx,
                                            m_firstVisibleOffset});
}

void ChatMsgHistoryModel::loadMoreMessagesIfNeed()
{
    if (m_chain.isHaveLoadHistoryRequest()) return;
    const int above = static_cast<int>(m_items.size()) - 1 - m_lastMsgIdx;
    if (above < kMargin) {
        m_log.logDebug("Request load more 240 messages for chat " + m_chain.chatID());
        m_chain.loadHistory(240);
    } else if (m_chain.historySize() < m_items.size() + static_cast<size_t>(std::max(m_newerNotLoaded, 0)) + 120) {
        m_log.logDebug("Request load more 120 messages for chat " + m_chain.chatID());
        m_chain.loadHistory(120);
    }
}

} // namespace Tallik::Chat::History
