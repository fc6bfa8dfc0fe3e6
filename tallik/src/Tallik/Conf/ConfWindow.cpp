/*
 * Picks the call the conference window follows and keeps the native window and its Qt content in
 * step with it. List events enter through the listener made in initWindow and end in
 * fixupActiveCall, which updates the shared active call, shows or hides the native window and then
 * tells the ConfWindow, if one exists. That widget hands the call to ConfState and lets build
 * reuse or replace its screen. The shared state lives in the context, not in the widget, so the
 * handlers work without one.
 */
#include "Tallik/Conf/ConfWindow.h"

#include "TKD/MissingExport.h"
#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazClient2.h"
#include "Tallik/App/AppWindow.h"
#include "Tallik/Conf/ConfViewsInstall.h"
#include "Tallik/Conf/ConfWidget.h"
#include "Tallik/Conf/ConfWindowIPC.h"
#include "Tallik/Conf/ParticipantLobby.h"
#include "Tallik/Settings/VideoSettings.h"

#include <QVBoxLayout>

namespace Tallik::Conf {

namespace {

using TKD::TkdCallSessionImpl;

QString addr(const void* p)
{
    return QString("0x%1").arg(reinterpret_cast<quintptr>(p), 0, 16);
}

// A null call never wants the viewer. Both fixupActiveCall and onActiveCallChanged ask here, so
// the native window and the screen inside it follow the same flag.
bool wantsViewer(const ConfWindow::CallPtr& call)
{
    return call && (call->sessionFlags() & TkdCallSessionImpl::kInViewerWindow);
}

} // namespace

ConfWindow::Shared& ConfWindow::shared(TKD::UiContext& ctx)
{
    return ctx.single<Shared>();
}

void ConfWindow::initWindow(TKD::UiContext& ctx)
{
    Shared& s = shared(ctx);
    ConfViewsInstall::install(ctx);
    // The video settings of this window hand their camera to its active call.
    Settings::VideoSettings::setWindowCall(ctx, [&ctx] { return shared(ctx).activeCall; });
    std::shared_ptr<TKD::TkdCSListImpl> list;
    try {
        list = TKD::TkdCSListImpl::create(ctx, ctx.channel.queue(), false);
    } catch (const TKD::MissingExport& e) {
        // An executable without the call bridges has no conferences: the window stays hidden.
        ctx.log.info(
            QStringLiteral("No call list in this window: %1 is not exported").arg(QString::fromStdString(e.name())));
    }
    s.confState.setCSList(list);
    if (list)
        s.listener = list->createListener(
            [&ctx](const TKD::TkdCallSessionPtr& c) {
                // With no active call any event may bring the first one, even an event with a null
                // session. Otherwise just the followed call's own event matters, matched by
                // session id and not by pointer.
                const CallPtr& active = shared(ctx).activeCall;
                if (!active || (c && c->sessionId() == active->sessionId())) fixupActiveCall(ctx);
            },
            [&ctx](uint32_t objectId) {
                const CallPtr& active = shared(ctx).activeCall;
                if (active && active->objectId() == objectId) fixupActiveCall(ctx);
            },
            [&ctx](const TKD::TkdCallSessionPtr&) {
                if (!shared(ctx).activeCall) fixupActiveCall(ctx);
            });
    ctx.channel.setRequestHandler(
        [&ctx](int32_t code, const QString& text) -> std::optional<QString> { return onIPCCall(ctx, code, text); });
    ctx.channel.setCloseHandler([&ctx] { onWindowClose(ctx); });
}

QWidget* ConfWindow::create(TKD::UiContext& ctx, QWidget* parent)
{
    return new App::AppWindow(ctx, new ConfWindow(ctx), QColor::fromRgba(kBackground), parent);
}

// The lobby and attendee payloads are parsed in full before any state is touched, so a malformed
// one is logged and changes nothing. The requests have no result: a handled one and a bad payload
// both give an empty answer.
std::optional<QString> ConfWindow::onIPCCall(TKD::UiContext& ctx, int32_t code, const QString& text)
{
    ConfState& state = confState(ctx);
    try {
        switch (code) {
        case ConfWindowIPC::kShowHide:
            App::AppWindow::onZeroIPCCall(ctx, text);
            break;
        case ConfWindowIPC::kInitClient2:
            TKD::Zaz::ZazClient2::instance(ctx).init();
            break;
        case ConfWindowIPC::kHostLobbyCallApproved: {
            const HostLobbyCallApproveData d = ConfWindowIPC::parseHostLobbyCallApprovedData(text);
            if (state.csList())
                state.csList()->hostLobby().onCallApproved(d.callId, static_cast<uint64_t>(d.groupId), d.groupName);
            break;
        }
        case ConfWindowIPC::kHostLobbyAutoAcceptGroup: {
            // Empty text means no group and clears the setting, "42" sets group 42, and "abc" is
            // refused instead of being read as the 0 that toULongLong returns on failure.
            std::optional<uint64_t> group;
            if (!text.isEmpty()) {
                bool ok = false;
                group = text.toULongLong(&ok);
                if (!ok) throw Mw::IPCPayloadError("Bad auto-accept group id: " + text.toStdString());
            }
            if (state.csList()) state.csList()->hostLobby().setAutoAcceptGroupId(group);
            break;
        }
        case ConfWindowIPC::kMeetingAttendees: {
            MeetingAttendeesData d = ConfWindowIPC::parseMeetingAttendeesData(text);
            state.onMeetingAttendees(static_cast<uint64_t>(d.bridgeId), std::move(d.attendees));
            break;
        }
        default:
            ctx.log.panic(QStringLiteral("Unsuported IPC call %1").arg(code));
        }
    } catch (const Mw::IPCPayloadError& e) {
        ctx.log.warning(QStringLiteral("Bad IPC call %1 payload: %2").arg(code).arg(QString::fromUtf8(e.what())));
    }
    return std::nullopt;
}

void ConfWindow::onWindowClose(TKD::UiContext& ctx)
{
    // A copy, not a reference: requestViewer may lead to fixupActiveCall, which can reset the
    // shared pointer, and the call is still used afterwards.
    const CallPtr active = shared(ctx).activeCall;
    if (!active) {
        ctx.log.info("Window close requested, but active call is null");
        return;
    }
    active->requestViewer(false);
    ctx.main.wnd_show(1, 0);
    if (active->isInParitipantLobby()) active->hungup();
    App::AppWindow::onWindowHiden(ctx);
}

// Works the choice out anew from the whole list, so it can run on any event. With nothing changed
// it leaves the native window alone and just passes the notice on to the widget.
void ConfWindow::fixupActiveCall(TKD::UiContext& ctx)
{
    Shared& s = shared(ctx);
    CallPtr chosen;
    if (const auto& list = s.confState.csList()) {
        for (const CallPtr& c : list->phone().calls()) {
            if (!(c->sessionFlags() & TkdCallSessionImpl::kActiveOnDevice)) continue;
            // The followed call beats an earlier one in the list. With A and B both active on the
            // device and B followed, A is taken as the fallback, then B matches and ends the loop;
            // once B loses the flag, A is chosen.
            if (s.activeCall && c->sessionId() == s.activeCall->sessionId()) {
                chosen = c;
                break;
            }
            if (!chosen) chosen = c;
        }
    }
    // Compared by pointer, so a new object for the same session replaces the old one although the
    // session ids are equal.
    if (chosen != s.activeCall) {
        if (s.activeCall) {
            ctx.log.info("Remove " + addr(s.activeCall->handle()) + " " + s.activeCall->sessionId() + " as active call");
            s.activeCall.reset();
        }
        if (chosen) {
            ctx.log.info("Set " + addr(chosen->handle()) + " " + chosen->sessionId() + " as active call");
            s.activeCall = chosen;
        }
    }
    const bool want = wantsViewer(s.activeCall);
    // viewerShown starts empty, and an empty optional equals neither true nor false, so the first
    // pass issues an explicit show or hide; later passes act on a change alone.
    if (s.viewerShown != want) {
        s.viewerShown = want;
        const auto id = static_cast<uint32_t>(ctx.windowId());
        if (want) {
            ctx.log.info("Show conf viewer");
            ctx.main.wnd_show(id, 1);
        } else {
            ctx.log.info("Hide conf viewer");
            App::AppWindow::onWindowHiden(ctx);
            ctx.main.wnd_hide(id);
        }
    }
    // Sent even when the call is the same, because its lobby state or validity may have changed.
    if (s.window) s.window->onActiveCallChanged();
}

ConfWindow::ConfWindow(TKD::UiContext& ctx, QWidget* parent) : QWidget(parent), m_ctx(ctx)
{
    setObjectName("conferenceWindow");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    shared(ctx).window = this;
    build();
}

ConfWindow::~ConfWindow()
{
    // The pointer is cleared only while it still names this window, so a newer ConfWindow that has
    // registered itself stays registered.
    if (auto* s = m_ctx.findSingle<Shared>(); s && s->window == this) s->window = nullptr;
}

void ConfWindow::onActiveCallChanged()
{
    Shared& s = shared(m_ctx);
    ConfState& state = s.confState;
    // A call that does not ask for the viewer counts as no call for the screen, though it stays
    // the active one.
    const CallPtr candidate = wantsViewer(s.activeCall) ? s.activeCall : nullptr;
    const CallPtr& current = state.call();
    // A call that ended is no longer valid, but its video view (and the textures it holds) goes too.
    const bool differs = candidate ? candidate->sessionId() != current->sessionId() || !current->isValid()
                                   : current->isValid() || state.videoView().handle() || state.isVideoPolling();
    if (differs) {
        m_ctx.log.debug("Set new call " + (candidate ? addr(candidate->handle()) : QString("null")) +
                        " for conf state");
        state.setCall(candidate);
        build();
        return;
    }
    // The same session moved into or out of the lobby: the state keeps its call and just the
    // screen changes.
    if (state.call()->isInParitipantLobby() != m_lobbyShown) build();
}

// Keeps the screen when its kind still fits and replaces it otherwise; while the session is not
// ready neither kind fits and an empty box stands in. m_lobbyShown is set on every path, since
// onActiveCallChanged compares against it.
void ConfWindow::build()
{
    const CallPtr call = confState(m_ctx).call();
    if (call->isSessionReady()) {
        // A lobby stays a lobby for another call: it keeps its background picker and camera preview.
        const bool inLobby = call->isInParitipantLobby();
        if (auto* lobby = dynamic_cast<ParticipantLobby*>(m_content); lobby && inLobby) {
            m_lobbyShown = true;
            lobby->setCall(call);
            return;
        }
        // The conference screen is the state's: it stays for another call, with its side panel,
        // control panel and hold bar (and their hover, focus and open menus).
        if (auto* screen = dynamic_cast<ConfWidget*>(m_content); screen && !inLobby) {
            m_lobbyShown = false;
            screen->followCall();
            return;
        }
    }
    if (m_content) {
        // The old screen may be handling the event that led here: it stops listening now and goes later.
        if (auto* screen = dynamic_cast<ConfWidget*>(m_content)) screen->retire();
        if (auto* lobby = dynamic_cast<ParticipantLobby*>(m_content)) lobby->retire();
        m_content->hide();
        // Detached so that the layout drops it and the new screen gets the whole space; with no
        // parent left, deleteLater is what frees it.
        m_content->setParent(nullptr);
        m_content->deleteLater();
    }
    if (call->isSessionReady()) {
        m_lobbyShown = call->isInParitipantLobby();
        if (m_lobbyShown)
            m_content = new ParticipantLobby(m_ctx, call);
        else
            m_content = new ConfWidget(m_ctx, confState(m_ctx));
    } else {
        m_lobbyShown = false;
        m_content = new QWidget;
        m_content->setObjectName("conferenceEmpty");
    }
    layout()->addWidget(m_content);
    m_content->show();
}

} // namespace Tallik::Conf
