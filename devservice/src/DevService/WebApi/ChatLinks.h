#pragma once
// The web API's hooks on the chat server, each run on the server's I/O thread. Accounts that have
// no chat user yet are left out: their first login takes what the web API holds.
//
// - mirrorGroupsToRoster: a group a caller makes becomes the roster group of the same id, whose
//   record stands for the group's subscription and whose owner and first member is the owner
//   account's chat user; a member who joins by an answered invite becomes a member of it, and a
//   member the owner invites hears of it in the assistant chat ("HubInviteInvitationPending").
//   Groups the roster does not have are left out.
// - linkNumbersToChat: a number converted through the web API joins its account's book as a
//   converted number (type 1) owned by the account's main persona, whose profile then lists it; a
//   number the chat server sold from its pool is a number of the service, which the code request
//   refuses. Without a chat user the converted number stays on the web API only.
// - mirrorAccountNamesToChat: an account's renamed profile (its own subscription's first and last
//   name) on the account's chat user, pushed to the sessions that follow that user.
// - linkToChat: all three, as the service runs them.
#include <memory>

namespace DevService::Chat {
class Module;
}

namespace DevService::WebApi {

class Module;

void mirrorGroupsToRoster(Module& web, const std::shared_ptr<Chat::Module>& chat);
void linkNumbersToChat(Module& web, const std::shared_ptr<Chat::Module>& chat);
void mirrorAccountNamesToChat(Module& web, const std::shared_ptr<Chat::Module>& chat);
void linkToChat(Module& web, const std::shared_ptr<Chat::Module>& chat);

} // namespace DevService::WebApi
