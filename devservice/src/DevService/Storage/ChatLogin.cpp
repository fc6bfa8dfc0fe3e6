#include "DevService/Storage/ChatLogin.h"

namespace DevService::Storage {

std::string chatStorageUser(uint64_t chatUserId)
{
    return "chat:" + std::to_string(chatUserId);
}

void announceAtChatLogin(Chat::Module& chat, const std::shared_ptr<Module>& storage)
{
    chat.setStorageGrant([weak = std::weak_ptr<Module>(storage)](const Chat::User& u) {
        auto s = weak.lock();
        if (!s) return Chat::StorageGrant{};
        const Module::Credentials c = s->credentials(chatStorageUser(u.id));
        return Chat::StorageGrant{c.baseUrl, c.containerSid, c.bearer};
    });
    // A file's SID is its capability: it is revoked with the last message that names it.
    chat.setFileRevoker([weak = std::weak_ptr<Module>(storage)](const std::string& sid) {
        if (auto s = weak.lock()) s->revoke(sid);
    });
}

} // namespace DevService::Storage
