#pragma once
// Tallik::Conf::ConfState: the one model of the conference window: the call it shows, the
// window's call list, the call's video view (polled every 40 ms while a call is set), the user's
// choices on the conference screen (side panel and its page, side bar, active-speaker view or
// gallery) and the attendees of the meeting on the call's bridge, as the main window sent them.
// Every change is told to the ConfStateListenerMixin listeners in registration order. One per
// conference window; GUI thread.
#include "TKD/TkdCSListImpl.h"
#include "TKD/TkdCallSessionImpl.h"
#include "TKD/TkdOrderedSet.h"
#include "TKD/Scheduler.h"
#include "TKD/TkdVideoView.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <tuple>
#include <vector>

namespace TKD {
class UiContext;
namespace Zaz {
class ZazContactsList;
}
} // namespace TKD

namespace Tallik::Conf {

// One slot of the video view, by the name the conference screens use.
using VideoSlotInfo = TKD::TkdVideoSlotInfo;

class ConfStateListenerMixin {
public:
    virtual ~ConfStateListenerMixin() = default;
    virtual void onCallChanged() {}
    virtual void onVideoStateChanged() {}
    virtual void onMeetingAttendeesChanged() {}
    virtual void onShowAttendeeChanged() {}
    virtual void onAttendeePageRequested(int /*pageKind*/) {}
    virtual void onAttendeePageChanged() {}
    virtual void onShowSideBarChanged() {}
    virtual void onShowViewTypeChanged() {}
    virtual void onNotification(int /*kind*/, const QString& /*text*/) {}
    virtual void showVideoSettings() {}
};

class ConfState : public TKD::TkdCallSessionListenerMixin {
public:
    using CallPtr = std::shared_ptr<TKD::TkdCallSessionImpl>;
    static constexpr int kVideoPollMs = 40;
    // The side panel's page kinds.
    static constexpr int kNoPage = 0;
    static constexpr int kAttendeeListPage = 1;
    static constexpr int kInvitePage = 2;
    static constexpr const char* kUnmuteFail = "You can't unmute attendee who muted self";

    explicit ConfState(TKD::UiContext& ctx);
    ~ConfState() override;
    ConfState(const ConfState&) = delete;
    ConfState& operator=(const ConfState&) = delete;

    void addListener(ConfStateListenerMixin* l) { m_listeners.add(l); }
    void delListener(ConfStateListenerMixin* l) { m_listeners.remove(l); }

    TKD::UiContext& ctx() const { return m_ctx; }
    // Never null: an empty session while no call is set.
    const CallPtr& call() const { return m_call; }
    // Null makes the state's call an empty session.
    void setCall(CallPtr call);
    void setCSList(std::shared_ptr<TKD::TkdCSListImpl> list) { m_csList = std::move(list); }
    const std::shared_ptr<TKD::TkdCSListImpl>& csList() const { return m_csList; }
    TKD::TkdVideoView& videoView() { return m_videoView; }
    bool isVideoPolling() const { return m_videoTimer != 0; }

    // The first phone call on hold that is not this device's active call; none when no call is.
    CallPtr getHoldCall() const;
    bool isHaveChat() const;
    std::shared_ptr<TKD::Zaz::ZazContactsList> contacts() const;

    // A remote participant shares a screen that has a texture and a size.
    bool isNeedShowScreenSharing() const;
    bool isNeedShowSidebar() const;

    bool isAttendeeShown() const { return m_isAttendeeShown; }
    int attendeePage() const { return m_attendeePage; }
    bool isSideBarShown() const { return m_isSideBarShown; }
    bool isASShown() const { return m_isASShown; }
    uint64_t bridgeId() const { return m_bridgeId; }
    const std::vector<uint64_t>& meetingAttendees() const { return m_meetingAttendees; }

    void showSideBar(bool on);
    void showAS(bool on);
    // Tell the call whether the active speaker is shown and how its video slots are laid out,
    // each only when it differs from what the call was told last: the areas redo their layout on
    // every video frame.
    void tellAS(bool on);
    void tellSlotsConfig(bool sideBar, uint32_t slots, uint32_t resolution);
    // Page 0 with show opens the attendee list; hiding resets the page.
    void showAttendee(bool show, int page = kNoPage);
    void onAttendeePage(int page);
    void requestAttendeePage(int page);
    void showNotification();
    void showVideSettings();
    void onMeetingAttendees(uint64_t bridgeId, std::vector<uint64_t> attendees);

    // TkdCallSessionListenerMixin.
    void onSessionReady() override;

private:
    void initVideo();
    void videoTick();
    void syncMeetingAttendees();
    template <class Fn>
    void tell(Fn fn)
    {
        m_listeners.forEach(fn);
    }

    TKD::UiContext& m_ctx;
    TKD::TkdOrderedSet<ConfStateListenerMixin*> m_listeners;
    CallPtr m_call;
    TKD::TkdVideoView m_videoView;
    TKD::Scheduler::Id m_videoTimer = 0;
    std::shared_ptr<TKD::TkdCSListImpl> m_csList;
    bool m_isAttendeeShown = false;
    int m_attendeePage = kNoPage;
    bool m_isSideBarShown = true;
    bool m_isASShown = false;
    uint64_t m_bridgeId = 0;
    std::vector<uint64_t> m_meetingAttendees;
    std::optional<bool> m_toldAS;
    std::optional<std::tuple<bool, uint32_t, uint32_t>> m_toldSlots;
};

} // namespace Tallik::Conf
