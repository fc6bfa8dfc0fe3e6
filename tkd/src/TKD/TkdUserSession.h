#pragma once
// TKD::TkdUserSession: the signed-in session of the main window: starts the native user session
// from the stored identity, makes the client model, owns the call-session, subscription and
// device-session lists, keeps the selected persona and own number (stored in the configuration),
// follows the idle state (1 s tick, idle after 10), takes the session-level native events and
// tracks the active and the held call. At most one per UI context; the app shell may supply a
// subclass through the factory. Thread: its UI thread.
#include "TKD/Lifetime.h"
#include "TKD/Scheduler.h"
#include "TKD/TkdCSList.h"
#include "TKD/TkdOrderedSet.h"
#include "TKD/Zaz/ZazPersonaNumbers.h"
#include "tkd_api.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace TKD {

class TkdDeviceSessionList;
class TkdSubscriptionList;
class UiContext;

namespace Zaz {
class ZazChat;
class ZazPersona;
} // namespace Zaz

using PersonaPtr = std::shared_ptr<Zaz::ZazPersona>;
using OwnNumber = std::optional<Zaz::ZazPhoneNumberInfo>;

class TkdUserSessionListenerMixIn {
public:
    virtual ~TkdUserSessionListenerMixIn() = default;
    virtual void onAppIDLEStateChanged() {}
    virtual void onPersonaChanged(const PersonaPtr& /*previous*/, const PersonaPtr& /*current*/) {}
    virtual void onOtherPersonaOrNumberSelected() {}
    virtual void onBlocked() {}
    virtual void onRecentChanged() {}
    virtual void onActiveCallChanged() {}
    virtual void onHoldCallChanged() {}
    virtual void onCallChanged(const TkdCallSessionPtr& /*call*/) {}
    virtual void onCallEnded(const TkdCallSessionPtr& /*call*/, int32_t /*reason*/) {}
};

// Told with the previous active call when the active call changes.
class TkdUserSessionListener {
public:
    explicit TkdUserSessionListener(std::function<void(const TkdCallSessionPtr&)> fn) : m_fn(std::move(fn)) {}
    void tell(const TkdCallSessionPtr& previous) const
    {
        if (m_fn) m_fn(previous);
    }

private:
    std::function<void(const TkdCallSessionPtr&)> m_fn;
};

class TkdUserSession {
public:
    static constexpr int kIdleTickMs = 1000;
    static constexpr int kIdleAfterTicks = 10;

    using Factory = std::function<std::shared_ptr<TkdUserSession>(UiContext&, tkd_us* impl, uint64_t subscriptionId)>;
    // The session's call-session list over the window task queue; none gives no call tracking.
    using CSListFactory = std::function<std::shared_ptr<TkdCSList>(UiContext&, tkd_queue* queue)>;

    TkdUserSession(UiContext& ctx, tkd_us* impl, uint64_t subscriptionId);
    virtual ~TkdUserSession();
    TkdUserSession(const TkdUserSession&) = delete;
    TkdUserSession& operator=(const TkdUserSession&) = delete;

    // The context's session, or null before start.
    static TkdUserSession* current(UiContext& ctx);
    static void setFactory(UiContext& ctx, Factory factory);
    static void setCSListFactory(UiContext& ctx, CSListFactory factory);
    static void startDefaultSession(UiContext& ctx);
    static void start(UiContext& ctx, const QString& subscriptionId, const QString& wsToken, const QString& talkURL);
    static void selectChat(UiContext& ctx, const std::shared_ptr<Zaz::ZazChat>& chat);

    tkd_us* impl() const { return m_impl; }
    uint64_t subscriptionId() const { return m_subscriptionId; }
    const std::shared_ptr<TkdCSList>& csList() const { return m_csList; }
    const std::shared_ptr<TkdSubscriptionList>& subscriptions() const { return m_subscriptions; }
    const std::shared_ptr<TkdDeviceSessionList>& deviceSessions() const { return m_deviceSessions; }
    bool hasCalls() const { return m_csList && !m_csList->isEmpty(); }

    // Disconnects, revokes this device's session when asked, clears the identity and restarts.
    virtual void logout(bool revokeSession = true);
    void selectPersonaWithNumber(uint64_t uid, const OwnNumber& number);
    void onMainPersonaInited();
    const PersonaPtr& persona() const { return m_persona; }
    const OwnNumber& selectedNumber() const { return m_selectedNumber; }

    void onUserActivity() { m_idleCounter = 0; }
    void forseToIdle();
    bool isIdle() const { return m_idle; }

    void setOnlineStatus(int32_t status);
    int32_t manualOnlineStatus();

    bool isBlocked() const { return !m_blockReason.isEmpty(); }
    const QString& blockReason() const { return m_blockReason; }
    // The account's restriction status as the main window last received it.
    void setAccountStatus(const QString& status) { m_accountStatus = status; }
    const QString& accountStatus() const { return m_accountStatus; }
    bool isSMSLimited() const { return m_accountStatus == "limit" || m_accountStatus == "business_unregistered"; }
    void setErrorHook(std::function<void(const QString&)> hook) { m_errorHook = std::move(hook); }

    void addListener(TkdUserSessionListenerMixIn* l) { m_participants.add(l); }
    void delListener(TkdUserSessionListenerMixIn* l) { m_participants.remove(l); }
    std::shared_ptr<TkdUserSessionListener> createListener(std::function<void(const TkdCallSessionPtr&)> fn);
    void removeListener(const std::shared_ptr<TkdUserSessionListener>& l) { m_listeners.remove(l); }

    // Call tracking.
    const TkdCallSessionPtr& activeCall() const { return m_activeCall; }
    const TkdCallSessionPtr& holdCall() const { return m_holdCall; }
    void setActiveCall(const TkdCallSessionPtr& call, bool showMainWindow = true);
    // Makes call the active call (showing the main window) and asks for its viewer when it has one.
    virtual void activateCall(const TkdCallSessionPtr& call);
    // The accepted call of a meeting the user starts: made the active call, with its viewer asked
    // for when it is a host-lobby call (state flag 0x04).
    virtual void takeMeetingCall(const TkdCallSessionPtr& call);
    void onCallSessionReady(const TkdCallSessionPtr& call);
    void holdAndAccept(const QString& callId);
    void connectToChatCall(const QString& chatId);
    struct OutCall {
        QString avatar;
        bool isMeet = false;
        QString localNumber;
        QString name;
        bool withVideo = false;
    };
    void startOutCall2(uint64_t calleeUID, const QString& numberValue, const QString& numberDisplay,
                       const OutCall& more);
    void startOutCall(const TkdStartCallInfo& info);
    std::optional<TkdStartCallInfo> addMyNumberInfo(const TkdStartCallInfo& info);
    bool isPersonaNumberValid(const QString& number) const;
    void showErrorWithoutNumber();
    bool isOutgoingCallMergeAvailable() const;

    static void __onBlocked(UiContext& ctx, const char* bytes, uint32_t length);
    static void __onRecentChanged(UiContext& ctx);
    static void __onCallForChatClosed(UiContext& ctx, uint64_t first, uint64_t second);
    static void __selectChat(UiContext& ctx, tkd_zaz_chat* chat);

protected:
    // Runs once the session is started and the client made: the app's subclass tells the main
    // window and asks for the subscription's payment status.
    virtual void onSessionStarted() {}
    UiContext& m_ctx;

private:
    struct Statics;
    void startStep(const QString& subscriptionId, const QString& wsToken, const QString& talkURL);
    void idleTick();
    void tellIdle();
    void refreshPersonaNumbers();
    void logoutDone(bool revokeSession);
    void resetIdentity();
    template <class Fn>
    void tell(Fn fn) const
    {
        m_participants.forEach(fn);
    }

    // Call tracking steps.
    TkdCallSessionPtr findHoldCall() const;
    bool setHoldCall(const TkdCallSessionPtr& call);
    void onNewCall(const TkdCallSessionPtr& call);
    void onCallChanged(const TkdCallSessionPtr& call);
    void onCallRemoved(const TkdCallSessionPtr& call);

    tkd_us* m_impl;
    uint64_t m_subscriptionId;
    std::shared_ptr<TkdSubscriptionList> m_subscriptions;
    std::shared_ptr<TkdDeviceSessionList> m_deviceSessions;
    std::shared_ptr<TkdCSList> m_csList;
    std::shared_ptr<TkdCSCListener> m_callListener;
    std::shared_ptr<void> m_usersWatch;
    Scheduler::Id m_idleTimer = 0;
    int m_idleCounter = 0;
    bool m_idle = false;
    QString m_blockReason;
    QString m_accountStatus;
    PersonaPtr m_persona;
    OwnNumber m_selectedNumber;
    std::function<void(const QString&)> m_errorHook;
    TkdOrderedSet<std::shared_ptr<TkdUserSessionListener>> m_listeners;
    TkdOrderedSet<TkdUserSessionListenerMixIn*> m_participants;
    TkdCallSessionPtr m_activeCall;
    TkdCallSessionPtr m_holdCall;
    TKD::Lifetime m_lifetime;
};

} // namespace TKD
