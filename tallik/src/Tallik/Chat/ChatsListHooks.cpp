/*
 * Fetches the hooks from the context, so its callers share them.
 */
#include "Tallik/Chat/ChatsListHooks.h"

#include "TKD/UiContext.h"

namespace Tallik::Chat {

ChatsListHooks& ChatsListHooks::of(TKD::UiContext& ctx)
{
    return ctx.single<ChatsListHooks>();
}

} // namespace Tallik::Chat
