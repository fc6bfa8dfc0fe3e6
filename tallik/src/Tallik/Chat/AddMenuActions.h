#pragma once
// Tallik::Chat::AddMenuActions: what the add menu's entries of other screens run (cloud files,
// sign request, meeting request) and the send-invoice dialog, set per window by those
// screens; an entry whose action is unset writes a debug line and does nothing. One per window
// (ctx.single). Thread: the UI thread.
#include <QString>

#include <cstdint>
#include <functional>

namespace TKD {
class UiContext;
}
namespace TKD::Zaz {
class ZazChat;
}

namespace Tallik::Chat {

class AttachmentsList;

struct AddMenuActions {
    using Action = std::function<void(AttachmentsList&, TKD::Zaz::ZazChat&)>;
    // Called when the user pays: the amount as an integer (0 when it isn't a number) and the description.
    using InvoiceReport = std::function<void(int64_t amount, const QString& description)>;
    explicit AddMenuActions(TKD::UiContext&) {}

    // Shows the send-invoice dialog; report runs once when the user pays.
    std::function<void(InvoiceReport report)> sendInvoiceDialog;
    Action dropbox;
    Action dropboxSign;
    Action meetingRequest;
};

} // namespace Tallik::Chat
