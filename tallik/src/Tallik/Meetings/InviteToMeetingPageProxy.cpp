/*
 * Lets the invitation page work inside a host page by sending what it opens and its redraws to the
 * host's stack. The host is held weakly, so once it or its controller is gone, neither has any
 * effect.
 */
#include "Tallik/Meetings/InviteToMeetingPageProxy.h"

#include "Tallik/Utils/ViewController.h"

namespace Tallik::Meetings {

InviteToMeetingPageProxy::InviteToMeetingPageProxy(TKD::UiContext& ctx, std::weak_ptr<Utils::ViewPage> host,
                                                   uint64_t hostUID, QString inviteName, uint64_t inviteId,
                                                   uint64_t phoneCallId)
    : InviteToMeetingPage(ctx, hostUID, std::move(inviteName), inviteId, QString(), QMargins(20, 20, 20, 20),
                          phoneCallId),
      m_host(std::move(host))
{}

Utils::ViewController* InviteToMeetingPageProxy::view() const
{
    const auto host = m_host.lock();
    return host ? host->controller() : nullptr;
}

void InviteToMeetingPageProxy::rebuild()
{
    const auto host = m_host.lock();
    // Names the host as the changed page, since this page's widgets are drawn as part of the
    // host's view.
    if (Utils::ViewController* stack = host ? host->controller() : nullptr) stack->onPageChanged(host.get());
}

} // namespace Tallik::Meetings
