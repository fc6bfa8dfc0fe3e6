#pragma once
// Tallik::Calls::QuickReplies: the answers the incoming-call screen offers instead of taking a
// call: three texts sent to the caller, or a new message written in the main window; either way
// the ringing call is then declined. The caller is a user (by uid) or a number; the main window
// does the sending (requests 12 to 15). GUI thread only.
#include "TKD/TkdCallSessionImpl.h"
#include "Tallik/Calls/CallMenuElement.h"

#include <QString>

#include <memory>
#include <vector>

namespace TKD {
class UiContext;
}

namespace Tallik::Calls {

class QuickReplies {
public:
    struct Entry {
        QString text;
        bool custom = false;    // opens the chat to write a new message
        bool separator = false; // a line under the entry
    };
    static const std::vector<Entry>& entries();
    // The menu of call: one element per entry, each answering through sendMessageAndHangUp.
    static std::vector<CallMenuElement> produceMenu(TKD::UiContext& ctx,
                                                    const std::shared_ptr<TKD::TkdCallSessionImpl>& call);
    // Sends text (or opens the chat when custom) to the caller through the main window, removes
    // the top overlay item (the menu) and declines the call.
    static void sendMessageAndHangUp(TKD::UiContext& ctx, const std::shared_ptr<TKD::TkdCallSessionImpl>& call,
                                     const QString& text, bool custom);
};

} // namespace Tallik::Calls
