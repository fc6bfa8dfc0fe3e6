#pragma once
// Tallik::Chat::AddMenuActions: what the add menu's entries of other screens run (contact picker,
// new poll, cloud files, meeting request, invoice dialog), set per window by those screens; an
// entry whose action is unset writes a debug line and does nothing. One per window
// (ctx.single). Thread: the UI thread.
#include <functional>

namespace TKD {
class UiContext;
}
namespace TKD::Zaz {
class ZazChat;
}

namespace Tallik::Chat {

class EditorAttachmentsList;

struct AddMenuActions {
    using Action = std::function<void(EditorAttachmentsList&, TKD::Zaz::ZazChat&)>;
    explicit AddMenuActions(TKD::UiContext&) {}

    Action invoice;
    Action poll;
    Action dropbox;
    Action dropboxSign;
    Action meetingRequest;
    Action contact;
};

} // namespace Tallik::Chat
