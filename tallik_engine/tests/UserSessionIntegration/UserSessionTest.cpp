// The user session against the local service over TLS (web API and chat server with one account
// store): the stored identity's session connects with the tokens, becomes the current session on
// the engine thread and lets held bearer calls run; another subscription connects with the chat
// token only; the presence decision; close and destroy; a blocked session stops.
#include "SessionTestUtil/SessionApp.h"
#include "SubscriptionsTestUtil/EngineHarness.h"

#include "ASIO/Processor.h"
#include "DevService/Chat/Module.h"
#include "ClientSupport/PlainChatsLists.h"
#include "DevService/Server.h"
#include "DevService/WebApi/Module.h"
#include "TestSupport/DevChat.h"
#include "TKE/IdentitySection.h"
#include "TKE/REST/Account.h"
#include "TKE/REST/ClientAPIRequiest.h"
#include "TKE/REST/DeviceSessions.h"
#include "TKE/REST/Request.h"
#include "TKE/REST/UIDelegate.h"
#include "TKE/UI/UserSession.h"
#include "UCP/PKT/ClientStatus.h"
#include "ZAZ/Error.h"
#include "ZAZ/UI/Chats/AChatsList.h"
#include "ZAZ/UI/Session/AClient.h"
#include "ZAZ/UI/Chats/AConfChatsList.h"
#include "ZAZ/UI/Session/APersona.h"
#include "ZAZ/UI/Contacts/AUser.h"
#include "ZAZ/UI/Contacts/AUsersList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace SessionTest;
using TestUtil::LogCapture;

namespace {

// A users list that records the users it reports as added or changed (what the C interface
// tells the headers, which redraw on it).
class Users : public ZAZ::UI::AUsersList {
public:
    using AUsersList::AUsersList;
    void onUserAdded(ZAZ::UI::AUser* user) override { changed.push_back(user->userId()); }
    void onUserChanged(ZAZ::UI::AUser* user) override { changed.push_back(user->userId()); }
    void onTmpUserAdded(ZAZ::UI::AUser* user) override { changed.push_back(user->userId()); }
    std::vector<uint64_t> changed;
};

class Persona : public ZAZ::UI::APersona {
public:
    using APersona::APersona;
    ZAZ::UI::AChatsList* createChatsList() override { return new ClientTest::PlainChatsList(m_netClient.get(), m_uid); }
    ZAZ::UI::AUsersList* createUsersList() override { return new Users(m_netClient.get(), m_clientId); }
};

class Session;

// The UC client as the C interface's adapter wires it: its UI thread is the main queue, its state
// changes (ready included) and errors go to the session, its token hooks to the session's refresher.
class Client : public ZAZ::UI::AClient {
public:
    Client(ASIO::EventLoop& loop, TKE::UIQueue& queue, Session& session)
        : AClient(loop, ZAZ::UI::AClient::kDefaultNetFlags, "TEST_1.0.0"), m_queue(queue), m_session(session)
    {}
    ZAZ::UI::APersona* createPersona(uint64_t uid) override { return new Persona(netClient(), uid); }
    ZAZ::UI::AConfChatsList* createConfChatsList(ZAZ::UI::NetClient* nc) override
    {
        return new ClientTest::PlainConfChatsList(nc);
    }
    void postToUI(Callable fn) override { m_queue.post(std::move(fn)); }
    void onStateChanged(uint32_t) override;
    // Ready is a state of the client as the session sees it.
    void onReady() override;
    void onError(const ZAZ::Error& error) override;
    void onAuthTokenUpdated() override;
    void onAuthTokenRevoked() override;

private:
    TKE::UIQueue& m_queue;
    Session& m_session;
};

class Session : public TKE::UI::UserSession {
public:
    Session(ASIO::EventLoop& loop, TKE::UIQueue& queue) : m_loop(loop), m_queue(queue) {}
    TKE::UI::SubscriptionList::Ptr createSubscriptionList() override { return makeRef<TKE::UI::SubscriptionList>(); }
    ZAZ::UI::AClient* createClient() override { return new Client(m_loop, m_queue, *this); }
    TKE::UI::DeviceSessionList::Ptr createDeviceSessionList() override { return makeRef<TKE::UI::DeviceSessionList>(); }
    void selectChat(ZAZ::UI::AChat* chat) override { selected.push_back(chat); }
    void onBlocked(const std::string& reason) override
    {
        blocked = reason;
        UserSession::onBlocked(reason);
    }

    std::vector<ZAZ::UI::AChat*> selected;
    std::optional<std::string> blocked;

private:
    ASIO::EventLoop& m_loop;
    TKE::UIQueue& m_queue;
};

void Client::onStateChanged(uint32_t)
{
    m_session.onClientStateChanged();
}
void Client::onReady()
{
    m_session.onClientStateChanged();
}
void Client::onError(const ZAZ::Error& error)
{
    if ((error.code & 0x800000u) && (error.code & ~0x800000u) == 8) m_session.onBlocked(error.text);
}
void Client::onAuthTokenUpdated()
{
    if (auto* r = m_session.tokenRefresher()) r->onTokenUpdated();
}
void Client::onAuthTokenRevoked()
{
    if (auto* r = m_session.tokenRefresher()) r->onTokenRevoked();
}

class Recorder : public TKE::REST::UIDelegate {
public:
    explicit Recorder(TKE::UIQueue* q) : UIDelegate(TKE::UIQueue::Ptr(q)) {}
    void onCompleted(TKE::REST::Request*) override { ++completed; }
    void onFailed(int32_t, int32_t, const std::string&, const std::string&) override { ++failed; }
    int completed = 0;
    int failed = 0;
};

class BearerGet : public TKE::REST::ClientAPIRequiest<TKE::REST::DeviceSessions> {
public:
    explicit BearerGet(TKE::REST::UIDelegate::Ptr d) : ClientAPIRequiest("DeviceSessions", std::move(d))
    {
        flags |= Bearer;
    }
};

class UserSessionService : public ::testing::Test {
protected:
    void SetUp() override
    {
        TKE::Application::resetRunningForTests();
        LogCapture::get().clear();
        TestUtil::StderrLog::installFromEnv();
        ASSERT_TRUE(TestSupport::startQuietChat(server, chat, dir.file("service"), &api));
        savedEnv = TKE::REST::Environment::get();
        auto& env = TKE::REST::Environment::get();
        env.apiBaseURL = server->baseUrl() + "/api/v4/";
        env.clientId = api->settings().clientId;
        env.clientSecret = api->settings().clientSecret;
        talkURL = "wss://127.0.0.1:" + std::to_string(server->port()) + chat->settings().path;
        app.start();
        app.onEngine([] { TKE::REST::Request::resetStateForTests(); });
        net.start();
        subscription = std::to_string(api->demoSubscriptionId());
        tokens = api->issueTokens(api->demoSubscriptionId(), "desk-1");
    }
    void TearDown() override
    {
        if (session) {
            session->close();
            session->destroy();
            app.runMainUntil([] { return false; }, 20ms);
            session = nullptr;
        }
        // Bearer loads still held for a token end here, not with the process.
        TKE::REST::Request::postFailHeld("test ended");
        app.runMainUntil([] { return false; }, 20ms);
        app.stop();
        net.stop(true);
        TKE::REST::Environment::get() = savedEnv;
        server->stop();
        chat.reset();
        api.reset();
        server.reset();
        TKE::Application::resetRunningForTests();
    }
    void storeIdentity(const std::string& subscriptionId)
    {
        TKE::IdentitySection id;
        app.config->loadSection(id);
        id.subscription_id = subscriptionId;
        id.access_token = tokens.accessToken;
        id.refresh_token = tokens.refreshToken;
        id.expires_at = 4000000000u;
        id.device_id = "desk-1";
        app.config->saveSection(id, 0);
    }
    void startSession(const std::string& url)
    {
        session = makeRef<Session>(net, *app.queue);
        session->init();
        session->start(subscription, tokens.wsToken, url);
    }
    bool waitReady()
    {
        return app.runMainUntil([&] { return session->client()->isReady(); });
    }
    TKE::UI::UserSessionBase* current()
    {
        TKE::UI::UserSessionBase* s = nullptr;
        app.onEngine([&] { s = app.currentSession().get(); });
        return s;
    }
    size_t statusPackets() { return chat->receivedCount(UCP::PKT::ClientStatus::kType); }
    size_t sent(const std::string& line) { return LogCapture::get().count(Log::EVT, line); }

    TestUtil::TempDir dir;
    std::unique_ptr<DevService::Server> server;
    std::shared_ptr<DevService::Chat::Module> chat;
    std::shared_ptr<DevService::WebApi::Module> api;
    TKE::REST::Environment savedEnv;
    std::string talkURL;
    SessionApp app;
    ASIO::Processor net{"NET"};
    std::string subscription;
    DevService::WebApi::Module::Tokens tokens;
    RefObj::Ptr<Session> session;
};

TEST_F(UserSessionService, StoredIdentityConnectsWithItsTokensBecomesCurrentAndRunsHeldCalls)
{
    storeIdentity(subscription);
    TKE::REST::Request::postClearHold();
    auto recorder = makeRef<Recorder>(app.queue);
    auto held = makeRef<BearerGet>(recorder);
    held->send("/sessions", "");
    app.runMainUntil([] { return false; }, 50ms);
    EXPECT_EQ(recorder->completed + recorder->failed, 0) << "held while the token is not valid";

    startSession(talkURL);
    ASSERT_TRUE(waitReady());
    const ZAZ::ClientConnectInfo& s = session->client()->settings();
    EXPECT_EQ(s.login, subscription);
    EXPECT_EQ(s.accessToken, tokens.accessToken);
    EXPECT_EQ(s.refreshToken, tokens.refreshToken);
    EXPECT_EQ(s.expiresAt, 4000000000u);
    EXPECT_EQ(s.apiBase, server->baseUrl() + "/api/v4/");
    EXPECT_EQ(s.clientId, api->settings().clientId);
    EXPECT_EQ(s.deviceId, "desk-1");
    EXPECT_EQ(s.deviceName, "test-desk");
    EXPECT_EQ(s.connectFlag, 1u);
    EXPECT_EQ(s.options, 29u);
    EXPECT_EQ(session->uid(), api->demoSubscriptionId());
    ASSERT_NE(session->tokenRefresher(), nullptr);
    EXPECT_EQ(TKE::REST::Environment::get().refresher, session->tokenRefresher());

    ASSERT_TRUE(app.runMainUntil([&] { return current() == session.get(); }));
    ASSERT_TRUE(app.runMainUntil([&] { return recorder->completed == 1; }));
    ASSERT_TRUE(app.runMainUntil([&] { return !session->deviceSessions()->sessions.empty(); }))
        << "the session's own device-session load ran with the token";

    session->close();
    session->destroy();
    EXPECT_EQ(TKE::REST::Environment::get().refresher, nullptr) << "the refresher goes with the client";
    EXPECT_FALSE(session->hasClient());
    EXPECT_EQ(current(), nullptr);
    EXPECT_EQ(session->subscriptions(), nullptr);
    // A late removal of a session that is no longer current changes nothing.
    app.onEngine([&] { app.unsetUserSession(session.get()); });
    EXPECT_EQ(current(), nullptr);
    session = nullptr;
}

TEST_F(UserSessionService, ARefusedTokenIsRefreshedByTheSessionsClientAndStored)
{
    storeIdentity(subscription);
    startSession(talkURL);
    ASSERT_TRUE(waitReady());
    ASSERT_TRUE(app.runMainUntil([&] { return !session->deviceSessions()->sessions.empty(); }));

    api->failNextBearer(1);
    auto recorder = makeRef<Recorder>(app.queue);
    auto call = makeRef<BearerGet>(recorder);
    call->send("/sessions", "");
    ASSERT_TRUE(app.runMainUntil([&] { return recorder->completed + recorder->failed == 1; }));
    EXPECT_EQ(recorder->completed, 1);
    auto log = api->requestLog();
    EXPECT_EQ(std::count(log.begin(), log.end(), std::string("POST /api/v4/token")), 1);
    TKE::IdentitySection id;
    app.config->loadSection(id);
    EXPECT_NE(id.access_token, tokens.accessToken);
    EXPECT_EQ(id.access_token, session->client()->settings().accessToken) << "the client's new token is stored";
}

TEST_F(UserSessionService, OtherSubscriptionConnectsWithTheChatTokenOnly)
{
    storeIdentity("999");
    startSession(talkURL);
    ASSERT_TRUE(waitReady());
    const ZAZ::ClientConnectInfo& s = session->client()->settings();
    EXPECT_EQ(s.token, tokens.wsToken);
    EXPECT_TRUE(s.accessToken.empty());
    EXPECT_TRUE(s.refreshToken.empty());
    EXPECT_TRUE(s.apiBase.empty());
    EXPECT_EQ(session->tokenRefresher(), nullptr);
    EXPECT_EQ(TKE::REST::Environment::get().refresher, nullptr);
    ASSERT_TRUE(app.runMainUntil([&] { return current() == session.get(); }));
}

TEST_F(UserSessionService, WithoutATalkURLNothingConnects)
{
    storeIdentity(subscription);
    startSession("");
    app.runMainUntil([] { return false; }, 50ms);
    EXPECT_FALSE(session->client()->isConnecting());
    EXPECT_TRUE(session->client()->settings().url.empty());
    EXPECT_EQ(session->tokenRefresher(), nullptr);
    EXPECT_EQ(session->uid(), api->demoSubscriptionId());
    // A presence change has no connection settings to reconnect with.
    session->setOnlineStatus(3);
    EXPECT_TRUE(LogCapture::get().has(Log::WRN, "UC Client never connected, status 3 kept"));
    EXPECT_FALSE(session->client()->isConnecting());
}

TEST_F(UserSessionService, SubscriptionIdMustBeDigitsWithin64Bits)
{
    struct Case {
        std::string id;
        bool connects;
    } cases[] = {{"00" + subscription, true},
                 {std::string(80, '9'), false},
                 {subscription + "x", false},
                 {"", false},
                 {"18446744073709551616", false}};
    for (const Case& c : cases) {
        LogCapture::get().clear();
        session = makeRef<Session>(net, *app.queue);
        session->init();
        session->start(c.id, tokens.wsToken, talkURL);
        EXPECT_TRUE(LogCapture::get().has(Log::INF, "try connect as " + c.id)) << c.id;
        if (c.connects) {
            EXPECT_TRUE(waitReady()) << c.id;
            EXPECT_EQ(session->uid(), api->demoSubscriptionId()) << c.id;
        } else {
            EXPECT_FALSE(session->client()->isConnecting()) << c.id;
            EXPECT_EQ(session->uid(), 0u) << c.id;
            EXPECT_TRUE(LogCapture::get().has(Log::FLT, "bad subscription id, not connected")) << c.id;
        }
        session->close();
        session->destroy();
        app.runMainUntil([] { return false; }, 20ms);
    }
    session = nullptr;
}

TEST_F(UserSessionService, PresenceFollowsTheChosenCodeAndTheCall)
{
    storeIdentity(subscription);
    startSession(talkURL);
    ASSERT_TRUE(waitReady());
    ASSERT_TRUE(app.runMainUntil([&] { return sent("Send 1 (1) online status to server") >= 1; }));
    ASSERT_TRUE(chat->waitReceived(UCP::PKT::ClientStatus::kType, 1, 20s));

    struct Step {
        const char* what;
        int code; // setOnlineStatus(code), or -100 / -101: call starts / ends
        const char* line;
    } steps[] = {
        {"same code", 1, nullptr},
        {"call starts", -100, "Send 5 (1) online status to server"},
        {"call ends", -101, "Send 1 (1) online status to server"},
        {"away", 3, "Send 3 (3) online status to server"},
        {"call while away", -100, "Send 5 (3) online status to server"},
        {"call ends", -101, "Send 3 (3) online status to server"},
    };
    for (const Step& s : steps) {
        LogCapture::get().clear();
        const size_t before = statusPackets();
        if (s.code == -100 || s.code == -101)
            session->setActiveCallStatus(s.code == -100);
        else
            session->setOnlineStatus(s.code);
        if (s.line) {
            EXPECT_EQ(sent(s.line), 1u) << s.what;
            EXPECT_TRUE(chat->waitReceived(UCP::PKT::ClientStatus::kType, before + 1, 20s)) << s.what;
        } else {
            EXPECT_EQ(LogCapture::get().count(Log::EVT, "online status to server"), 0u) << s.what;
            EXPECT_TRUE(LogCapture::get().has(Log::EVT, "Change manual online code from 1 to 1")) << s.what;
        }
    }

    // -1 disconnects; 1 connects again with the settings the client kept.
    session->setOnlineStatus(-1);
    EXPECT_EQ(LogCapture::get().count(Log::EVT, "Send disconnect from server for status -1"), 1u);
    ASSERT_TRUE(app.runMainUntil([&] { return !session->client()->isReady() && !session->client()->autoReconnect(); }));
    LogCapture::get().clear();
    session->setOnlineStatus(1);
    EXPECT_EQ(LogCapture::get().count(Log::EVT, "Start connection from server for status 1"), 1u);
    ASSERT_TRUE(waitReady());
    ASSERT_TRUE(app.runMainUntil([&] { return sent("Send 1 (1) online status to server") >= 1; }));
    EXPECT_EQ(session->client()->settings().accessToken, tokens.accessToken) << "the kept settings";

    // The server drops the session: while the client waits to reconnect, a change is only logged.
    session->client()->delays.reconnectBaseMs = 600000;
    chat->dropAll();
    ASSERT_TRUE(app.runMainUntil([&] { return !session->client()->isReady(); }));
    LogCapture::get().clear();
    session->setOnlineStatus(3);
    EXPECT_EQ(LogCapture::get().count(Log::WRN, "UC Client not ready for status 3"), 1u);
    EXPECT_EQ(LogCapture::get().count(Log::EVT, "online status to server"), 0u);
}

TEST_F(UserSessionService, ChatsOpenThroughTheClient)
{
    storeIdentity(subscription);
    startSession(talkURL);
    ASSERT_TRUE(waitReady());
    session->openPrivateChat(4242);
    ASSERT_EQ(session->selected.size(), 1u);
    ASSERT_NE(session->selected[0], nullptr);
    const uint64_t ownUid = session->client()->ownUid();
    EXPECT_EQ(session->selected[0]->chatId(), ZAZ::UserChatID(ZAZ::ChatID::privateChat(ownUid, 4242), ownUid));

    LogCapture::get().clear();
    const ZAZ::UserChatID group(ZAZ::ChatID(0x1000000000000001ull, 0xABull), 777);
    session->openChat(group, true);
    EXPECT_TRUE(LogCapture::get().has(Log::PNC, "Persona 777 not found for chat G:1000000000000001:AB@777"));
    const ZAZ::UserChatID own(ZAZ::ChatID(0x1000000000000001ull, 0xABull), session->client()->ownUid());
    session->openChat(own, true);
    ASSERT_EQ(session->selected.size(), 2u);
    EXPECT_EQ(session->selected[1]->chatId(), own);
    EXPECT_EQ(session->client()->findChat(own), session->selected[1]) << "kept in the persona's list";
    session->openChatByUCID(own);
    ASSERT_EQ(session->selected.size(), 3u);
    EXPECT_EQ(session->selected[2], session->selected[1]);

    // The own user is the main persona's record in the client.
    ZAZ::UI::AUserInfo* me = session->client()->mainPersona()->user()->infoPtr();
    me->displayName = "Demo User";
    me->email = "demo@example.test";
    me->profile = R"({"virtual_phone":"+15550100","avatar":"https://cdn.test/a.png"})";
    EXPECT_EQ(session->ownDisplayName(), "Demo User");
    EXPECT_EQ(session->ownEmail(), "demo@example.test");
    const TKE::UI::UserSessionBase::OwnProfile caller = session->ownProfile();
    EXPECT_EQ(caller.uid, api->demoSubscriptionId());
    EXPECT_EQ(caller.number, "+15550100");
    EXPECT_EQ(caller.avatar, "https://cdn.test/a.png");

    session->openChatByUCID(ZAZ::UserChatID());
    EXPECT_TRUE(LogCapture::get().has(Log::PNC, "Can't open chat by UCID [" + std::string(48, '0') + "]"));
}

// The service's pushes of the own user carry no names: a saved profile renames the client model's
// own user at once, reported as a change of that user (the headers and the own contacts row follow
// it); a save the service refused leaves the name.
TEST_F(UserSessionService, ASavedProfileRenamesTheOwnUserAtOnceAndARefusedOneDoesNot)
{
    storeIdentity(subscription);
    startSession(talkURL);
    ASSERT_TRUE(waitReady());
    const auto mainId = static_cast<uint64_t>(api->demoSubscriptionId());
    TKE::UI::SubscriptionList* list = session->subscriptions();
    ASSERT_TRUE(app.runMainUntil([&] { return list->findPos(mainId) >= 0; }));
    ZAZ::UI::APersona* main = session->client()->mainPersona();
    auto* users = static_cast<Users*>(main->usersList());
    ASSERT_TRUE(app.runMainUntil([&] { return main->user() != nullptr; }));
    const uint64_t me = main->user()->userId();

    auto save = [&](const std::string& first, const std::string& last) {
        auto recorder = makeRef<Recorder>(app.queue);
        auto request = makeRef<TKE::REST::ProfileUpdateRequest>(recorder, mainId);
        request->data.firstName = first;
        request->data.lastName = last;
        request->setSubscriptionList(list);
        request->start();
        EXPECT_TRUE(app.runMainUntil([&] { return recorder->completed + recorder->failed > 0; }));
        return recorder->completed == 1;
    };
    users->changed.clear();
    ASSERT_TRUE(save("Annabel", "Lee"));
    EXPECT_TRUE(app.runMainUntil([&] { return main->user()->info().displayName == "Annabel Lee"; }));
    EXPECT_EQ(main->user()->info().firstName, "Annabel");
    EXPECT_EQ(main->user()->info().lastName, "Lee");
    EXPECT_NE(std::find(users->changed.begin(), users->changed.end(), me), users->changed.end());
    EXPECT_EQ(session->ownDisplayName(), "Annabel Lee");

    users->changed.clear();
    ASSERT_TRUE(save("Annabel", ""));
    EXPECT_TRUE(app.runMainUntil([&] { return main->user()->info().displayName == "Annabel"; }))
        << "a cleared last name goes too";
    EXPECT_NE(std::find(users->changed.begin(), users->changed.end(), me), users->changed.end());

    api->failNext503(10);
    EXPECT_FALSE(save("Never", "Saved"));
    app.runMainUntil([] { return false; }, 50ms);
    EXPECT_EQ(main->user()->info().displayName, "Annabel");
}

TEST_F(UserSessionService, ABlockedSessionStopsButStaysCurrent)
{
    storeIdentity(subscription);
    startSession(talkURL);
    ASSERT_TRUE(waitReady());
    ASSERT_TRUE(app.runMainUntil([&] { return current() == session.get(); }));
    session->onBlocked("account blocked");
    EXPECT_EQ(session->blocked, std::optional<std::string>("account blocked"));
    ASSERT_TRUE(app.runMainUntil([&] { return !session->client()->isReady(); }));
    EXPECT_FALSE(session->client()->autoReconnect()) << "stopped: no reconnection";
    EXPECT_EQ(current(), session.get()) << "closing stays the UI's decision";
}

} // namespace
