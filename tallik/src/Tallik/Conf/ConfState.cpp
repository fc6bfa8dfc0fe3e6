/*
 * Holds the conference window's current call and panel state and tells listeners about changes.
 * setCall() moves the listener, the video polling and the attendee list from one call to the next;
 * a timer then creates the video view once the session is ready and reports its changes. What was
 * last sent to the call is remembered, so repeated settings are not sent again. Attendees belong
 * to m_bridgeId, and an answer for another bridge is dropped.
 */
#include "Tallik/Conf/ConfState.h"

#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazClient2.h"
#include "Tallik/Mw/MainWindowIPC.h"

namespace Tallik::Conf {

using TKD::TkdCallSessionImpl;

ConfState::ConfState(TKD::UiContext& ctx) : m_ctx(ctx), m_call(TkdCallSessionImpl::dummy(ctx)), m_videoView(ctx) {}

ConfState::~ConfState()
{
    // The repeating timer's callback captures this object, so it must not outlive it.
    if (m_videoTimer) m_ctx.scheduler().cancel(m_videoTimer);
    if (m_call->isValid()) m_call->delListener(this);
}

void ConfState::setCall(CallPtr call)
{
    if (m_videoTimer) m_ctx.scheduler().cancel(m_videoTimer);
    m_videoTimer = 0;
    if (m_videoView.handle()) m_videoView.destroy();
    if (m_call->isValid()) {
        m_call->setVideoViewer(nullptr);
        m_call->delListener(this);
    }
    // A dummy stands in for no call, so m_call is not null and its methods can be used without a
    // test.
    m_call = call ? std::move(call) : TkdCallSessionImpl::dummy(m_ctx);
    // The new call has been told nothing yet. Without the resets, a setting equal to the old
    // call's would not reach it.
    m_toldAS.reset();
    m_toldSlots.reset();
    if (m_call->isValid()) {
        m_call->addListener(this);
        initVideo();
    }
    // Runs before the listeners are told, so that they do not find attendees of the previous
    // bridge in onCallChanged().
    syncMeetingAttendees();
    tell([](ConfStateListenerMixin* l) { l->onCallChanged(); });
}

void ConfState::initVideo()
{
    m_videoTimer = m_ctx.scheduler().every(kVideoPollMs, [this] { videoTick(); });
}

// Until the session is ready, each tick returns early and the next one tries again. The tick that
// creates the view also hands it to the call and does the first refresh.
void ConfState::videoTick()
{
    if (!m_videoView.handle()) {
        if (!m_call->isSessionReady()) return;
        m_videoView.create();
        m_call->setVideoViewer(m_videoView.handle());
    }
    if (m_videoView.refresh()) tell([](ConfStateListenerMixin* l) { l->onVideoStateChanged(); });
}

// Returns the first call in list order that is active as a phone call, on hold, and not active on
// this device; null if there is no list or no match.
ConfState::CallPtr ConfState::getHoldCall() const
{
    if (!m_csList) return nullptr;
    for (const CallPtr& c : m_csList->phone().calls()) {
        if (!(c->sessionFlags() & TkdCallSessionImpl::kActiveOnDevice) &&
            (c->phoneCallFlags() & TkdCallSessionImpl::kActive) && (c->sessionFlags() & TkdCallSessionImpl::kOnHold))
            return c;
    }
    return nullptr;
}

bool ConfState::isHaveChat() const
{
    return m_call->isValid() && m_call->isSessionReady() && m_call->isHaveChat();
}

std::shared_ptr<TKD::Zaz::ZazContactsList> ConfState::contacts() const
{
    TKD::Zaz::ZazClient2& client = TKD::Zaz::ZazClient2::instance(m_ctx);
    auto list = client.personaContacts(m_call->localPersonaUID());
    // Without a list for the call's persona, the one for persona 0 is used.
    return list ? list : client.personaContacts(0);
}

bool ConfState::isNeedShowScreenSharing() const
{
    const TKD::TkdVideoSlotInfo ss = m_videoView.ssSlotInfo();
    // A share whose callId equals this call's own voipSessionId does not count, nor does one
    // without a texture or size.
    return ss.textureId != 0 && ss.callId != 0 && ss.callId != m_call->state().voipSessionId && ss.width != 0 &&
           ss.height != 0;
}

bool ConfState::isNeedShowSidebar() const
{
    return m_isSideBarShown && m_videoView.slotsCount() > 1;
}

void ConfState::showSideBar(bool on)
{
    m_isSideBarShown = on;
    tell([](ConfStateListenerMixin* l) { l->onShowSideBarChanged(); });
}

void ConfState::showAS(bool on)
{
    m_isASShown = on;
    tellAS(on);
    tell([](ConfStateListenerMixin* l) { l->onShowViewTypeChanged(); });
}

void ConfState::tellAS(bool on)
{
    // m_toldAS is empty after setCall(), so the first value goes out even when it is false.
    if (m_toldAS == on) return;
    m_toldAS = on;
    m_call->showAS(on);
}

void ConfState::tellSlotsConfig(bool sideBar, uint32_t slots, uint32_t resolution)
{
    const auto config = std::make_tuple(sideBar, slots, resolution);
    if (m_toldSlots == config) return;
    m_toldSlots = config;
    m_call->setSlotsConfig(sideBar, slots, resolution);
}

// Page and visibility are kept consistent: hiding gives kNoPage whatever was passed, and showing
// with kNoPage gives the attendee list.
void ConfState::showAttendee(bool show, int page)
{
    if (!show)
        page = kNoPage;
    else if (page == kNoPage)
        page = kAttendeeListPage;
    m_isAttendeeShown = show;
    m_attendeePage = page;
    tell([](ConfStateListenerMixin* l) { l->onShowAttendeeChanged(); });
}

void ConfState::onAttendeePage(int page)
{
    if (page == m_attendeePage || !m_isAttendeeShown) return;
    m_attendeePage = page;
    tell([](ConfStateListenerMixin* l) { l->onAttendeePageChanged(); });
}

// Only asks the listeners; m_attendeePage changes when onAttendeePage() reports the new page.
void ConfState::requestAttendeePage(int page)
{
    tell([page](ConfStateListenerMixin* l) { l->onAttendeePageRequested(page); });
}

void ConfState::showNotification()
{
    const QString text = kUnmuteFail;
    tell([&text](ConfStateListenerMixin* l) { l->onNotification(1, text); });
}

void ConfState::showVideSettings()
{
    tell([](ConfStateListenerMixin* l) { l->showVideoSettings(); });
}

void ConfState::onSessionReady()
{
    syncMeetingAttendees();
}

// The same bridge id changes nothing, so calling this again sends no second request. Listeners
// hear of the clearing only if there were attendees to clear, and bridge 0 asks for none.
void ConfState::syncMeetingAttendees()
{
    const uint64_t bridge = m_call->bridgeId();
    if (bridge == m_bridgeId) return;
    m_ctx.log.debug(QStringLiteral("CallState bridge id changed from %1 to %2").arg(m_bridgeId).arg(bridge));
    // Set before the request, because onMeetingAttendees() accepts an answer only for this id.
    m_bridgeId = bridge;
    if (!m_meetingAttendees.empty()) {
        m_meetingAttendees.clear();
        tell([](ConfStateListenerMixin* l) { l->onMeetingAttendeesChanged(); });
    }
    if (bridge != 0)
        Mw::MainWindowIPC::getMeetingAttendees(m_ctx, static_cast<int64_t>(m_call->localInfo().uid),
                                               static_cast<int64_t>(bridge));
}

void ConfState::onMeetingAttendees(uint64_t bridgeId, std::vector<uint64_t> attendees)
{
    if (bridgeId != m_bridgeId) {
        m_ctx.log.debug(QStringLiteral("Ignore meeting attendees for bridge %1 have %2").arg(bridgeId).arg(m_bridgeId));
        return;
    }
    m_ctx.log.debug(QStringLiteral("Accept %1 meeting attendees for bridge %2").arg(attendees.size()).arg(bridgeId));
    m_meetingAttendees = std::move(attendees);
    tell([](ConfStateListenerMixin* l) { l->onMeetingAttendeesChanged(); });
}

} // namespace Tallik::Conf
