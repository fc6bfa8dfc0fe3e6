#pragma once
// ClientTest::applyResolvedInfo: waits (bounded) until the network side has resolved the chat info
// of c, then applies a copy of it to the session's main chats list, as the list does on its own
// once the resolver's event arrives. Session: a test session with w.io, w.ui, until and client.
#include "ZAZ/UI/Chats/AChat.h"
#include "ZAZ/UI/Chats/AChatInfo.h"
#include "ZAZ/UI/Chats/AChatsList.h"
#include "ZAZ/UI/Session/NetClient.h"
#include "ZAZ/UI/Session/Resolver.h"

#include <gtest/gtest.h>

namespace ClientTest {

template <class Session>
void applyResolvedInfo(Session& s, ZAZ::UI::AChat* c)
{
    const ZAZ::UserChatID key = c->chatId();
    ZAZ::UI::NetClient* nc = s.client->netClient();
    RefObj::Ptr<ZAZ::UI::AChatInfo> copy;
    s.until([&] {
        s.w.io.run([&] {
            ZAZ::UI::Resolver* r = nc->needResolver(key.user);
            ZAZ::UI::AChatInfo* info = r ? r->findChatInfo(key) : nullptr;
            if (info && info->isResolved())
                copy = RefObj::Ptr<ZAZ::UI::AChatInfo>::adopt(static_cast<ZAZ::UI::AChatInfo*>(info->makeCopy(*r)));
        });
        return copy != nullptr;
    });
    EXPECT_NE(copy, nullptr);
    if (copy) s.w.ui.run([&] { s.client->mainPersona()->chatsList()->addChat(copy.get()); });
}

} // namespace ClientTest
