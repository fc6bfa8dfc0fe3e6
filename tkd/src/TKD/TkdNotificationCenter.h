#pragma once
// TKD::TkdNotificationCenter: the counts behind the unread indicators (chats with unread messages,
// meeting and phone-history alerts in total and per persona, calls waiting in the host lobby).
// Sets the taskbar badge from them, shows a desktop notice for a lobby call that keeps waiting,
// and tells its listeners at most once per turn of the event loop. One per UI context.
// Thread: its UI thread.
#include "TKD/Lifetime.h"
#include "TKD/TkdListener.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

namespace TKD {

class UiContext;

using TkdNotificationListener = TkdListener;

class TkdNotificationCenter {
public:
    // How long a host-lobby call waits before the desktop notice.
    static constexpr int kLobbyNoticeDelayMs = 3000;

    explicit TkdNotificationCenter(UiContext& ctx) : m_ctx(ctx) {}
    static TkdNotificationCenter& of(UiContext& ctx);

    void onNewUnreadChat();
    void onRemovedUnreadChat();
    void onNewMeetingAlert(uint64_t personaId);
    void onMeetingAlertRemoved(uint64_t personaId);
    void onNewPhoneHistoryAlert(uint64_t personaId);
    void onPhoneHistoryAlertRemoved(uint64_t personaId);
    void onHostLobbyCall(const QString& callId, const QString& callerName);
    void onHostLobbyCallEnd(const QString& callId);

    int64_t unreadChats() const { return m_unreadChats; }
    int64_t meetingAlerts() const { return m_meetingAlerts; }
    int64_t phoneHistoryAlerts() const { return m_phoneHistoryAlerts; }
    int64_t alertedMeetingsFor(uint64_t personaId) const;
    int64_t phoneHistoryAlersFor(uint64_t personaId) const;
    // unread chats + meeting alerts + phone-history alerts + 1 while a lobby call waits.
    int32_t badgeCount() const;

    std::shared_ptr<TkdNotificationListener> createListener(std::function<void()> fn);
    void delListener(const std::shared_ptr<TkdNotificationListener>& listener);

private:
    // An alert of a persona: the total (which has no lower bound) and the persona's count (which
    // stops at 0) move together.
    void addAlert(int64_t& total, std::map<uint64_t, int64_t>& counts, uint64_t personaId);
    void removeAlert(int64_t& total, std::map<uint64_t, int64_t>& counts, uint64_t personaId);
    void updateBadge();
    void scheduleNotify();

    UiContext& m_ctx;
    int64_t m_unreadChats = 0;
    int64_t m_meetingAlerts = 0;
    int64_t m_phoneHistoryAlerts = 0;
    std::map<uint64_t, int64_t> m_alertedMeetings;
    std::map<uint64_t, int64_t> m_phoneHistoryByPersona;
    std::map<QString, QString> m_hostLobbyCalls;
    TkdListeners m_listeners;
    bool m_notifyPending = false;
    TKD::Lifetime m_lifetime;
};

} // namespace TKD
