#include "DevService/WebApi/ChatLinks.h"

#include "DevService/Chat/Module.h"
#include "DevService/WebApi/Module.h"

namespace DevService::WebApi {

void mirrorAccountNamesToChat(Module& web, const std::shared_ptr<Chat::Module>& chat)
{
    std::weak_ptr<Chat::Module> weak = chat;
    web.onAccountRename([weak](int64_t subscriptionId) {
        if (auto c = weak.lock()) c->followAccountNames(subscriptionId);
    });
}

void linkToChat(Module& web, const std::shared_ptr<Chat::Module>& chat)
{
    mirrorGroupsToRoster(web, chat);
    linkNumbersToChat(web, chat);
    mirrorAccountNamesToChat(web, chat);
}

} // namespace DevService::WebApi
