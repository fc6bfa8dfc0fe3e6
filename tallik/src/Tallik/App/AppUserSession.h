#pragma once
// Tallik::App::AppUserSession: window 1's user session. install() makes it the session factory's
// product and wires what only the main window does: the main window redraws and the payout status
// is asked when the session starts; logout shows the progress dialog and bounds the device
// revocation (identity reset and restart follow either way); taking a meeting call selects the
// Phone page; the master host lobby's group locks, added calls and auto-accept group, and a hosted
// meeting's attendees, go to the conference window; a call that failed shows the call-failure
// popup. GUI thread of window 1.
#include "TKD/TkdUserSession.h"

#include <QString>

#include <memory>
#include <optional>

namespace TKD::Zaz {
class ZazMeeting;
}

namespace Tallik::App {

class AppUserSession : public TKD::TkdUserSession {
public:
    // How long logout waits for the device revocation.
    struct Settings {
        explicit Settings(TKD::UiContext&) {}
        int revokeWaitMs = 10'000;
    };

    static void install(TKD::UiContext& ctx);
    // The running session, or null when none runs.
    static AppUserSession* instance(TKD::UiContext& ctx);

    void logout(bool revokeSession = true) override;
    void activateCall(const TKD::TkdCallSessionPtr& call) override;
    // The main window activates a meeting's call as any other and shows its phone page.
    void takeMeetingCall(const TKD::TkdCallSessionPtr& call) override;
    void sendAttendeesToConfWindow(const TKD::Zaz::ZazMeeting& meeting);
    // A loaded meeting's conference bridge changed to a value other than 0.
    void onMeetingBridgeChanged(const TKD::Zaz::ZazMeeting& meeting);
    // The main window's host lobby: a group was locked or unlocked, a call joined a group, the
    // auto-accept group changed.
    void onHostLobbyGroupLockChanged(uint64_t groupId, const QString& groupName, bool locked);
    void onHostLobbyCallAdded(int64_t callSessionId, uint64_t groupId, const QString& groupName);
    void onAutoAcceptGroupChanged(std::optional<uint64_t> groupId);

protected:
    void onSessionStarted() override;

private:
    struct Key {};
    struct CallFailures : TKD::TkdUserSessionListenerMixIn {
        explicit CallFailures(TKD::UiContext& ctx) : ctx(ctx) {}
        void onCallEnded(const TKD::TkdCallSessionPtr& call, int32_t reason) override;
        TKD::UiContext& ctx;
    };
    std::unique_ptr<CallFailures> m_callFailures;

public:
    AppUserSession(Key, TKD::UiContext& ctx, tkd_us* impl, uint64_t subscriptionId);
    ~AppUserSession() override;
};

} // namespace Tallik::App
