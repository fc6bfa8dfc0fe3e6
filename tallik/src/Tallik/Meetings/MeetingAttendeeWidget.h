#pragma once
// Tallik::Meetings::MeetingAttendeeWidget: one attendee row of the meeting dialogs: the user's
// 40 px avatar, the display name (semibold, one line, fading) and the status tag ("HOST",
// "ACCEPTED", "DECLINED" or "PENDING..."). With a remove callback a declined row also shows a
// trash button in the tag's colours; with a context-menu callback a right click opens it. A change
// of its user shows the new name and avatar in place; the tag and the trash button stay.
#include "TKD/Zaz/ZazMeeting.h"
#include "TKD/Zaz/ZazUsersList.h"

#include <QPointF>
#include <QWidget>

#include <functional>
#include <memory>

class QHBoxLayout;

namespace TKD {
class UiContext;
}
namespace TKD::Zaz {
class ZazUser;
}
namespace Tallik::Widgets {
class FadeText;
}

namespace Tallik::Meetings {

class MeetingAttendeeWidget : public QWidget, public TKD::Zaz::ZazUsersListListenerMixin {
public:
    static constexpr int kAvatar = 40;
    using OnRemove = std::function<void(uint64_t userId)>;
    using OnContextMenu = std::function<void(QPointF windowPos)>;

    MeetingAttendeeWidget(TKD::UiContext& ctx, TKD::Zaz::ZazMeetingAttendee attendee, OnRemove onRemove,
                          OnContextMenu onContextMenu, QWidget* parent = nullptr);
    ~MeetingAttendeeWidget() override;

    // The row's layout: avatar, the name taking the rest of the width, the tag part; with a
    // context-menu callback a right click on the row opens it at the pointer.
    static QWidget* buildRow(QWidget* avatar, QWidget* tag, QWidget* name, OnContextMenu onContextMenu);

    void onUserChanged(tkd_zaz_user* user) override;
    const TKD::Zaz::ZazMeetingAttendee& attendee() const { return m_attendee; }
    // The trash button of a declined row, or none.
    QWidget* trashButton() const { return m_trash; }

private:
    void build();
    // The user's name and avatar, in place.
    void showUser();
    QString nameText() const;

    TKD::UiContext& m_ctx;
    TKD::Zaz::ZazMeetingAttendee m_attendee;
    OnRemove m_onRemove;
    OnContextMenu m_onContextMenu;
    std::shared_ptr<TKD::Zaz::ZazUser> m_user;
    QHBoxLayout* m_layout = nullptr;
    QWidget* m_row = nullptr;
    QWidget* m_avatar = nullptr;
    Widgets::FadeText* m_name = nullptr;
    QWidget* m_trash = nullptr;
};

} // namespace Tallik::Meetings
