/*
 * Builds one attendee's row and keeps its name and avatar current. The constructor looks the user
 * up through the selected persona, registers as a users-list listener and then calls build(),
 * which needs that user for the first name and avatar. Later onUserChanged() filters notifications
 * by user handle and has showUser() update the two user-dependent parts in the existing row. The
 * tag and trash button come from the attendee state copied at construction, so showing another
 * state takes a new widget.
 */
#include "Tallik/Meetings/MeetingAttendeeWidget.h"

#include "Tallik/Widgets/Layout/DropWidget.h"
#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazClient.h"
#include "TKD/Zaz/ZazPersona.h"
#include "TKD/Zaz/ZazUser.h"
#include "Tallik/Meetings/MeetingInfoText.h"
#include "Tallik/Widgets/Badges/Tag.h"
#include "Tallik/Widgets/Text/FadeText.h"
#include "Tallik/Widgets/Controls/IconTileButton.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/TextLook.h"
#include "Tallik/Widgets/Avatars/UserAvatar.h"

#include <QHBoxLayout>
#include <QMouseEvent>

namespace Tallik::Meetings {

using namespace Widgets;

MeetingAttendeeWidget::MeetingAttendeeWidget(TKD::UiContext& ctx, TKD::Zaz::ZazMeetingAttendee attendee,
                                             OnRemove onRemove, OnContextMenu onContextMenu, QWidget* parent)
    : QWidget(parent),
      m_ctx(ctx),
      m_attendee(attendee),
      m_onRemove(std::move(onRemove)),
      m_onContextMenu(std::move(onContextMenu))
{
    setObjectName("meetingAttendee." + QString::number(attendee.userId));
    // With no client, selected persona or users list, m_user stays null: the row then shows the id
    // instead of a name, and onUserChanged() ignores its notifications.
    if (auto* client = TKD::Zaz::ZazClient::single(ctx))
        if (auto persona = client->selectedPersona(); persona && persona->usersList())
            m_user = persona->usersList()->needUser(attendee.userId);
    TKD::Zaz::ZazUsersList::addListener(m_ctx, this);
    m_layout = new QHBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    build();
}

MeetingAttendeeWidget::~MeetingAttendeeWidget()
{
    // Pairs with addListener() in the constructor, which handed over this widget's own pointer, so
    // the list must forget it before the widget is gone.
    TKD::Zaz::ZazUsersList::delListener(m_ctx, this);
}

void MeetingAttendeeWidget::onUserChanged(tkd_zaz_user* user)
{
    // Notifications come for other users too; only the handle this row holds counts. load() must
    // precede showUser(), which reads the name and avatar from m_user.
    if (!m_user || !user || user != m_user->handle()) return;
    m_user->load();
    showUser();
}

namespace {

// A row that opens its context menu on a right click.
class AttendeeRow : public QWidget {
public:
    explicit AttendeeRow(MeetingAttendeeWidget::OnContextMenu onContextMenu) : m_onContextMenu(std::move(onContextMenu))
    {
        setObjectName("meetingAttendeeRow");
    }

protected:
    void mousePressEvent(QMouseEvent* e) override
    {
        // A handled right click does not reach the base class, whose handler ignores the event and
        // so passes it on to the parent. For widgets scenePosition() is relative to the window, as
        // OnContextMenu expects.
        if (e->button() == Qt::RightButton && m_onContextMenu) return m_onContextMenu(e->scenePosition());
        QWidget::mousePressEvent(e);
    }

private:
    MeetingAttendeeWidget::OnContextMenu m_onContextMenu;
};

} // namespace

// The parameters come as avatar, tag, name, but the row lays out avatar, name, tag. The layout
// makes the three widgets children of the row; the row itself has no parent until the caller
// places it.
QWidget* MeetingAttendeeWidget::buildRow(QWidget* avatar, QWidget* tag, QWidget* name, OnContextMenu onContextMenu)
{
    auto* row = new AttendeeRow(std::move(onContextMenu));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 8, 0, 8);
    layout->setSpacing(12);
    layout->addWidget(avatar);
    layout->addWidget(name, 1);
    layout->addWidget(tag);
    return row;
}

QString MeetingAttendeeWidget::nameText() const
{
    // Without a user, attendee 42 reads "#42".
    return m_user ? m_user->name() : "#" + QString::number(m_attendee.userId);
}

void MeetingAttendeeWidget::showUser()
{
    m_name->setText(nameText());
    QWidget* avatar = UserAvatar::build(m_ctx, m_user, kAvatar, kAvatar, UserAvatar::Options{});
    // Only the avatar is swapped inside the row's layout, while the name label is reused.
    Widgets::replaceInLayout(m_row->layout(), m_avatar, avatar);
}

void MeetingAttendeeWidget::build()
{
    m_avatar = UserAvatar::build(m_ctx, m_user, kAvatar, kAvatar, UserAvatar::Options{});
    TextLook look;
    look.pixelSize = 14;
    look.weight = QFont::DemiBold;
    look.color = KitColors::darkText;
    m_name = new FadeText(nameText(), look);
    m_name->setObjectName("meetingAttendeeName");
    // The tag part: the status tag and, on a declined row that can be removed, the trash button.
    auto* tagPart = new QWidget;
    auto* tags = new QHBoxLayout(tagPart);
    tags->setContentsMargins(0, 0, 0, 0);
    tags->setSpacing(12);
    const auto tag = MeetingInfoText::attendeeTag(m_attendee.state);
    tags->addWidget(Widgets::Tag::build(QColor::fromRgba(tag.background), QColor::fromRgba(tag.ink), tag.text));
    if (m_attendee.state == MeetingInfoText::kDeclined && m_onRemove) {
        // The id and callback are copied into the click handler, so it does not capture this
        // widget.
        const uint64_t uid = m_attendee.userId;
        OnRemove remove = m_onRemove;
        IconTileButton::Look o;
        o.size = 20;
        o.iconSize = 14;
        o.asset = "trash";
        o.fill = tag.background;
        o.tint = QColor::fromRgba(tag.ink);
        m_trash = new IconTileButton(m_ctx, o, [remove, uid] { remove(uid); });
        m_trash->setObjectName("meetingAttendeeRemove");
        tags->addWidget(m_trash);
    }
    m_row = buildRow(m_avatar, tagPart, m_name, m_onContextMenu);
    m_layout->addWidget(m_row);
}

} // namespace Tallik::Meetings
