#pragma once
// DevService::WebApi::linkNumbersToChat: the web API's number routes on the chat server's number
// book. A number converted through the web API joins its account's book as a converted number
// (type 1) owned by the account's main persona, whose profile then lists it; a number the chat
// server sold from its pool is a number of the service, which the code request refuses. Accounts
// without a chat user yet keep the converted number on the web API only. Runs on the server's I/O
// thread.
#include <memory>

namespace DevService::Chat {
class Module;
}

namespace DevService::WebApi {

class Module;

void linkNumbersToChat(Module& web, const std::shared_ptr<Chat::Module>& chat);

} // namespace DevService::WebApi
