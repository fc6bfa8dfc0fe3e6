#pragma once
// Tallik::Mw::MainWindowIPCHooks: what the main window's request handler asks of screens and
// services built elsewhere (main window, chat avatars, contact card, phone tab, chat-by-number,
// host lobby, app session). One per window (ctx.single); an unset hook does nothing, answers
// empty, or as noted. Code 18's attendees go through the meetings' hook of the app session.
#include "TKD/TkdAvatarInfo.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace TKD {
class UiContext;
}
namespace TKD::Zaz {
class ZazContact;
} // namespace TKD::Zaz

namespace Tallik::Mw {

struct MainWindowIPCHooks {
    explicit MainWindowIPCHooks(TKD::UiContext&) {}
    static MainWindowIPCHooks& of(TKD::UiContext& ctx);

    // Code 0: "show" or "hide".
    std::function<void(const QString& text)> onZeroIPCCall;
    // Code 2: the avatar descriptions of a chat.
    std::function<QList<TKD::TkdAvatarInfo>(const QString& chatId)> chatAvatarInfo;
    // Code 3: the contact card as the main window's second page.
    std::function<void(const std::shared_ptr<TKD::Zaz::ZazContact>& contact)> showContactInfo;
    // Code 5, after the session took the status: the main window keeps it and redraws.
    std::function<void(const QString& status)> onFraudDetectedStatus;
    // Code 9: a warning dialog; onClosed runs when the user closed it (unset: at once).
    std::function<void(const QString& message, const QString& title, const QString& action,
                       std::function<void()> onClosed)>
        showWarningDialog;
    // Code 9 after the dialog: the app session's logout (unset: the user session's).
    std::function<void(bool revokeSession)> logout;
    // Code 11: the phone tab dials the number.
    std::function<void(const QString& number)> tryDial;
    // Codes 14 and 15: the chat with a number from a persona (14: the persona's uid as chosen by
    // the handler; 15: the sender's uid text as sent, else the client's own).
    std::function<void(const QString& number, const QString& myUid)> openChatForNumber;
    std::function<void(const QString& number, const QString& text, const QString& uid)> sendMessageToChatForNumber;
    // Codes 20 to 22: the session's host lobby.
    std::function<void(std::optional<int64_t> groupId)> setAutoAcceptGroupId;
    std::function<void(int64_t groupId, int64_t masterCallId)> acceptGroup;
    std::function<void(int64_t callSessionId, int64_t targetCallId)> acceptCallById;
};

} // namespace Tallik::Mw
