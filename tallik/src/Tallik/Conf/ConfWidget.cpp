/*
 * Builds the conference screen and keeps it in step with ConfState and the phone call list. State
 * changes lead to _slots, which picks the video area, or to rebuild, which also places the side
 * panel and then runs _slots and rebuildHoldBar. Call list events recompute m_holdCall and refresh
 * only the hold bar. Widgets are moved or updated in place where possible, so that a press or drag
 * under way survives. retire cuts the listeners and must come before the screen goes; the
 * destructor calls it too.
 */
#include "Tallik/Conf/ConfWidget.h"

#include "TKD/TkdAvatarInfo.h"
#include "TKD/UiContext.h"
#include "Tallik/Calls/HoldCallBar.h"
#include "Tallik/Conf/ConfControlPanel.h"
#include "Tallik/Conf/ConfViews.h"
#include "Tallik/Conf/SideBar.h"
#include "Tallik/Conf/SidePanelWidget.h"
#include "Tallik/Conf/VideoGallery.h"
#include "Tallik/Mw/MainWindowIPC.h"
#include "Tallik/Widgets/Layout/DropWidget.h"
#include "Tallik/Widgets/Layout/HorizontalSplitter.h"
#include "Tallik/Widgets/Layout/SplitterState.h"

#include <QPointer>
#include <QVBoxLayout>


namespace Tallik::Conf {

namespace {

using CallPtr = std::shared_ptr<TKD::TkdCallSessionImpl>;

// Shared by the conference screens of the window: the side panel's width.
struct ScreenShared {
    explicit ScreenShared(TKD::UiContext& ctx) : splitter(ctx, Widgets::SplitterState::Pages::confAttendee, 400, 300, 500)
    {
    }
    // One state per context, handed to each new splitter, so the panel's width does not depend on
    // any one splitter's life.
    Widgets::SplitterState splitter;
};

// Compares by session id, as the two pointer types differ; a null on either side is never a match,
// not even with another null.
bool same(const CallPtr& a, const TKD::TkdCallSessionPtr& b)
{
    return a && b && a->sessionId() == b->sessionId();
}

using Widgets::dropWidget;

} // namespace

ConfWidget::ConfWidget(TKD::UiContext& ctx, ConfState& state, QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_state(state), m_ms(TKD::TkdMediaSettings::create(ctx))
{
    setObjectName("confWidget");
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    m_state.addListener(this);
    m_callsListener = std::make_shared<TKD::TkdCSCListener>();
    m_callsListener->onNewCall = [this](const TKD::TkdCallSessionPtr& c) { _onCallAdded(c); };
    m_callsListener->onCallChanged = [this](const TKD::TkdCallSessionPtr& c) { _onCallChanged(c); };
    m_callsListener->onCallRemoved = [this](const TKD::TkdCallSessionPtr& c) { _onCallRemoved(c); };
    if (m_state.csList()) m_state.csList()->phone().addListener(m_callsListener);
    // The hold call is read and the control panel made before rebuild, which puts both on the
    // screen.
    m_holdCall = m_state.getHoldCall();
    m_panel = new ConfControlPanel(ctx, m_state, m_ms.get(), this);
    rebuild();
}

ConfWidget::~ConfWidget()
{
    retire();
    // The panel holds a raw pointer to the media settings, so it is deleted by hand before they
    // are destroyed; left to QWidget's destructor, it would go after this class's members.
    delete m_panel;
    m_panel = nullptr;
    if (m_ms) m_ms->destroy();
}

void ConfWidget::retire()
{
    if (m_retired) return;
    m_retired = true;
    m_state.delListener(this);
    if (m_state.csList()) m_state.csList()->phone().delListener(m_callsListener);
    if (m_panel) m_panel->dispose();
    // The views inside (gallery, side bar, side panel, hosted views) stop hearing the state too.
    for (QObject* o : findChildren<QObject*>())
        if (auto* l = dynamic_cast<ConfStateListenerMixin*>(o)) m_state.delListener(l);
}

void ConfWidget::_onCallAdded(const TKD::TkdCallSessionPtr& c)
{
    m_holdCall = m_state.getHoldCall();
    if (!same(m_holdCall, c)) return;
    askChatAvatars(m_holdCall);
    rebuildHoldBar();
}

void ConfWidget::_onCallChanged(const TKD::TkdCallSessionPtr& c)
{
    const CallPtr before = m_holdCall;
    m_holdCall = m_state.getHoldCall();
    // Both the old and the new hold call count: when c is taken off hold and no other is held,
    // m_holdCall is null and only before still matches, which is what removes the bar.
    if (same(m_holdCall, c) || same(before, c)) rebuildHoldBar();
}

void ConfWidget::_onCallRemoved(const TKD::TkdCallSessionPtr& c)
{
    // Tested before m_holdCall is recomputed, since afterwards it could already name another call.
    if (!same(m_holdCall, c)) return;
    m_holdCall = m_state.getHoldCall();
    rebuildHoldBar();
}

void ConfWidget::followCall()
{
    // The strip lives inside m_video and goes with it, so its pointer is cleared first. With no
    // video area left, _slots cannot take its early exits and builds a new one.
    m_sideBarWidget = nullptr;
    dropWidget(m_video);
    if (auto* panel = dynamic_cast<SidePanelWidget*>(m_sidePanel)) panel->followCall();
    m_holdCall = m_state.getHoldCall();
    _slots();
    rebuildHoldBar();
}

void ConfWidget::askChatAvatars(const CallPtr& call)
{
    if (!call->isChatCall() || call->isAvatarRequested()) return;
    // Marked before the request goes out, so a second call while the answer is pending asks
    // nothing.
    call->setAvatarRequested(true);
    TKD::UiContext* c = &m_ctx;
    // The answer may come after the call or this screen is gone: the weak pointer keeps neither
    // alive, and the avatars are still stored on a living call when the screen has been deleted.
    const std::weak_ptr<TKD::TkdCallSessionImpl> asked = call;
    QPointer<ConfWidget> self = this;
    Mw::MainWindowIPC::getChatAvatarInfo(m_ctx, call->chatId(), [c, asked, self](const QString& text) {
        const CallPtr call = asked.lock();
        if (!call) return;
        call->setChatAvatars(TKD::TkdAvatarInfo::fromJsonArray(*c, text));
        // The hold bar's avatar shows them.
        if (self && !self->m_retired && self->m_holdCall == call) self->rebuildHoldBar();
    });
}

void ConfWidget::rebuild()
{
    auto* l = static_cast<QVBoxLayout*>(layout());
    // The video area is made once: opening or closing the side panel moves it, its tiles keep
    // their hover, presses and timers.
    if (!m_videoHost) {
        m_videoHost = new QWidget(this);
        m_videoHost->setObjectName("confVideoHost");
        auto* vl = new QVBoxLayout(m_videoHost);
        vl->setContentsMargins(0, 0, 0, 0);
    }
    const bool open = m_state.isAttendeeShown();
    // m_sidePanel is non-null exactly while the panel is open, so the content is rebuilt only on
    // the first run or when that differs from the state.
    if (!m_content || open != (m_sidePanel != nullptr)) {
        QWidget* old = m_content;
        if (old) l->removeWidget(old);
        if (old != m_videoHost) {
            // Out of the old splitter, which goes with its side panel once a press on it is over.
            m_videoHost->setParent(this);
            dropWidget(old);
        }
        if (open) {
            m_sidePanel = new SidePanelWidget(m_ctx, m_state);
            m_content =
                new Widgets::HorizontalSplitter(m_videoHost, m_sidePanel, m_ctx.single<ScreenShared>().splitter, true);
        } else {
            m_sidePanel = nullptr;
            m_content = m_videoHost;
        }
        l->insertWidget(0, m_content, 1);
        // Changing a widget's parent hides it, so the moved video host has to be shown again.
        m_videoHost->show();
        m_content->show();
    }
    // Added once, after the content at index 0, which keeps the panel under it.
    if (l->indexOf(m_panel) < 0) l->addWidget(m_panel);
    _slots();
    rebuildHoldBar();
}

void ConfWidget::_slots()
{
    const bool share = m_state.isNeedShowScreenSharing();
    // Told before the early returns, so the call hears of it even when the layout stays. A shared
    // screen wins: with the speaker view chosen as well, the call is told false.
    m_state.tellAS(share ? false : m_state.isASShown());
    const Area area = share ? Area::screenShare : m_state.isASShown() ? Area::activeSpeaker : Area::gallery;
    const bool sideBar = area != Area::gallery && m_state.isNeedShowSidebar();
    if (area == m_area && sideBar == m_sideBar && m_video) return;
    // Only the side bar comes or goes: the shared screen or the speaker's view under it stays, with
    // its zoom, its panning and a drag under way.
    if (area == m_area && m_video && area != Area::gallery) {
        m_sideBar = sideBar;
        if (sideBar) {
            m_sideBarWidget = new SideBar(m_ctx, m_state, m_ms.get());
            // Stretch 25 against the main view's 100 gives the strip about a fifth of the height,
            // 100 of 500 pixels, where size limits allow.
            static_cast<QVBoxLayout*>(m_video->layout())->insertWidget(0, m_sideBarWidget, 25);
            m_sideBarWidget->show();
        } else {
            dropWidget(m_sideBarWidget);
        }
        return;
    }
    // The shared screen and the speaker's view take each other's place under the same strip: the
    // side bar moves over, its tiles with their hover, presses and timers.
    QWidget* keptBar = area != Area::gallery && sideBar && m_video ? m_sideBarWidget : nullptr;
    // The kept bar leaves the old column and is parented to the host below, or it would be deleted
    // with that column.
    if (keptBar) m_video->layout()->removeWidget(keptBar);
    m_area = area;
    m_sideBar = sideBar;
    m_sideBarWidget = nullptr;
    if (m_video) {
        m_video->hide();
        if (keptBar) keptBar->setParent(m_videoHost);
        m_video->setParent(nullptr);
        // Deletion waits for the event loop, as an event of the old view may have led here.
        m_video->deleteLater();
    }
    m_video = buildArea(area, sideBar, keptBar);
    m_videoHost->layout()->addWidget(m_video);
    m_video->show();
}

QWidget* ConfWidget::buildArea(Area area, bool sideBar, QWidget* keptBar)
{
    if (area == Area::gallery) return new VideoGallery(m_ctx, m_state, m_ms.get());
    ConfViews& views = ConfViews::of(m_ctx);
    auto* column = new QWidget;
    column->setObjectName(area == Area::screenShare ? "confShareArea" : "confASArea");
    auto* cl = new QVBoxLayout(column);
    cl->setContentsMargins(0, 0, 0, 0);
    cl->setSpacing(0);
    if (sideBar) {
        // Coming from the gallery there is no bar to keep, so a new one is made.
        m_sideBarWidget = keptBar ? keptBar : new SideBar(m_ctx, m_state, m_ms.get());
        cl->addWidget(m_sideBarWidget, 25);
    }
    QWidget* main = nullptr;
    if (area == Area::screenShare)
        main = views.screenShare ? views.screenShare(m_state) : ConfViews::placeholder("confScreenShare");
    else
        main = views.activeSpeaker ? views.activeSpeaker(m_state) : ConfViews::placeholder("confActiveSpeaker");
    cl->addWidget(main, 100);
    return column;
}

void ConfWidget::rebuildHoldBar()
{
    auto* l = static_cast<QVBoxLayout*>(layout());
    // An empty avatar list is passed as nullopt, not as a list with nothing in it.
    const std::optional<QList<TKD::TkdAvatarInfo>> chat =
        m_holdCall && !m_holdCall->chatAvatars().isEmpty() ? std::optional(m_holdCall->chatAvatars()) : std::nullopt;
    // The bar of the same call takes a new name or picture in place, with a press under way on it.
    auto* shown = static_cast<Calls::HoldCallBar*>(m_holdBar);
    if (shown && m_holdCall && shown->follow(Calls::HoldCallBar::showsOf(m_ctx, m_holdCall, chat))) return;
    dropWidget(m_holdBar);
    if (!m_holdCall) return;
    m_holdBar = new Calls::HoldCallBar(m_ctx, m_holdCall, chat);
    // Appended last, so the bar stands under the control panel, which rebuild has already placed.
    l->addWidget(m_holdBar);
    m_holdBar->show();
}

} // namespace Tallik::Conf
