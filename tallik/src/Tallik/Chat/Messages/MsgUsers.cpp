/*
 * Looks a user up through the chat's owner and its users list, giving null as soon as a link is
 * missing; name then falls back to the session hooks, also when the user is found but has an empty
 * name.
 */
#include "Tallik/Chat/Messages/MsgUsers.h"

#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazChat.h"
#include "TKD/Zaz/ZazMessageHooks.h"
#include "TKD/Zaz/ZazPersona.h"
#include "TKD/Zaz/ZazUser.h"
#include "TKD/Zaz/ZazUsersList.h"

namespace Tallik::Chat::Messages {

std::shared_ptr<TKD::Zaz::ZazUser> MsgUsers::find(const std::shared_ptr<TKD::Zaz::ZazChat>& chat, uint64_t uid)
{
    if (!chat) return nullptr;
    auto owner = chat->owner();
    if (!owner || !owner->usersList()) return nullptr;
    auto u = owner->usersList()->findUser(uid);
    // Id 0 is accepted even when its user is not valid.
    return u && (u->isValid() || uid == 0) ? u : nullptr;
}

QString MsgUsers::name(TKD::UiContext& ctx, const std::shared_ptr<TKD::Zaz::ZazChat>& chat, uint64_t uid)
{
    if (auto u = find(chat, uid); u && !u->name().isEmpty()) return u->name();
    return ctx.single<TKD::Zaz::ZazMessageHooks>().userName(uid);
}

} // namespace Tallik::Chat::Messages
