#pragma once
// DevService::WebApi::mirrorAccountNamesToChat: an account's renamed profile (its own subscription's
// first and last name) on the account's chat user, pushed to the sessions that follow that user.
// Accounts that have no chat user yet are left out: their first login takes the names. Runs on the
// server's I/O thread.
#include <memory>

namespace DevService::Chat {
class Module;
}

namespace DevService::WebApi {

class Module;

void mirrorAccountNamesToChat(Module& web, const std::shared_ptr<Chat::Module>& chat);

} // namespace DevService::WebApi
