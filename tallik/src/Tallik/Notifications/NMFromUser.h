#pragma once
// Tallik::Notifications::NMFromUser: an entry about a user (a mention, a meeting invitation or
// removal): its view is an NMFromUserWidget, the user's avatar beside the content each kind builds;
// a new name of the user is written into the content in place.
#include "Tallik/Notifications/NotificationMessage.h"

#include <cstdint>

namespace Tallik::Notifications {

class NMFromUserWidget;

class NMFromUser : public NotificationMessage {
public:
    using NotificationMessage::NotificationMessage;

    // The user of the selected persona's users list the entry is about (null without a list).
    std::shared_ptr<TKD::Zaz::ZazUser> fromUser() const;
    // Its id: the mention's "from_uid", else the meeting's sender.
    static uint64_t fromUid(const TKD::Zaz::ZazMessage& message);

    QWidget* buildWidget() const override;
    // The content column beside the avatar; state rebuilds the entry (update) and holds its user.
    virtual QWidget* buildContent(NMFromUserWidget& state) const = 0;
    // The name the content shows of user: its name.
    virtual QString shownName(const TKD::Zaz::ZazUser* user) const;
    // Writes name where content (made by buildContent) shows it, in place: the title.
    virtual void showName(QWidget* content, const QString& name) const;

protected:
    // An empty content column ("notificationFromUser") and its layout.
    static QWidget* contentColumn(QVBoxLayout*& column);

    friend class NMFromUserWidget;
};

} // namespace Tallik::Notifications
