#pragma once
// TKD::Zaz::ZazMsgType: the kinds of chat message. Members are compared by identity only; no
// number of theirs crosses any interface.
#include <QString>

namespace TKD::Zaz {

enum class ZazMsgType {
    regular,
    join,
    leave,
    call,
    shareHistory,
    attachment,
    quote,
    spcRecording,
    confRecording,
    smsInvite,
    giphy,
    voicemail,
    chatInvite,
    mentionNotify,
    stripePayment,
    stripeInvoice,
    hubInvite,
    hubInviteReject,
    hubInviteConfirm,
    hubJoinRequest,
    hubJoinRequestConfirm,
    hubJoinRequestDecline,
    connectRequest,
    connectRequestRejected,
    connectRequestConfirmed,
    contacts,
    nda,
    dropBoxSign,
    poll,
    meetingInvite,
    meetingRemove,
    meetingInfo,
    email,
    teamInvite,
    podcast,
};

// "ZazMsgType." and the member's name.
QString toString(ZazMsgType type);

} // namespace TKD::Zaz
