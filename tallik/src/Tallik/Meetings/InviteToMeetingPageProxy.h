#pragma once
// Tallik::Meetings::InviteToMeetingPageProxy: the invitation page drawn inside another page (the
// conference window's invite page) instead of on a page stack of its own: margins of 20, and the
// host's page stack and redraw stand for its own.
#include "Tallik/Meetings/InviteToMeetingPage.h"

#include <memory>

namespace Tallik::Meetings {

class InviteToMeetingPageProxy : public InviteToMeetingPage {
public:
    InviteToMeetingPageProxy(TKD::UiContext& ctx, std::weak_ptr<Utils::ViewPage> host, uint64_t hostUID,
                             QString inviteName, uint64_t inviteId, uint64_t phoneCallId);

protected:
    // The host's page stack; none without a host.
    Utils::ViewController* view() const override;
    // Asks the host to draw itself again.
    void rebuild() override;

private:
    std::weak_ptr<Utils::ViewPage> m_host;
};

} // namespace Tallik::Meetings
