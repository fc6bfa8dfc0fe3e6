/*
 * Finds the user a notification is about and gives the entry a view that can follow that user's
 * changes. The user's id comes from the message's attached data, the user from the selected
 * persona's users list, and the view keeps the entry alive through a shared pointer.
 */
#include "Tallik/Notifications/NMFromUser.h"

#include "TKD/Zaz/ZazMeetingInfo.h"
#include "TKD/Zaz/ZazMentionNotify.h"
#include "TKD/Zaz/ZazUser.h"
#include "TKD/Zaz/ZazUsersList.h"
#include "Tallik/Notifications/NMFromUserWidget.h"
#include "Tallik/Widgets/Layout/ChildLookup.h"
#include "Tallik/Widgets/Text/FadeText.h"

#include <QVBoxLayout>

namespace Tallik::Notifications {

std::shared_ptr<TKD::Zaz::ZazUser> NMFromUser::fromUser() const
{
    auto list = usersList();
    return list ? list->needUser(fromUid(*m_message)) : nullptr;
}

uint64_t NMFromUser::fromUid(const TKD::Zaz::ZazMessage& message)
{
    // The attached data goes before the message's own sender, which is used only when it is
    // neither a mention nor a meeting.
    if (const auto* mention = message.metaAs<TKD::Zaz::ZazMentionNotify>()) return mention->fromUid;
    if (const auto* meeting = message.metaAs<TKD::Zaz::ZazMeetingInfo>()) return meeting->from;
    return message.fromUid;
}

QWidget* NMFromUser::buildWidget() const
{
    // The view keeps its entry; an entry not held by a shared pointer shows through a held one.
    auto self = std::dynamic_pointer_cast<const NMFromUser>(weak_from_this().lock());
    // An entry made on the stack, for example, has no shared owner to lock, so the base class
    // builds the view.
    if (!self) return NotificationMessage::buildWidget();
    return new NMFromUserWidget(m_ctx, std::move(self));
}

QString NMFromUser::shownName(const TKD::Zaz::ZazUser* user) const
{
    return user ? user->name() : QString();
}

void NMFromUser::showName(QWidget* content, const QString& name) const
{
    // Content without a title of that name is left as it is.
    if (auto* title = Widgets::childOf<Widgets::FadeText>(content, "notificationTitle")) title->setText(name);
}

QWidget* NMFromUser::contentColumn(QVBoxLayout*& column)
{
    auto* box = new QWidget;
    box->setObjectName("notificationFromUser");
    column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    return box;
}

} // namespace Tallik::Notifications
