#include "Tallik/App/IncomingCallWindow.h"

#include "TKD/MissingExport.h"

#include "TKD/TkdCallSessionImpl.h"
#include "TKD/UiContext.h"
#include "Tallik/App/AppWindow.h"
#include "Tallik/Calls/IncomingCall.h"
#include "Tallik/Mw/MainWindowIPC.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QVBoxLayout>

#include <cmath>

namespace Tallik::App {

namespace {

using TKD::TkdCallSessionPtr;
using State = IncomingCallWindow::State;

// The call list hands out one object per session; the session id tells them apart all the same.
bool same(const TkdCallSessionPtr& a, const TkdCallSessionPtr& b)
{
    return a && b && a->sessionId() == b->sessionId();
}

uint32_t objectIdOf(const TkdCallSessionPtr& call)
{
    const auto* impl = dynamic_cast<const TKD::TkdCallSessionImpl*>(call.get());
    return impl ? impl->objectId() : 0;
}

// This window's active call: the device's active call (session flag 0x400), not every connected one.
bool isActiveHere(const TkdCallSessionPtr& call)
{
    const auto* impl = dynamic_cast<const TKD::TkdCallSessionImpl*>(call.get());
    return impl && (impl->sessionFlags() & TKD::TkdCallSessionImpl::kActiveOnDevice);
}

bool isChatCall(const TkdCallSessionPtr& call)
{
    const auto* impl = dynamic_cast<const TKD::TkdCallSessionImpl*>(call.get());
    return impl && impl->peerInfo().isChatCall;
}

int64_t idOf(const TkdCallSessionPtr& call)
{
    return call ? call->sessionId().toLongLong() : 0;
}

bool fromMouse(const QMouseEvent* e)
{
    const QPointingDevice* d = e->pointingDevice();
    return (!d || d->type() == QInputDevice::DeviceType::Mouse) && e->source() == Qt::MouseEventNotSynthesized;
}

} // namespace

State& IncomingCallWindow::state(TKD::UiContext& ctx)
{
    return ctx.single<State>();
}

void IncomingCallWindow::initWindow(TKD::UiContext& ctx)
{
    State& s = state(ctx);
    try {
        s.list = TKD::TkdCSListImpl::create(ctx, ctx.channel.queue(), false);
    } catch (const TKD::MissingExport& e) {
        // An executable without the call bridges rings no calls: the window stays hidden.
        ctx.log.info(
            QStringLiteral("No call list in this window: %1 is not exported").arg(QString::fromStdString(e.name())));
    }
    if (s.list)
        s.listener = s.list->createListener([&ctx](const TkdCallSessionPtr& c) { onCallChanged(ctx, c); },
                                            [&ctx](uint32_t objectId) { onCallFinished(ctx, objectId); },
                                            [&ctx](const TkdCallSessionPtr& c) { onNewCall(ctx, c); });
    Calls::IncomingCall::hooks(ctx).holdAndAccept = [&ctx](const TkdCallSessionPtr& ringing,
                                                           const TkdCallSessionPtr& active) {
        holdAndAccept(ctx, ringing, active);
    };
    ctx.channel.setRequestHandler([&ctx](int32_t code, const QString& text) -> std::optional<QString> {
        // Only show and hide concern this window; the channel answers the rest empty.
        if (code == Mw::MainWindowIPC::kShowHide) AppWindow::onZeroIPCCall(ctx, text);
        return std::nullopt;
    });
}

QWidget* IncomingCallWindow::create(TKD::UiContext& ctx, QWidget* parent)
{
    return new AppWindow(ctx, new IncomingCallWindow(ctx), QColor::fromRgba(kBackground), parent);
}

void IncomingCallWindow::holdAndAccept(TKD::UiContext& ctx, const TkdCallSessionPtr& ringing,
                                       const TkdCallSessionPtr& active)
{
    Mw::MainWindowIPC::holdAndAccept(ctx, idOf(ringing), idOf(active));
}

IncomingCallWindow::IncomingCallWindow(TKD::UiContext& ctx, QWidget* parent) : QWidget(parent), m_ctx(ctx)
{
    setObjectName("incomingCallWindow");
    setFixedSize(kSize, kSize);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    state(ctx).window = this;
    build();
    // A control under the pointer takes its press itself; the drag has to see it first.
    qApp->installEventFilter(this);
}

void IncomingCallWindow::build()
{
    State& s = state(m_ctx);
    // The shown screen takes the calls of now and draws again what changed: its buttons, and a
    // press or hover on one, stay.
    if (auto* shown = dynamic_cast<Calls::IncomingCall*>(m_content); shown && s.ringing) {
        shown->setCalls(s.ringing, s.active);
        return;
    }
    // A refresh may come while the old screen handles an event: it leaves the tree now and goes later.
    if (m_content) {
        m_content->hide();
        m_content->setParent(nullptr);
        m_content->deleteLater();
    }
    if (s.ringing) {
        // A chat call's avatars come from the session, once the main window sent them.
        m_content = new Calls::IncomingCall(m_ctx, s.ringing, s.active, std::nullopt);
    } else {
        m_content = new QWidget;
        m_content->setObjectName("incomingCallEmpty");
    }
    layout()->addWidget(m_content);
    m_content->show();
}

void IncomingCallWindow::refresh(TKD::UiContext& ctx)
{
    if (IncomingCallWindow* w = state(ctx).window) {
        ctx.log.debug("Refresh call window state");
        w->build();
    } else {
        ctx.log.debug("Call window is not ready for refresh");
    }
}

void IncomingCallWindow::onNewCall(TKD::UiContext& ctx, const TkdCallSessionPtr& call)
{
    if (call->isRinging())
        onRingingCallChanged(ctx, call);
    else if (isActiveHere(call))
        onActiveCallChanged(ctx, call);
}

void IncomingCallWindow::onCallChanged(TKD::UiContext& ctx, const TkdCallSessionPtr& call)
{
    State& s = state(ctx);
    if (call->isRinging())
        onRingingCallChanged(ctx, call);
    else if (same(call, s.ringing))
        onCurrentCallStopRing(ctx);
    if (isActiveHere(call))
        onActiveCallChanged(ctx, call);
    else if (same(call, s.active))
        onActiveCallDeactivated(ctx);
}

void IncomingCallWindow::onCallFinished(TKD::UiContext& ctx, uint32_t objectId)
{
    State& s = state(ctx);
    const bool wasActive = s.active && objectIdOf(s.active) == objectId;
    if (s.ringing && objectIdOf(s.ringing) == objectId) onCurrentCallStopRing(ctx);
    if (wasActive) onActiveCallDeactivated(ctx);
}

void IncomingCallWindow::onRingingCallChanged(TKD::UiContext& ctx, const TkdCallSessionPtr& call)
{
    State& s = state(ctx);
    if (!s.ringing) s.ringing = call;
    // Another call rings while one is shown: it waits its turn.
    if (!same(call, s.ringing)) return;
    if (isChatCall(call)) askChatAvatars(ctx, call);
    refresh(ctx);
    if (!s.shown) {
        s.shown = true;
        ctx.log.debug(QString("Show call window, have personas: ") + (ctx.us.isHavePersonas() ? "true" : "false"));
        ctx.main.wnd_show(static_cast<uint32_t>(ctx.windowId()), 1);
        AppWindow::onWindowShown(ctx);
    }
}

void IncomingCallWindow::askChatAvatars(TKD::UiContext& ctx, const TkdCallSessionPtr& call)
{
    auto* impl = dynamic_cast<TKD::TkdCallSessionImpl*>(call.get());
    if (!impl || impl->isAvatarRequested()) return;
    impl->setAvatarRequested(true);
    const QString chatId = impl->chatId();
    const std::weak_ptr<TKD::TkdCallSession> asked = call;
    Mw::MainWindowIPC::getChatAvatarInfo(ctx, chatId, [&ctx, asked](const QString& text) {
        State& s = state(ctx);
        const TkdCallSessionPtr call = asked.lock();
        if (!call || !same(call, s.ringing)) {
            ctx.log.warning("Ignore chat avatart info, ringing call changed");
            return;
        }
        if (auto* ringing = dynamic_cast<TKD::TkdCallSessionImpl*>(call.get()))
            ringing->setChatAvatars(TKD::TkdAvatarInfo::fromJsonArray(ctx, text));
        refresh(ctx);
    });
}

TkdCallSessionPtr IncomingCallWindow::findCall(TKD::UiContext& ctx, bool ringing)
{
    const std::shared_ptr<TKD::TkdCSListImpl>& list = state(ctx).list;
    if (!list) return nullptr;
    const uint32_t n = list->callsCount();
    for (uint32_t i = 0; i < n; ++i) {
        TkdCallSessionPtr call = list->call(i);
        if (call && (ringing ? call->isRinging() : isActiveHere(call))) return call;
    }
    return nullptr;
}

void IncomingCallWindow::onCurrentCallStopRing(TKD::UiContext& ctx)
{
    State& s = state(ctx);
    s.ringing = nullptr;
    if (TkdCallSessionPtr next = findCall(ctx, true)) {
        onRingingCallChanged(ctx, next);
        return;
    }
    AppWindow::onWindowHiden(ctx);
    if (s.shown) {
        s.shown = false;
        ctx.main.wnd_hide(static_cast<uint32_t>(ctx.windowId()));
    }
    refresh(ctx);
}

void IncomingCallWindow::onActiveCallChanged(TKD::UiContext& ctx, const TkdCallSessionPtr& call)
{
    State& s = state(ctx);
    if (!s.active) s.active = call;
    if (s.shown && same(call, s.active)) refresh(ctx);
}

void IncomingCallWindow::onActiveCallDeactivated(TKD::UiContext& ctx)
{
    State& s = state(ctx);
    s.active = nullptr;
    if (TkdCallSessionPtr next = findCall(ctx, false))
        onActiveCallChanged(ctx, next);
    else if (s.shown)
        refresh(ctx);
}

bool IncomingCallWindow::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease: break;
    default: return false;
    }
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || (widget != this && !isAncestorOf(widget))) return false;
    auto* e = static_cast<QMouseEvent*>(event);
    // An event a control left alone climbs to its parents as a copy: one step of the drag each.
    const bool copy = m_seen.receiver && widget != m_seen.receiver && widget->isAncestorOf(m_seen.receiver) &&
                      m_seen.type == int(e->type()) && m_seen.scenePosition == e->scenePosition() &&
                      m_seen.timestamp == e->timestamp();
    if (copy) return false;
    m_seen = {widget, int(e->type()), e->scenePosition(), e->timestamp()};
    drag(e);
    // The controls still get every event.
    return false;
}

void IncomingCallWindow::mousePressEvent(QMouseEvent* e)
{
    // The content's own presses stop here; the drag took them in the filter.
    e->accept();
}

void IncomingCallWindow::drag(QMouseEvent* e)
{
    State& s = state(m_ctx);
    switch (e->type()) {
    case QEvent::MouseButtonPress:
        if (fromMouse(e) && e->buttons() == Qt::LeftButton) {
            s.pressPosition = e->scenePosition();
            s.dragging = true;
        }
        break;
    case QEvent::MouseMove: {
        if (!s.dragging) break;
        // The window follows the pointer, so the pressed point stays under it.
        const QPointF d = e->scenePosition() - s.pressPosition;
        m_ctx.main.wnd_move(static_cast<uint32_t>(m_ctx.windowId()), static_cast<int32_t>(std::trunc(d.x())),
                            static_cast<int32_t>(std::trunc(d.y())));
        break;
    }
    default: s.dragging = false; break;
    }
}

} // namespace Tallik::App
