/*
 * Keeps the alert counts and passes changes on in two ways. Each change sets the badge at once,
 * while changes to chats and alerts also queue one call to the listeners, who then read the
 * current counts through the getters. Lobby calls do not tell the listeners; they affect the badge
 * and may raise a delayed desktop notice. Delayed work holds a lifetime token and stops if the
 * center is gone.
 */
#include "TKD/TkdNotificationCenter.h"

#include "TKD/UiContext.h"

namespace TKD {

TkdNotificationCenter& TkdNotificationCenter::of(UiContext& ctx)
{
    return ctx.single<TkdNotificationCenter>();
}

// The total and the map must belong to the same kind of alert. A persona's first alert creates its
// entry at 0 and raises it to 1.
void TkdNotificationCenter::addAlert(int64_t& total, std::map<uint64_t, int64_t>& counts, uint64_t personaId)
{
    ++total;
    ++counts[personaId];
    updateBadge();
    scheduleNotify();
}

void TkdNotificationCenter::removeAlert(int64_t& total, std::map<uint64_t, int64_t>& counts, uint64_t personaId)
{
    --total;
    // Uses find() so that a removal for an unknown persona does not create an entry.
    auto it = counts.find(personaId);
    if (it != counts.end() && it->second > 0) --it->second;
    updateBadge();
    scheduleNotify();
}

void TkdNotificationCenter::onNewUnreadChat()
{
    ++m_unreadChats;
    scheduleNotify();
    updateBadge();
}

void TkdNotificationCenter::onRemovedUnreadChat()
{
    --m_unreadChats;
    scheduleNotify();
    updateBadge();
    // Asks for all notifications to be removed, whichever chat was read.
    m_ctx.main.removeAllNotifications();
}

void TkdNotificationCenter::onNewMeetingAlert(uint64_t personaId)
{
    addAlert(m_meetingAlerts, m_alertedMeetings, personaId);
}

void TkdNotificationCenter::onMeetingAlertRemoved(uint64_t personaId)
{
    removeAlert(m_meetingAlerts, m_alertedMeetings, personaId);
}

void TkdNotificationCenter::onNewPhoneHistoryAlert(uint64_t personaId)
{
    addAlert(m_phoneHistoryAlerts, m_phoneHistoryByPersona, personaId);
}

void TkdNotificationCenter::onPhoneHistoryAlertRemoved(uint64_t personaId)
{
    removeAlert(m_phoneHistoryAlerts, m_phoneHistoryByPersona, personaId);
}

void TkdNotificationCenter::onHostLobbyCall(const QString& callId, const QString& callerName)
{
    m_hostLobbyCalls[callId] = callerName;
    TKD::Lifetime::Token alive = m_lifetime.token();
    m_ctx.scheduler().after(kLobbyNoticeDelayMs, [this, alive, callId] {
        // Must be checked before any member is used, since `this` may no longer exist when the
        // timer fires.
        if (alive.expired()) return;
        // Looks the call up again instead of capturing the name: a call that ended after 2000 ms
        // is gone from the map at 3000 ms and gets no notice, and a changed name is shown in its
        // latest form.
        auto it = m_hostLobbyCalls.find(callId);
        if (it == m_hostLobbyCalls.end()) return;
        m_ctx.main.showNotification(m_ctx.tkd.tmpStr1(it->second),
                                    m_ctx.tkd.tmpStr2("Waiting for you in the Meeting Lobby"),
                                    m_ctx.tkd.tmpStr3(QString()));
    });
    updateBadge();
}

void TkdNotificationCenter::onHostLobbyCallEnd(const QString& callId)
{
    m_hostLobbyCalls.erase(callId);
    updateBadge();
}

int64_t TkdNotificationCenter::alertedMeetingsFor(uint64_t personaId) const
{
    auto it = m_alertedMeetings.find(personaId);
    return it == m_alertedMeetings.end() ? 0 : it->second;
}

int64_t TkdNotificationCenter::phoneHistoryAlersFor(uint64_t personaId) const
{
    auto it = m_phoneHistoryByPersona.find(personaId);
    return it == m_phoneHistoryByPersona.end() ? 0 : it->second;
}

// Waiting lobby calls add 1 together, not 1 each: 2 unread chats, 1 meeting alert, no phone alerts
// and 3 lobby calls give 4.
int32_t TkdNotificationCenter::badgeCount() const
{
    return static_cast<int32_t>(m_unreadChats + m_meetingAlerts + m_phoneHistoryAlerts +
                                (m_hostLobbyCalls.empty() ? 0 : 1));
}

void TkdNotificationCenter::updateBadge()
{
    m_ctx.main.setBadgeCount(badgeCount());
}

void TkdNotificationCenter::scheduleNotify()
{
    // Later changes in the same turn rely on the call already queued, which reads the counts only
    // when it runs.
    if (m_notifyPending) return;
    m_notifyPending = true;
    TKD::Lifetime::Token alive = m_lifetime.token();
    m_ctx.scheduler().after(0, [this, alive] {
        if (alive.expired()) return;
        // Cleared before the listeners run, so a change made by a listener queues another round
        // instead of being lost.
        m_notifyPending = false;
        m_listeners.tell();
    });
}

std::shared_ptr<TkdNotificationListener> TkdNotificationCenter::createListener(std::function<void()> fn)
{
    return m_listeners.create(std::move(fn));
}

void TkdNotificationCenter::delListener(const std::shared_ptr<TkdNotificationListener>& listener)
{
    m_listeners.remove(listener);
}

} // namespace TKD
