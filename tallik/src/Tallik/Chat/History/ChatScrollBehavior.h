#pragma once
// Tallik::Chat::History::ChatScrollBehavior: what the history's list puts around its content when
// it scrolls: the chat's own scrollbar over the viewport's right edge, on every platform (the
// viewport's own scroll bars stay off). The UI thread.
class QWidget;

namespace TKD {
class UiContext;
}

namespace Tallik::Chat::History {

class ChatScrollPosition;
class ChatScrollbar;

class ChatScrollBehavior {
public:
    // A shown scrollbar of position along the right edge of viewport, which owns it.
    static ChatScrollbar* buildScrollbar(TKD::UiContext& ctx, ChatScrollPosition& position, QWidget* viewport);
};

} // namespace Tallik::Chat::History
