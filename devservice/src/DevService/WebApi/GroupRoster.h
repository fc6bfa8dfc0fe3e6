#pragma once
// DevService::WebApi::mirrorGroupsToRoster: the web API's groups on the chat server's roster. A
// group a caller makes becomes the roster group of the same id, whose record stands for the
// group's subscription (the same id) and whose owner and first member is the owner account's chat
// user; a member who joins by an answered invite becomes a member of it, and a member the owner
// invites hears of it in the assistant chat ("HubInviteInvitationPending"). Accounts that have no
// chat user yet, and groups the roster does not have, are left out. Runs on the server's I/O thread.
#include <memory>

namespace DevService::Chat {
class Module;
}

namespace DevService::WebApi {

class Module;

void mirrorGroupsToRoster(Module& web, const std::shared_ptr<Chat::Module>& chat);

} // namespace DevService::WebApi
