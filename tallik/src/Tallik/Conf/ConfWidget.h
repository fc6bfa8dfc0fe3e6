#pragma once
// Tallik::Conf::ConfWidget: the conference screen: the video area (a remote participant's shared
// screen, else the active-speaker view when chosen, each under the side bar strip when it has
// more than one slot to show; else the gallery) with the side panel at its right while it is open,
// the control panel under it and the hold bar of a call on hold. The video area is rebuilt when
// what it shows changes, and only moves when the side panel opens or closes; the call is told at
// every change whether to send active-speaker video; a side bar that comes or goes leaves the view
// under it as it is, and a view that changes under the side bar leaves the bar as it is. GUI thread.
#include "TKD/TkdCSList.h"
#include "TKD/TkdMediaSettings.h"
#include "Tallik/Conf/ConfState.h"

#include <QWidget>

#include <memory>

namespace TKD {
class UiContext;
}

namespace Tallik::Conf {

class ConfControlPanel;

class ConfWidget : public QWidget, public ConfStateListenerMixin {
public:
    // What the video area shows.
    enum class Area { none, screenShare, activeSpeaker, gallery };

    ConfWidget(TKD::UiContext& ctx, ConfState& state, QWidget* parent = nullptr);
    ~ConfWidget() override;
    // Stops listening before the screen is deleted later; idempotent.
    void retire();
    // The state took another call: the video area, which showed the old call's, is made anew;
    // the side panel, the control panel and the hold bar follow the call in place.
    void followCall();

    Area area() const { return m_area; }
    bool hasSideBar() const { return m_sideBar; }
    QWidget* videoArea() const { return m_video; }
    QWidget* sideBar() const { return m_sideBarWidget; }
    ConfControlPanel* controlPanel() const { return m_panel; }
    QWidget* holdBar() const { return m_holdBar; }
    QWidget* sidePanel() const { return m_sidePanel; }
    const std::shared_ptr<TKD::TkdMediaSettings>& mediaSettings() const { return m_ms; }

    void onShowSideBarChanged() override { _slots(); }
    void onShowViewTypeChanged() override { _slots(); }
    void onVideoStateChanged() override { _slots(); }
    void onShowAttendeeChanged() override { rebuild(); }

private:
    void rebuild();
    // The video area: the shared screen, the speaker's view or the gallery, with the call told
    // whether to send active-speaker video.
    void _slots();
    // The phone collection's calls, compared with the hold call.
    void _onCallAdded(const TKD::TkdCallSessionPtr& call);
    void _onCallChanged(const TKD::TkdCallSessionPtr& call);
    void _onCallRemoved(const TKD::TkdCallSessionPtr& call);
    void rebuildHoldBar();
    // The column of area, under keptBar when given (a side bar moved over from the last one).
    QWidget* buildArea(Area area, bool sideBar, QWidget* keptBar = nullptr);
    void askChatAvatars(const std::shared_ptr<TKD::TkdCallSessionImpl>& call);

    TKD::UiContext& m_ctx;
    ConfState& m_state;
    std::shared_ptr<TKD::TkdMediaSettings> m_ms;
    std::shared_ptr<TKD::TkdCSCListener> m_callsListener;
    std::shared_ptr<TKD::TkdCallSessionImpl> m_holdCall;
    Area m_area = Area::none;
    bool m_sideBar = false;
    QWidget* m_content = nullptr;
    QWidget* m_videoHost = nullptr;
    QWidget* m_video = nullptr;
    QWidget* m_sideBarWidget = nullptr; // the side bar strip in m_video, when shown
    QWidget* m_sidePanel = nullptr;
    ConfControlPanel* m_panel = nullptr;
    QWidget* m_holdBar = nullptr;
    bool m_retired = false;
};

} // namespace Tallik::Conf
