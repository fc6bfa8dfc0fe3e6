/*
 * Loads messages around the found one and opens the window in message mode, anchored on it. When
 * that mode ends the exact scroll offset is kept, and visibility checks measure the distance from
 * it until a new load clears it. The open() in the constructor is matched by one close(), from
 * dispose or the destructor.
 */
#include "Tallik/Chat/HistoryCore/SRMsgHistoryModel.h"

#include <algorithm>
#include <cmath>

namespace Tallik::Chat::History {

SRMsgHistoryModel::SRMsgHistoryModel(FoundResult& result, Deps deps)
    : MsgHistoryModel(std::move(deps)), m_result(result), m_foundMsg(result.foundMessage())
{
    m_result.open();
}

SRMsgHistoryModel::~SRMsgHistoryModel()
{
    if (!m_closed) m_result.close();
}

std::shared_ptr<HistoryItem> SRMsgHistoryModel::createMessage(MsgHandle message, HistoryItem* newer, bool init)
{
    auto item = m_factory(message);
    if (init)
        initMessage(*item, newer);
    else if (m_foundMsg && item->handle() == m_foundMsg)
        item->setFlag(foundMessage);
    return item;
}

void SRMsgHistoryModel::initMessage(HistoryItem& item, HistoryItem* newer)
{
    item.init(newer, nullptr);
    if (m_foundMsg && item.handle() == m_foundMsg) item.setFlag(foundMessage);
}

void SRMsgHistoryModel::initialLoad(double contentHeight, std::optional<double> anchorOffset)
{
    int count = 0;
    const MsgHandle start = walkNewer(m_foundMsg, kWalk, count);
    const int left = kWalk - count;
    // With 70 newer messages walked, left is 0 and the window starts at 10, keeping a full margin
    // of newer items outside it; with 65 it starts at 5, with 60 or fewer at 0.
    const int first = left < kMargin ? kMargin - left : 0;
    const int n = reloadMessages(start, kLoadCount);
    setFirstLastMsg(first, std::min(n, first + maxSize) - 1);
    setFirstVisibleMessageInfo(count, anchorOffset ? *anchorOffset : (contentHeight - 160 - headerHeight) / 2);
    setMessageMode();
    jumpTo(0);
    m_foundOffset.reset();
    m_foundVisible = true;
}

void SRMsgHistoryModel::jumpToFoundMessage(double contentHeight)
{
    initialLoad(contentHeight);
    requestLayoutFixUp();
    fixupLayout();
}

bool SRMsgHistoryModel::isFoundMessageVisible()
{
    if (!m_foundOffset) return true;
    // Once false it stays false, even after scrolling back, until the next initialLoad.
    if (m_foundVisible && std::abs(scrollOffset() - *m_foundOffset) > kAwayDistance) m_foundVisible = false;
    return m_foundVisible;
}

void SRMsgHistoryModel::onMessageModeExited(double offset)
{
    // Later exits from message mode must not move the point the distance is measured from.
    if (!m_foundOffset) m_foundOffset = offset;
}

void SRMsgHistoryModel::dispose()
{
    if (!m_closed) {
        m_closed = true;
        m_result.close();
    }
    MsgHistoryModel::dispose();
}

} // namespace Tallik::Chat::History
