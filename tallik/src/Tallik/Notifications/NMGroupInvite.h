#pragma once
// Tallik::Notifications::NMGroupInvite: the entry of a group, connection, team or other assistant
// message: avatar, title with the status tag, sentence, and Accept and Decline while the invite is
// pending (only while the controller still holds it) or the team invitation is unanswered.
#include "TKD/Zaz/ZazMsgType.h"
#include "Tallik/Notifications/NMText.h"
#include "Tallik/Notifications/NotificationMessage.h"

#include <QString>

#include <cstdint>

namespace Tallik::Notifications {

class NMGroupInvite : public NotificationMessage {
public:
    using NotificationMessage::NotificationMessage;

    // blank: an answered team invitation whose answer reads as neither (an empty white pill).
    enum class TagKind { none, accepted, declined, blank };
    struct Names {
        QString hubName;     // the hub user's display name, else "user_name"
        QString groupName;   // the group's display name
        QString senderName;  // the message sender's display name
        QString displayText; // the message's display text
        QString teamSender, teamName, personaName, teamUserData;
    };
    struct Reading {
        QString title;
        QString text;
        TagKind tag = TagKind::none;
        bool buttons = false;
        bool groupAvatar = false;
        // The sentence's runs where parts of it stand out (a team invitation), else empty.
        NMText::Runs runs;
    };
    // pending: the controller's pending views hold the message's invite (the user's invitations
    // for hubInvite, the managed groups' invites for requests).
    static Reading read(TKD::Zaz::ZazMsgType kind, const Names& names, bool pending);

    // The reading from the models: names from the users list, pending from GroupInviteController.
    Reading reading() const;
    QString inviteId() const;
    QWidget* buildWidget() const override;
    QString shows() const override;

private:
    // Decline and Accept sharing the row: the invite's answers through the list, a team
    // invitation's by its token.
    QLayout* _buildButtons() const;
    static QWidget* _buildTag(TagKind tag);
    // The avatar of the user (clickable from id 1) or of the group (always clickable).
    QWidget* _buildUserAvatar(uint64_t uid) const;
    QWidget* _buildGroupAvatar(const QString& name) const;
    // A click on an avatar: the popup closes, then the group's page or the user's contact.
    // stack: the list's page stack, else the active tab's.
    static void _showInfo(TKD::UiContext& ctx, Utils::RootViewController* stack, TKD::Zaz::ZazMsgType type,
                          uint64_t groupId, uint64_t hubUid, uint64_t senderUid, bool hubMessage);
    // The user's contact on the main window's second page, when the persona's list has it.
    static void _showUserInfo(TKD::UiContext& ctx, uint64_t uid);
};

} // namespace Tallik::Notifications
