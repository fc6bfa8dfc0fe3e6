/*
 * Fits the new bar to the viewport's present rectangle; after a viewport resize, place() has to be
 * called again.
 */
#include "Tallik/Chat/History/ChatScrollBehavior.h"

#include "Tallik/Chat/History/ChatScrollbar.h"

namespace Tallik::Chat::History {

ChatScrollbar* ChatScrollBehavior::buildScrollbar(TKD::UiContext& ctx, ChatScrollPosition& position, QWidget* viewport)
{
    auto* bar = new ChatScrollbar(ctx, position, viewport);
    bar->place(viewport->rect());
    bar->show();
    return bar;
}

} // namespace Tallik::Chat::History
