#pragma once
// DevService::Storage::announceAtChatLogin: the chat server's logins announce this storage. Each
// chat user gets a container of its own (made at its first login) and, at every login, a new
// random Bearer string, of which the storage keeps only the SHA-256. Once the storage module is
// gone, logins announce no storage. A file an edit or deletion takes out of the last message that
// names it is revoked.
#include "DevService/Chat/Module.h"
#include "DevService/Storage/Module.h"

#include <memory>
#include <string>

namespace DevService::Storage {

// The storage user of a chat user.
std::string chatStorageUser(uint64_t chatUserId);

void announceAtChatLogin(Chat::Module& chat, const std::shared_ptr<Module>& storage);

} // namespace DevService::Storage
