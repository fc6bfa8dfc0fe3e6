#pragma once
// Tallik::Notifications::TeamInviteRequests: the answers to a team invitation and the fetch of its
// details, by the invitation token of the message. The token comes from message data: it goes into
// the query only as an encoded value and into a path only as one encoded segment; a token holding
// "/" or "\", or being "." or "..", is refused and nothing is sent. A successful answer writes
// {"invitation_status": "accept"} or "decline" into the message's user data.
#include "TallikRest/Completion.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace TKD {
class UiContext;
}
namespace TKD::Zaz {
class ZazChat;
}
struct tkd_zaz_msg;

namespace Tallik::Notifications {

struct TeamInviteRequests {
    using OnCompleted = std::function<void(bool)>;

    // The token as one path segment; none for a token that could name another path.
    static std::optional<QString> tokenSegment(const QString& token);
    // The user data of an answer.
    static QString answerData(bool accepted);

    static void accept(TKD::UiContext& ctx, const QString& token, const std::shared_ptr<TKD::Zaz::ZazChat>& chat,
                       tkd_zaz_msg* message, OnCompleted onCompleted = nullptr);
    static void decline(TKD::UiContext& ctx, const QString& token, const std::shared_ptr<TKD::Zaz::ZazChat>& chat,
                        tkd_zaz_msg* message, OnCompleted onCompleted = nullptr);
};

} // namespace Tallik::Notifications
