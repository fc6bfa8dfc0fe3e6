#pragma once
// Tallik::Notifications::NMGroupInvite: what a group, connection, team or other assistant message
// reads in the notification list: title, sentence, status tag and whether Accept and Decline are
// offered (only while the controller still holds the invite as pending).
#include "TKD/Zaz/ZazMsgType.h"
#include "Tallik/Notifications/NMText.h"

#include <QString>

namespace Tallik::Notifications {

class NMGroupInvite {
public:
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
};

} // namespace Tallik::Notifications
