#pragma once
// Tallik::Conf::InviteLink: the "Link" tab of the conference invite page. For a conference it
// shows the meeting's invitation (InviteToMeetingPageProxy, made once and kept); a two-party call
// is asked once to become a group call, and a spinner shows until its state says it is one; so
// does a page without a call. GUI thread.
#include "TKD/TkdCallSessionImpl.h"

#include <QPointer>
#include <QWidget>

#include <memory>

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
    // Brings the widget createWidget made last up to date in place: a spinner still wanted goes on
    // turning, the meeting's invitation redraws itself; false when the tab is to be made anew.
    bool refresh();
    // Stops waiting on the call and ends the embedded page.
    void dispose();
    bool isAwaitingUpgrade() const { return m_awaited != nullptr; }

    void onSessionStateChanged() override;

private:
    QWidget* make(Utils::ViewController& controller);

    ConfState& m_state;
    TKD::UiContext& m_ctx;
    Utils::ViewPage* m_page;
    std::shared_ptr<TKD::TkdCallSessionImpl> m_awaited;
    std::shared_ptr<Utils::ViewPage> m_meetingPage;
    // What createWidget made last.
    enum class Shown { none, spinner, meeting };
    Shown m_shown = Shown::none;
    QPointer<QWidget> m_shownWidget;
};

} // namespace Tallik::Conf
