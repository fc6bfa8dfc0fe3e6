#include "TKD/Zaz/ZazMsgType.h"

#include <iterator>

namespace TKD::Zaz {

QString toString(ZazMsgType type)
{
    static constexpr const char* names[] = {"regular",
                                            "join",
                                            "leave",
                                            "call",
                                            "shareHistory",
                                            "attachment",
                                            "quote",
                                            "spcRecording",
                                            "confRecording",
                                            "smsInvite",
                                            "giphy",
                                            "voicemail",
                                            "chatInvite",
                                            "mentionNotify",
                                            "stripePayment",
                                            "stripeInvoice",
                                            "hubInvite",
                                            "hubInviteReject",
                                            "hubInviteConfirm",
                                            "hubJoinRequest",
                                            "hubJoinRequestConfirm",
                                            "hubJoinRequestDecline",
                                            "connectRequest",
                                            "connectRequestRejected",
                                            "connectRequestConfirmed",
                                            "contacts",
                                            "nda",
                                            "dropBoxSign",
                                            "poll",
                                            "meetingInvite",
                                            "meetingRemove",
                                            "meetingInfo",
                                            "email",
                                            "teamInvite",
                                            "podcast"};
    static_assert(std::size(names) == size_t(ZazMsgType::podcast) + 1);
    return QStringLiteral("ZazMsgType.") + QLatin1String(names[size_t(type)]);
}

} // namespace TKD::Zaz
