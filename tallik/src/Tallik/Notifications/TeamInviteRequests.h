#pragma once
// Tallik::Notifications::TeamInviteRequests: what the answers to a team invitation share
// (TeamInviteAcceptRequest, TeamInviteDeclineRequest): the token as one encoded path segment (a
// token holding "/" or "\", or being "." or "..", gives none), the user data a successful answer
// writes into the message ({"invitation_status": "accept"} or "decline"), and the warning of a
// failed answer. UI thread.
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
    // Writes the answer's user data into message of chat.
    static void answered(const std::shared_ptr<TKD::Zaz::ZazChat>& chat, tkd_zaz_msg* message, bool accepted);
    // The warning dialog of a failed answer, with "Ok".
    static void warn(TKD::UiContext& ctx, const QString& text, const QString& title);
};

} // namespace Tallik::Notifications
