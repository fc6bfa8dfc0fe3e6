#pragma once
// A web API with a chat server beside it, linked as the service links them. The chat module lives
// on the server's I/O thread: the fixture reads it there.
#include "ChatIntegration/ChatTestSupport.h"
#include "DevService/Chat/Module.h"
#include "DevService/WebApi/ChatLinks.h"
#include "WebApiIntegration/WebApiSupport.h"

namespace WebApiTest {

struct WebApiWithChat : WebApi {
    void beforeStart() override
    {
        DevService::Chat::Settings cs;
        cs.announceDemo = false;
        chat = DevService::Chat::install(*server, cs);
        DevService::WebApi::linkToChat(*api, chat);
    }
    void TearDown() override
    {
        server->stop();
        chat.reset();
        api.reset();
        server.reset();
    }
    // Signs the account in to the chat server once, which gives it its chat user.
    uint64_t chatUser(int64_t subscription)
    {
        ChatTest::ChatClient c(*server);
        c.login("/chat", std::to_string(subscription), api->issueTokens(subscription).wsToken);
        return server->call([&] {
            auto user = chat->user("account:" + std::to_string(subscription));
            return user ? user->id : uint64_t(0);
        });
    }
    std::shared_ptr<DevService::Chat::Module> chat;
};

} // namespace WebApiTest
