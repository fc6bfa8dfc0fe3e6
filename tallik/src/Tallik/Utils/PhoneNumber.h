#pragma once
// Tallik::Utils::PhoneNumber: a phone number as a chat partner, through the client's number-lookup
// cache. lookup answers at once from a resolved entry, else after the wait dialog; a number of no
// service user gets the "Not available" warning unless ignoreErrorDialog, when the callback gets
// the entry with user id 0. openChatForNumber selects the private chat with the number's user;
// sendMessaggeToChatForNumber sends a text into it. Only while a user is signed in. GUI thread.
#include "TKD/Zaz/ZazNLCEntry.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

namespace TKD {
class UiContext;
}

namespace Tallik::Utils {

class PhoneNumber {
public:
    using Callback = std::function<void(const TKD::Zaz::ZazNLCEntry& entry)>;

    static void lookup(TKD::UiContext& ctx, const QString& number, Callback callback, bool ignoreErrorDialog = false);
    // myUid: the persona that chats; none, the signed-in user.
    static void openChatForNumber(TKD::UiContext& ctx, const QString& number,
                                  std::optional<uint64_t> myUid = std::nullopt);
    // myUid: the sending persona's user id in decimal, empty for the signed-in user; any other
    // text throws std::invalid_argument before anything is looked up or sent.
    static void sendMessaggeToChatForNumber(TKD::UiContext& ctx, const QString& text, const QString& myUid,
                                            const QString& number);
    // A number for the log: all but its last four characters masked.
    static QString forLog(const QString& number);
};

} // namespace Tallik::Utils
