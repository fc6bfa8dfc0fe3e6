/*
 * Chooses between the spinner and the meeting page from the call's state, and drives the upgrade
 * of a two-party call. make asks for the upgrade and listens; a state change updates the page,
 * refresh then returns false for the outdated spinner, and a new createWidget finds the
 * conference.
 */
#include "Tallik/Conf/InviteLink.h"

#include "TKD/UiContext.h"
#include "Tallik/Conf/ConfState.h"
#include "Tallik/Meetings/InviteToMeetingPageProxy.h"
#include "Tallik/Utils/ViewPage.h"
#include "Tallik/Widgets/Progress/Spinner.h"
#include "Tallik/Widgets/Theme/KitColors.h"

namespace Tallik::Conf {

using namespace Tallik::Widgets;

InviteLink::InviteLink(ConfState& state, Utils::ViewPage& page) : m_state(state), m_ctx(state.ctx()), m_page(&page) {}

InviteLink::~InviteLink()
{
    if (m_awaited) m_awaited->delListener(this);
}

// Each pointer is cleared once it is dealt with, so a second call does nothing and a late state
// change no longer reaches the page.
void InviteLink::dispose()
{
    if (m_awaited) m_awaited->delListener(this);
    m_awaited.reset();
    if (m_meetingPage) m_meetingPage->onPageDispose();
    m_meetingPage.reset();
    m_page = nullptr;
}

void InviteLink::onSessionStateChanged()
{
    if (m_page) m_page->update();
}

QWidget* InviteLink::createWidget(Utils::ViewController& controller)
{
    QWidget* made = make(controller);
    m_shownWidget = made;
    return made;
}

QWidget* InviteLink::make(Utils::ViewController& controller)
{
    const auto spinner = [this] {
        m_shown = Shown::spinner;
        return new Spinner(m_ctx, 50, 3, QColor::fromRgba(KitColors::accent));
    };
    const auto& call = m_state.call();
    if (!call->handle()) return spinner();
    if (call->isConference()) {
        if (m_awaited) m_awaited->delListener(this);
        m_awaited.reset();
        if (!m_meetingPage && m_page) {
            const auto peer = call->peerInfo();
            const auto local = call->localInfo();
            // The owner is the local user when the direction is 1 or the peer has no uid; with
            // another direction and peer uid 5 it is 5.
            const uint64_t owner = call->spcCallDirection() == 1 || peer.uid == 0 ? local.uid : peer.uid;
            m_meetingPage = std::make_shared<Meetings::InviteToMeetingPageProxy>(
                m_ctx, m_page->weak_from_this(), owner, local.name, local.uid, call->phoneCallId());
        }
        if (m_meetingPage) {
            m_shown = Shown::meeting;
            return m_meetingPage->createWidget(controller, nullptr);
        }
        return spinner();
    }
    if (!m_awaited) {
        // Set before the request, so that a page made anew while the upgrade is pending does not
        // ask a second time.
        m_awaited = call;
        call->addListener(this);
        call->upgradeToGroup();
    }
    return spinner();
}

bool InviteLink::refresh()
{
    if (!m_shownWidget) return false;
    const auto& call = m_state.call();
    if (!call->handle()) return m_shown == Shown::spinner;
    // The spinner may stay only if the upgrade has been requested; one made while there was no
    // call has to give way, so that make can request it.
    if (!call->isConference()) return m_shown == Shown::spinner && m_awaited;
    return m_shown == Shown::meeting && m_meetingPage && m_meetingPage->refreshWidget();
}

} // namespace Tallik::Conf
