#pragma once
// Two or three chat sessions on one test loop against the local service, started in-process on
// an ephemeral loopback port over TLS with a temporary data folder. The service can be restarted
// on the same folder; the sessions then connect to its new port.
#include "ASIO/EventLoop.h"
#include "TestSupport/DevChat.h"
#include "DevService/Chat/Module.h"
#include "DevService/Server.h"
#include "Records/ZazTestSupport.h"
#include "SSL/SSLEngine.h"
#include "TestSupport/LogCapture.h"
#include "TestSupport/Pump.h"
#include "TestSupport/TempDir.h"
#include "ZAZ/BaseChat.h"
#include "ZAZ/ChatManagerImpl.h"
#include "ZAZ/ChatMessage.h"
#include "ZAZ/GroupChatImpl.h"
#include "ZAZ/Client.h"
#include "ZAZ/ClientImpl.h"
#include "ZAZ/ProgressStatus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <stdlib.h>

namespace ChatE2E {

using TestSupport::drain;
using TestSupport::pumpUntil;

// The event listener of the record tests, keeping also the results of progress events by cookie.
class Listener : public ZazTest::EventListener {
public:
    explicit Listener(std::vector<std::string>& events) : EventListener(events) {}
    void zazStartRoomProgress(uint32_t ch, uint32_t cookie, ZAZ::ProgressStatus* r) override
    {
        results[cookie] = *r;
        EventListener::zazStartRoomProgress(ch, cookie, r);
    }
    void zazChatMessageProgress(uint32_t ch, uint32_t cookie, ZAZ::ProgressStatus* r) override
    {
        results[cookie] = *r;
        EventListener::zazChatMessageProgress(ch, cookie, r);
    }
    void zazHistoryProgress(uint32_t ch, uint32_t cookie, uint32_t kind, ZAZ::ProgressStatus* r) override
    {
        results[cookie] = *r;
        EventListener::zazHistoryProgress(ch, cookie, kind, r);
    }
    void zazRoomJoinProgress(uint32_t ch, uint32_t cookie, ZAZ::ProgressStatus* r) override
    {
        results[cookie] = *r;
        EventListener::zazRoomJoinProgress(ch, cookie, r);
    }
    void loadChatProgress(uint32_t ch, uint32_t cookie, ZAZ::ProgressStatus* r) override
    {
        results[cookie] = *r;
        EventListener::loadChatProgress(ch, cookie, r);
    }
    std::map<uint32_t, ZAZ::ProgressStatus> results;
};

struct Session {
    std::string login;
    uint64_t id = 0;
    std::vector<std::string> events;
    Listener* listener = nullptr;
    RefObj::Ptr<ZAZ::Client> client;
    ZAZ::ClientImpl* impl = nullptr;

    bool has(uint32_t cookie) const { return listener->results.count(cookie) != 0; }
    const ZAZ::ProgressStatus& result(uint32_t cookie) const { return listener->results.at(cookie); }
};

class ChatSessions : public ::testing::Test {
protected:
    static constexpr std::chrono::milliseconds kLimit{5000};

    void SetUp() override
    {
        ASSERT_FALSE(dir.empty());
        startServer();
    }
    void TearDown() override
    {
        for (auto& s : sessions) disconnect(*s);
        sessions.clear();
        drain(loop);
        stopServer();
    }

    void startServer() { ASSERT_TRUE(TestSupport::startQuietChat(server, chat, dir)); }
    void stopServer()
    {
        if (server) server->stop();
        chat.reset();
        server.reset();
    }
    const DevService::Chat::Module::Demo& demo(const std::string& login) const
    {
        const auto& all = chat->demoUsers();
        auto it = std::find_if(all.begin(), all.end(), [&](const auto& d) { return d.login == login; });
        EXPECT_NE(it, all.end()) << login;
        return *it;
    }

    // A new session for the demo user, established.
    Session& open(const std::string& login)
    {
        auto s = std::make_unique<Session>();
        s->login = login;
        sessions.push_back(std::move(s));
        Session& r = *sessions.back();
        connect(r);
        return r;
    }
    void connect(Session& s)
    {
        s.listener = new Listener(s.events);
        s.client = makeRef<ZAZ::Client>(loop, s.listener, std::string("TEST_1.0.0"));
        s.impl = s.client->impl();
        const auto& d = demo(s.login);
        s.id = d.id;
        ZAZ::ClientConnectInfo i;
        i.url = "wss://127.0.0.1:" + std::to_string(server->port()) + chat->settings().path;
        i.login = d.login;
        i.token = d.token;
        s.client->connect(i);
        ASSERT_TRUE(pumpUntil(
            loop, [&] { return s.impl->state() == ZAZ::Established; }, kLimit))
            << s.login;
        ASSERT_TRUE(pumpUntil(
            loop, [&] { return chat->sessionCount(s.id) >= 1; }, kLimit));
    }
    void disconnect(Session& s)
    {
        if (!s.client) return;
        s.client->disconnect();
        pumpUntil(
            loop, [&] { return s.impl->state() == ZAZ::Disconnected; }, kLimit);
        s.client.reset();
        s.impl = nullptr;
        drain(loop);
    }
    // Disconnects and connects again with a new client core (a fresh chat manager).
    void reconnect(Session& s)
    {
        disconnect(s);
        connect(s);
    }
    // Runs until the request's progress arrives.
    bool waitResult(Session& s, uint32_t cookie)
    {
        return pumpUntil(
            loop, [&] { return s.has(cookie); }, kLimit);
    }

    // The private chat with the peer, loaded into the session's chat manager.
    std::unique_ptr<ZAZ::BaseChat> privateChat(Session& s, const Session& peer)
    {
        const UCP::ChatID id = DevService::Chat::Module::privateChatId(s.id, peer.id);
        const uint32_t cookie = s.client->loadChat(0, id, 0);
        EXPECT_TRUE(waitResult(s, cookie));
        EXPECT_EQ(s.result(cookie).code, ZAZ::ProgressStatus::Ok) << s.result(cookie).text;
        return s.client->getChat({id, s.id});
    }
    // The room once the session knows it.
    std::unique_ptr<ZAZ::BaseChat> room(Session& s, const UCP::ChatID& id)
    {
        EXPECT_TRUE(pumpUntil(
            loop,
            [&] {
                return s.impl->chatManager().findGroupChat({id, s.id}) != nullptr;
            },
            kLimit));
        return s.client->getChat({id, s.id});
    }
    uint32_t say(ZAZ::BaseChat& c, const std::string& text)
    {
        auto m = makeRef<ZAZ::ChatMessage>();
        m->text = text;
        return c.sendMessage(*m);
    }
    // The messages of a chat that the session heard outside a history load, as "text from sender",
    // in arrival order: others' live messages and the echoes of its own (history records).
    static std::vector<std::string> heard(const Session& s, const UCP::ChatID& chatId)
    {
        std::vector<std::string> out;
        for (const auto& m : s.listener->messages)
            if (m->key.chatId == chatId && !m->historyLoad && m->history == m->own)
                out.push_back(m->text + " from " + std::to_string(m->senderId));
        return out;
    }

    TestSupport::LogCapture log;
    ASIO::EventLoop loop{false};
    TestSupport::TempDir tmp{"ucc-chat"};
    std::string dir = tmp.path;
    std::unique_ptr<DevService::Server> server;
    std::shared_ptr<DevService::Chat::Module> chat;
    std::vector<std::unique_ptr<Session>> sessions;
};

} // namespace ChatE2E
