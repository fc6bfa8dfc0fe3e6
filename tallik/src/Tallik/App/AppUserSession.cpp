#include "Tallik/App/AppUserSession.h"

#include "TKD/TkdCSListImpl.h"
#include "TKD/TkdHostLobby.h"
#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazMeeting.h"
#include "TKD/Zaz/ZazMeetingsHooks.h"
#include "TKD/Zaz/ZazModelHooks.h"
#include "Tallik/App/MWState.h"
#include "Tallik/App/MainWindow.h"
#include "Tallik/Calls/CallErrorPopup.h"
#include "Tallik/Conf/ConfWindowIPC.h"
#include "Tallik/Mw/ConfWindowIPC.h"
#include "Tallik/Mw/MainWindowIPCHooks.h"
#include "Tallik/Utils/StripeStatusManager.h"
#include "Tallik/Widgets/Dialogs/TallikProgressDialog.h"

namespace Tallik::App {

namespace {

struct Installed {
    explicit Installed(TKD::UiContext&) {}
    bool done = false;
};

// The revocation's done runs once: when the service answers or when the wait is over, whichever
// comes first; a late answer finds it spent.
void boundRevocation(TKD::UiContext& ctx)
{
    auto& hooks = TKD::Zaz::ZazModelHooks::of(ctx);
    auto revoke = std::move(hooks.revokeDevice);
    if (!revoke) return;
    hooks.revokeDevice = [&ctx, revoke = std::move(revoke)](TKD::TkdDeviceSessionList& list, const QString& deviceId,
                                                            std::function<void()> done) {
        auto pending = std::make_shared<std::function<void()>>(std::move(done));
        auto timer = std::make_shared<TKD::Scheduler::Id>(0);
        auto finish = [&ctx, pending, timer] {
            if (!*pending) return;
            ctx.scheduler().cancel(*timer);
            std::function<void()> fn = std::move(*pending);
            *pending = nullptr;
            fn();
        };
        *timer = ctx.scheduler().after(ctx.single<AppUserSession::Settings>().revokeWaitMs, [&ctx, finish] {
            ctx.log.info("Device session revocation unanswered, logging out anyway");
            finish();
        });
        revoke(list, deviceId, finish);
    };
}

// The lobby reports a group's lock as the codes kLocked and kUnlocked in place of a call id.
void wireHostLobby(TKD::UiContext& ctx, TKD::TkdHostLobby& lobby)
{
    TKD::UiContext* c = &ctx;
    lobby.sendCallApproved = [c](int64_t idOrCode, uint64_t groupId, const QString& groupName) {
        AppUserSession* session = AppUserSession::instance(*c);
        if (!session) return;
        if (idOrCode == TKD::TkdHostLobby::kLocked || idOrCode == TKD::TkdHostLobby::kUnlocked)
            session->onHostLobbyGroupLockChanged(groupId, groupName, idOrCode == TKD::TkdHostLobby::kLocked);
        else
            session->onHostLobbyCallAdded(idOrCode, groupId, groupName);
    };
    lobby.sendAutoAcceptGroupId = [c](std::optional<uint64_t> groupId) {
        if (AppUserSession* session = AppUserSession::instance(*c)) session->onAutoAcceptGroupChanged(groupId);
    };
}

std::optional<QString> nameOrNone(const QString& name)
{
    return name.isEmpty() ? std::nullopt : std::optional<QString>(name);
}

} // namespace

AppUserSession::AppUserSession(Key, TKD::UiContext& ctx, tkd_us* impl, uint64_t subscriptionId)
    : TkdUserSession(ctx, impl, subscriptionId)
{}

void AppUserSession::install(TKD::UiContext& ctx)
{
    Installed& installed = ctx.single<Installed>();
    if (installed.done) return;
    installed.done = true;
    setFactory(ctx, [](TKD::UiContext& c, tkd_us* impl, uint64_t subscriptionId) -> std::shared_ptr<TkdUserSession> {
        return std::make_shared<AppUserSession>(Key{}, c, impl, subscriptionId);
    });
    // The session's calls: the master call list of the main window, whose host lobby's changes
    // reach the running session.
    setCSListFactory(ctx, [](TKD::UiContext& c, tkd_queue* queue) -> std::shared_ptr<TKD::TkdCSList> {
        std::shared_ptr<TKD::TkdCSListImpl> list = TKD::TkdCSListImpl::create(c, queue, true);
        wireHostLobby(c, list->hostLobby());
        return list;
    });
    boundRevocation(ctx);
    auto& meetings = ctx.single<TKD::Zaz::ZazMeetingsHooks>();
    meetings.sendAttendeesToConfWindow = [&ctx](const TKD::Zaz::ZazMeeting& m) {
        if (AppUserSession* s = instance(ctx)) s->sendAttendeesToConfWindow(m);
    };
    meetings.onMeetingBridgeChanged = [&ctx](const TKD::Zaz::ZazMeeting& m) {
        if (AppUserSession* s = instance(ctx)) s->onMeetingBridgeChanged(m);
    };
    Mw::MainWindowIPCHooks::of(ctx).logout = [&ctx](bool revokeSession) {
        if (AppUserSession* s = instance(ctx)) s->logout(revokeSession);
    };
}

AppUserSession* AppUserSession::instance(TKD::UiContext& ctx)
{
    TkdUserSession* session = current(ctx);
    if (!session) return nullptr;
    auto* app = dynamic_cast<AppUserSession*>(session);
    if (!app) ctx.log.error("The running user session is not the app's session");
    return app;
}

void AppUserSession::logout(bool revokeSession)
{
    // Stays up until the program restarts.
    Widgets::TallikProgressDialog::show(m_ctx);
    TkdUserSession::logout(revokeSession);
}

void AppUserSession::activateCall(const TKD::TkdCallSessionPtr& call)
{
    TkdUserSession::activateCall(call);
    MWState::setPage(m_ctx, MWPage::phone);
}

void AppUserSession::takeMeetingCall(const TKD::TkdCallSessionPtr& call)
{
    activateCall(call);
}

void AppUserSession::sendAttendeesToConfWindow(const TKD::Zaz::ZazMeeting& meeting)
{
    std::vector<uint64_t> ids;
    const uint32_t count = meeting.attendeesCount();
    for (uint32_t i = 0; i < count; ++i) {
        const TKD::Zaz::ZazMeetingAttendee a = meeting.attendee(i);
        if (a.state == 1 || a.state == 3) ids.push_back(a.userId);
    }
    const uint64_t bridgeId = meeting.bridgeId();
    const uint64_t personaUid = meeting.personaId();
    m_ctx.log.debug(QStringLiteral("Send %1 attendees for persona %2 call bridge %3 to conf window")
                        .arg(ids.size())
                        .arg(personaUid)
                        .arg(bridgeId));
    if (auto& send = Mw::ConfWindowIPC::of(m_ctx).sendMeetingAttendees) send(personaUid, bridgeId, ids);
}

void AppUserSession::onMeetingBridgeChanged(const TKD::Zaz::ZazMeeting& meeting)
{
    if (meeting.isMeHost()) sendAttendeesToConfWindow(meeting);
}

void AppUserSession::onHostLobbyGroupLockChanged(uint64_t groupId, const QString& groupName, bool locked)
{
    Conf::ConfWindowIPC::onHostLobbyCallApproved(m_ctx,
                                                 locked ? TKD::TkdHostLobby::kLocked : TKD::TkdHostLobby::kUnlocked,
                                                 static_cast<int64_t>(groupId), nameOrNone(groupName));
}

void AppUserSession::onHostLobbyCallAdded(int64_t callSessionId, uint64_t groupId, const QString& groupName)
{
    Conf::ConfWindowIPC::onHostLobbyCallApproved(m_ctx, callSessionId, static_cast<int64_t>(groupId),
                                                 nameOrNone(groupName));
}

void AppUserSession::onAutoAcceptGroupChanged(std::optional<uint64_t> groupId)
{
    Conf::ConfWindowIPC::onHostLobbyAutoAcceptGroupIdChanged(
        m_ctx, groupId ? std::optional<int64_t>(static_cast<int64_t>(*groupId)) : std::nullopt);
}

AppUserSession::~AppUserSession()
{
    if (m_callFailures) delListener(m_callFailures.get());
}

void AppUserSession::CallFailures::onCallEnded(const TKD::TkdCallSessionPtr& call, int32_t reason)
{
    Calls::CallErrorPopup::onCallEnded(ctx, call, reason);
}

void AppUserSession::onSessionStarted()
{
    if (!m_callFailures) {
        m_callFailures = std::make_unique<CallFailures>(m_ctx);
        addListener(m_callFailures.get());
    }
    MainWindow::onUserSessionStarted(m_ctx);
    Utils::StripeStatusManager::of(m_ctx).statusForSubId(static_cast<int64_t>(subscriptionId()));
}

} // namespace Tallik::App
