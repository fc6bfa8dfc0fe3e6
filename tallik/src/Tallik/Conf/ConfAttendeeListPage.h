#pragma once
// Tallik::Conf::ConfAttendeeListPage: the side panel's attendee page, titled "Attendees (n)": the
// attendee list (AttendeeListUI), for the host the "Auto-accept guests" check box of the
// meeting, and "Invite", which opens the invite page. The main window's host lobby decides the
// auto-accept group; the box follows it. While callers wait in the host lobby, one scrolling list
// shows the lobby's groups first (ConfHostLobbyUI), a delimiter, then the search box, the
// participants and the invited absentees, and no separate check box. GUI thread.
#include "TKD/TkdCallSessionImpl.h"
#include "Tallik/Conf/AttendeeListUI.h"
#include "Tallik/Conf/ConfHostLobbyUI.h"
#include "Tallik/Conf/ConfState.h"
#include "Tallik/Utils/ViewPage.h"

#include <QPointer>

#include <memory>
#include <optional>

namespace Tallik::Utils {
class KeepScrollController;
}
namespace Tallik::Widgets {
class CheckBox;
}

namespace Tallik::Conf {

class ConfAttendeeListPage : public Utils::ViewPage,
                             public ConfStateListenerMixin,
                             public TKD::TkdCallSessionListenerMixin {
public:
    explicit ConfAttendeeListPage(ConfState& state);
    ~ConfAttendeeListPage() override;

    QString title() const override;
    QWidget* createWidget(Utils::ViewController& controller, QWidget* parent) override;
    // The list's rows in place while the parts around them stay: the check box (which takes the
    // lobby's new value in place), or the host lobby's groups, which a change of the lobby, the
    // call or its meeting brings up to date in place too.
    bool refreshWidget() override;
    void onPageDispose() override;
    void onCallChanged() override;
    void onSessionInfoChanged() override;

    AttendeeListUI& list() { return *m_list; }
    ConfHostLobbyUI& lobby() { return *m_lobby; }
    // Whether the page shows the auto-accept box (the user hosts the meeting).
    bool showsAutoAccept() const;
    void setAutoAccept(bool on);

private:
    ConfState& m_state;
    std::unique_ptr<AttendeeListUI> m_list;
    std::unique_ptr<ConfHostLobbyUI> m_lobby;
    // Keeps the list's offset across the page's remakes (back from another page, a waiting caller,
    // the check box); a redraw of the list alone keeps its widgets.
    std::unique_ptr<Utils::KeepScrollController> m_scrollController;
    std::shared_ptr<TKD::TkdCallSessionImpl> m_call;
    // How the page's parts around the list were laid out at the last createWidget: with the host
    // lobby, without the check box, with it unchecked or checked.
    enum class Frame { Lobby, Plain, Unchecked, Checked };
    Frame frame() const;
    std::optional<Frame> m_frame;
    // The lobby's groups shown are older than a change of the lobby, the call or its meeting.
    bool m_lobbyChanged = false;
    QPointer<Widgets::CheckBox> m_autoAcceptBox;
    // The host lobby's groups in the lobby frame's list.
    QPointer<QWidget> m_groups;
};

} // namespace Tallik::Conf
