#pragma once
// Tallik::Chat::Messages::MsgUIState: what one item's drawing shares between its parts: the
// address of the link under the pointer (read by the context menu) and whether links react.
// A quoted item shares the state of the quote that shows it.
#include <QString>

namespace Tallik::Chat::Messages {

struct MsgUIState {
    QString hoveredUrl;
    bool linksActive = true;
};

} // namespace Tallik::Chat::Messages
