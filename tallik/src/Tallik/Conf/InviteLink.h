#pragma once
// Tallik::Conf::InviteLink: the "Link" tab of the conference invite page. For a conference it
// shows the meeting's invitation (InviteToMeetingPageProxy, made once and kept); a two-party call
// is asked once to become a group call, and a spinner shows until its state says it is one; so
// does a page without a call. GUI thread.
#include "TKD/TkdCallSessionImpl.h"

#include <memory>

class QWidget;

namespace TKD {
class UiContext;
}

namespace Tallik::Utils {
class ViewController;
class ViewPage;
}

namespace Tallik::Conf {

class ConfState;

class InviteLink : public TKD::TkdCallSessionListenerMixin {
public:
    InviteLink(ConfState& state, Utils::ViewPage& page);
    ~InviteLink() override;
    InviteLink(const InviteLink&) = delete;
    InviteLink& operator=(const InviteLink&) = delete;

    QWidget* createWidget(Utils::ViewController& controller);
    // Stops waiting on the call and ends the embedded page.
    void dispose();
    bool isAwaitingUpgrade() const { return m_awaited != nullptr; }

    void onSessionStateChanged() override;

private:
    ConfState& m_state;
    TKD::UiContext& m_ctx;
    Utils::ViewPage* m_page;
    std::shared_ptr<TKD::TkdCallSessionImpl> m_awaited;
    std::shared_ptr<Utils::ViewPage> m_meetingPage;
};

} // namespace Tallik::Conf
