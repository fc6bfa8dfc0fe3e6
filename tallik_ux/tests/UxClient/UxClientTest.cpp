// The interface's client against the local service, through the exports: readiness, the web
// token hand-over to window 1, the connect info, lookups, and nothing after destroy. Every
// callback runs on window 1's UI thread.
#include "UxClient/UxClientWorld.h"
#include "TKD/Call/UxCSList.h"
#include "TKD/Handle.h"

#include "TKE/AppConfig.h"
#include "TKE/Conf/ZAZPhoneCallManager.h"
#include "TKE/EngineThread.h"
#include "TKE/IdentitySection.h"
#include "TKD/UxQueue.h"
#include "ZAZ/Error.h"
#include "ZAZ/CallSessionList.h"
#include "ZAZ/UxClient2.h"
#include "ZAZ/UxUsersList.h"
#include "ZAZ/UI/Session/APersona.h"
#include "ZAZ/UI/Chats/Outbox.h"

using namespace UxClientTest;

namespace {

// Checks the client's exports from end to end: a test posts work to window 1's UI thread with
// onUi, the link's callbacks drop what they saw into the process-wide Recorder, and the test
// thread then compares records, log lines and returned handles. Tests on this fixture start with
// no client and make one themselves, as SetUp only brings up the service, the application and
// window 1. Expected events are awaited with until, while absent ones are checked after settle, so
// that queued work has had its turn. The plain TEST cases further down need no service and call
// the exports directly.
class UxClientLive : public UxClientWorld {};

TEST_F(UxClientLive, BecomesReadyOnWindowOnesQueueWithTheLinksContext)
{
    startReadyClient(alice);
    const auto seen = Recorder::get().all();
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(Recorder::get().offThread(ui->id()), 0u) << "every callback ran on window 1's UI thread";
    for (const Seen& s : seen) {
        // Only "ready" entries carry the link's context in value; a "state" entry holds the new
        // state there. createClient passes context 7, hence the 7 below.
        if (s.what == "ready") {
            EXPECT_EQ(s.value, 7u) << "the link's context reaches the callback";
        }
    }
    EXPECT_GE(Recorder::get().count("state"), 1u) << "state changes reached the link";
    int32_t ready = 0;
    uint64_t uid = 0;
    onUi([&] {
        ready = tkd_zaz_cli_isReady(client);
        uid = tkd_zaz_cli_myUID(client);
    });
    EXPECT_EQ(ready, 1);
    EXPECT_EQ(uid, alice.id);
}

TEST_F(UxClientLive, TokenRefreshSendsRequest8ThenTheUpdateSends10AndStoresTheTokens)
{
    // SetUp leaves window 1 without a link, so it must be set before the token calls or their
    // requests are dropped.
    onUi([&] {
        tkd_wnd_Link link = windowLink();
        tkd_wnd_setLink(1, &link);
    });
    startReadyClient(alice);
    onUi([&] { ux().onTokenRefreshStarted(); });
    onUi([&] { ux().onTokenUpdated("fresh-access", "fresh-refresh", 1800000000u); });
    // Requests may arrive after onUi has returned, so the test waits for both before it compares
    // their order.
    ASSERT_TRUE(until([] { return Recorder::get().names("request").size() >= 2; }));
    EXPECT_EQ(Recorder::get().names("request"), (std::vector<std::string>{"request 8", "request 10"}));
    EXPECT_EQ(Recorder::get().offThread(ui->id()), 0u);

    // A fresh section filled from the configuration shows what was stored, not what the client
    // still holds in memory.
    TKE::IdentitySection identity;
    TKE::AppConfig::instance()->loadSection(identity);
    EXPECT_EQ(identity.access_token, "fresh-access");
    EXPECT_EQ(identity.refresh_token, "fresh-refresh");
    EXPECT_EQ(identity.expires_at, 1800000000u);
}

TEST_F(UxClientLive, RevokedTokenSendsRequest9)
{
    onUi([&] {
        tkd_wnd_Link link = windowLink();
        tkd_wnd_setLink(1, &link);
    });
    startReadyClient(alice);
    onUi([&] { ux().onTokenRefreshStarted(); });
    onUi([&] { ux().onTokenRevoked(); });
    ASSERT_TRUE(until([] { return Recorder::get().names("request").size() >= 2; }));
    EXPECT_EQ(Recorder::get().names("request"), (std::vector<std::string>{"request 8", "request 9"}));
}

TEST_F(UxClientLive, TokenRequestWithoutAMainWindowLinkIsDroppedAndTheRestStillRuns)
{
    startReadyClient(alice);
    onUi([&] { ux().onTokenUpdated("a2", "r2", 5u); });
    // An empty list proves something only once the queued work has run, so the queues are settled
    // before the check.
    settle();
    EXPECT_TRUE(Recorder::get().names("request").empty());
    TKE::IdentitySection identity;
    TKE::AppConfig::instance()->loadSection(identity);
    EXPECT_EQ(identity.access_token, "a2") << "the tokens are stored all the same";
}

TEST_F(UxClientLive, NothingReachesTheUIAfterDestroy)
{
    startReadyClient(alice);
    destroyClient();
    // destroyClient has already settled the queues, so callbacks that were under way are part of
    // this count and only later ones would raise it.
    const size_t before = Recorder::get().all().size();
    server->stop();
    // settle runs the UI queue first and the main thread after it. The second round catches a UI
    // task that the first round's main-thread work has posted.
    settle();
    settle();
    EXPECT_EQ(Recorder::get().all().size(), before) << "no callback after tkd_zaz_cli_destroy";
}

TEST_F(UxClientLive, TheClientsPhoneCallManagerIsTheProcessWideOneUntilTheClientEnds)
{
    auto onEngine = [](const std::function<void()>& fn) {
        // The posted task shares ownership of the promise, so set_value still has a live promise
        // if the wait below gives up after 5 seconds.
        auto done = std::make_shared<std::promise<void>>();
        auto future = done->get_future();
        TKE::EngineThread::instance()->post([fn, done] {
            fn();
            done->set_value();
        });
        ASSERT_EQ(future.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    };
    startReadyClient(alice);
    TKE::Conf::ZAZPhoneCallManager* during = nullptr;
    onEngine([&] { during = TKE::Conf::ZAZPhoneCallManager::instance(); });
    EXPECT_NE(during, nullptr);
    destroyClient();
    // Starts as the non-null manager, so a lookup that never ran can't pass for the expected null.
    TKE::Conf::ZAZPhoneCallManager* after = during;
    onEngine([&] { after = TKE::Conf::ZAZPhoneCallManager::instance(); });
    EXPECT_EQ(after, nullptr) << "a signed-out client's calls reach no manager";
}

TEST_F(UxClientLive, UnknownPersonaIsCreatedAndAnnouncedBeforeTheExportReturns)
{
    startReadyClient(alice);
    const uint64_t personaId = bob.id;
    void* persona = nullptr;
    size_t announcedBefore = 0;
    onUi([&] {
        persona = tkd_zaz_cli_persona(client, personaId);
        // Read in the same UI task as the export. A callback merely queued for this thread could
        // not have run yet, so a count of 1 means it ran inside the call.
        announcedBefore = Recorder::get().count("personaAdded");
    });
    ASSERT_NE(persona, nullptr);
    EXPECT_EQ(announcedBefore, 1u) << "onPersonaAdded ran inside the export";
    void* again = nullptr;
    void* main = nullptr;
    onUi([&] {
        again = tkd_zaz_cli_persona(client, personaId);
        // Persona id 0 stands for the main persona.
        main = tkd_zaz_cli_persona(client, 0);
    });
    EXPECT_EQ(again, persona);
    EXPECT_EQ(main, static_cast<void*>(ux().mainPersona()));
    // Still 1 after three lookups: neither the repeated id nor id 0 announces a persona again.
    EXPECT_EQ(Recorder::get().count("personaAdded"), 1u);
    EXPECT_TRUE(ZAZ::UxClient::hasPersonas());
}

TEST_F(UxClientLive, TheWindowsCallListGoesToTheMainPersonasUsersListThroughAnAdapter)
{
    startReadyClient(alice);
    // The handle the UI registers is its window's call list, not a users-list interface.
    auto list = RefObj::Ptr<TKD::Call::UxCSList>::adopt(new TKD::Call::UxCSList(nullptr));
    ZAZ::UxUsersList* users = nullptr;
    ZAZ::CallSessionList* kept = nullptr;
    onUi([&] {
        tkd_zaz_cli_setCSList(client, TKD::handleOf<tkd_csl>(list.get()));
        users = dynamic_cast<ZAZ::UxUsersList*>(ux().mainPersona()->usersList());
        kept = users ? users->csList() : nullptr;
        if (kept) kept->updateUser(nullptr); // reaches the list
    });
    // Also stops the test when the cast above gave null, because users is dereferenced without a
    // check further down.
    ASSERT_NE(kept, nullptr);
    EXPECT_NE(static_cast<void*>(kept), static_cast<void*>(list.get()));
    EXPECT_EQ(kept->refCount(), 1) << "the users list holds the adapter alone";
    // One reference is the test's own Ptr and the other is the adapter's. Clearing the list below
    // releases the adapter and brings the count back to 1.
    EXPECT_EQ(list->refCount(), 2) << "the adapter holds the list";
    onUi([&] {
        tkd_zaz_cli_setCSList(client, nullptr);
        kept = users->csList();
    });
    EXPECT_EQ(kept, nullptr);
    EXPECT_EQ(list->refCount(), 1);
}

TEST_F(UxClientLive, PrivateChatOfAnUnknownPersonaIsNullWithAPanicLine)
{
    startReadyClient(alice);
    tkd_zaz_chat* chat = nullptr;
    void* mine = nullptr;
    onUi([&] {
        chat = tkd_zaz_cli_privateChat(client, 424242, bob.id);
        // Same peer, but with the main persona: this call succeeds, so the null above comes from
        // the persona id and not from bob.
        mine = tkd_zaz_cli_privateChat(client, 0, bob.id);
    });
    EXPECT_EQ(chat, nullptr);
    EXPECT_TRUE(LogCapture::get().has(Log::PNC, "Persona 424242 not found"));
    EXPECT_NE(mine, nullptr);
}

TEST_F(UxClientLive, UserChatIdTextFindsTheChatOnlyAtExactly48Digits)
{
    startReadyClient(alice);
    tkd_zaz_chat* chat = nullptr;
    std::string cid;
    onUi([&] {
        chat = tkd_zaz_cli_privateChat(client, 0, bob.id);
        NativeText out("");
        // text copies the characters into cid, which therefore stays valid after out frees its
        // native string at the end of this task.
        cid = text(tkd_zaz_chat_myCID(chat, out.handle()));
    });
    ASSERT_EQ(cid.size(), 48u);
    struct Case {
        std::string text;
        // The lengths are 48, 47 and 49: the real id, one digit short and one digit over. The long
        // one begins with the valid id, so a lookup that ignored the tail would wrongly find the
        // chat.
        bool found;
    } cases[] = {{cid, true}, {cid.substr(0, 47), false}, {cid + "0", false}};
    for (const Case& c : cases) {
        void* found = nullptr;
        onUi([&] {
            NativeText t(c.text);
            found = tkd_zaz_cli_findUserChat(client, t.handle());
        });
        EXPECT_EQ(found, c.found ? chat : nullptr) << c.text.size() << " digits";
    }
    EXPECT_TRUE(LogCapture::get().has(Log::PNC, "invalid user chat ID string"));
}

// The request callback is a plain function without a context argument, so it passes its client on
// through this global. It is atomic because window 2's UI thread writes it while the test thread
// polls it.
std::atomic<void*> g_client2{nullptr};

// Window 2's UI answers request 1 with its client, inside the call.
void conferenceRequest(uint32_t code, uint32_t, uint32_t, const char*, int32_t)
{
    record("conference request " + std::to_string(code));
    // The client has to be made during the call: outside such a request tkd_zaz_cli2_create
    // returns null, as the test below checks.
    if (code == 1) g_client2.store(tkd_zaz_cli2_create());
}

TEST_F(UxClientLive, ConferenceWindowIsRetriedUntilItsUIIsReadyThenGetsItsClient)
{
    // conferenceWindow registers window 1 first, which is why this window gets id 2.
    TestWindow::Ptr conference = conferenceWindow();
    ASSERT_EQ(conference->id(), 2u);
    auto channel2 = makeRef<TestChannel>();
    channel2->setEngine(this);
    conference->setQueue(makeRef<TKD::UxQueue>(channel2));
    // Window 2 gets its own channel, queue and UI thread. It has no link yet, and that keeps the
    // client retrying.
    auto ui2 = std::make_unique<UiThread>(conference.get(), channel2);
    g_client2.store(nullptr);

    createClient();
    // Real 250 ms timers on the client's loop: a bounded wait for the retries.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The text must match the logged line letter for letter, odd spelling included. Three lines
    // show a repeating retry, and at 250 ms apart they take under a second of the 20 allowed.
    while (LogCapture::get().count(Log::DBG, "window not yeat ready, retray in 250 ms") < 3 &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    EXPECT_GE(LogCapture::get().count(Log::DBG, "window not yeat ready, retray in 250 ms"), 3u);
    EXPECT_EQ(tkd_zaz_cli2_create(), nullptr) << "no network client is being handed over";
    EXPECT_TRUE(LogCapture::get().has(Log::PNC, "Fail create client2, netclient is NULL"));

    tkd_wnd_Link link{};
    link.onRequest = conferenceRequest;
    conference->setLink(link);
    const auto handed = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!g_client2.load() && std::chrono::steady_clock::now() < handed) {
        // The test thread is also the application's main thread, so it must keep running main
        // tasks while it waits; it yields only when there were none.
        if (app->runMain() == 0) std::this_thread::yield();
    }
    tkd_zaz_cli2* second = TKD::handleOf<tkd_zaz_cli2>(g_client2.load());
    ASSERT_NE(second, nullptr) << "request 1 reached window 2 and its UI made the client";
    void* mainNet = nullptr;
    onUi([&] { mainNet = tkd_zaz_cli_netClient(client); });
    // Both clients answer with the same network client: the second window shares the connection
    // and opens none of its own.
    EXPECT_EQ(tkd_zaz_cli2_netClient(second), mainNet);
    EXPECT_EQ(UxClientTest::Recorder::get().count("conference request 1"), 1u);

    // The client belongs to window 2's UI thread: freed there.
    auto freed = std::make_shared<std::promise<void>>();
    // onUi serves window 1 only, so this task is posted to window 2's queue by hand with its own
    // promise.
    conference->queue()->post([second, freed] {
        delete TKD::objectOrNull<ZAZ::UxClient2>(second);
        freed->set_value();
    });
    auto future = freed->get_future();
    while (future.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        if (app->runMain() == 0) std::this_thread::yield();
    // The UI thread ends before the link and queue it works with are taken away. The window itself
    // lives as long as the process, so both must be cleared here.
    ui2.reset();
    conference->resetLink();
    conference->setQueue(nullptr);
}

TEST(UxConnectInfo, StartsWithConnectOnOptions13AndSwapsItsTexts)
{
    auto* info = tkd_zaz_cci_create();
    ASSERT_NE(info, nullptr);
    auto* record = TKD::objectOrNull<ZAZ::ClientConnectInfo>(info);
    EXPECT_EQ(record->connectFlag, 1u);
    EXPECT_EQ(record->options, 13u);
    EXPECT_TRUE(record->url.empty() && record->login.empty() && record->token.empty());
    EXPECT_EQ(record->expiresAt, 0u);
    {
        NativeText u("wss://h/ucp");
        tkd_zaz_cci_swapURL(info, u.handle());
        EXPECT_EQ(record->url, "wss://h/ucp");
        // A swap exchanges both texts: the url was empty before, so u now holds the empty text.
        EXPECT_EQ(text(tkd_stdStringVal(u.handle())), "") << "the caller gets the former text";
    }
    tkd_zaz_cci_destroy(info);
    tkd_zaz_cci_destroy(nullptr);
}

TEST(UxConnectInfo, NamedFieldsTakeTheSwappedTextsAndStartEmpty)
{
    auto* info = tkd_zaz_cci_create();
    ASSERT_NE(info, nullptr);
    NativeText url("wss://h/ucp"), login("alice"), token("s3");
    tkd_zaz_cci_swapURL(info, url.handle());
    tkd_zaz_cci_swapLogin(info, login.handle());
    tkd_zaz_cci_swapToken(info, token.handle());
    // Refers into info, so it may be read only until the destroy at the end.
    const ZAZ::ClientConnectInfo& r = *TKD::objectOrNull<ZAZ::ClientConnectInfo>(info);
    struct Field {
        const char* name;
        // A pointer to member lets one loop read each field by table row. The ten fields that were
        // not swapped must stay empty, which would expose a swap that lands in the wrong field.
        std::string ZAZ::ClientConnectInfo::*member;
        const char* expected;
    };
    const Field fields[] = {
        {"url", &ZAZ::ClientConnectInfo::url, "wss://h/ucp"},
        {"login", &ZAZ::ClientConnectInfo::login, "alice"},
        {"token", &ZAZ::ClientConnectInfo::token, "s3"},
        {"accessToken", &ZAZ::ClientConnectInfo::accessToken, ""},
        {"refreshToken", &ZAZ::ClientConnectInfo::refreshToken, ""},
        {"apiBase", &ZAZ::ClientConnectInfo::apiBase, ""},
        {"clientId", &ZAZ::ClientConnectInfo::clientId, ""},
        {"clientSecret", &ZAZ::ClientConnectInfo::clientSecret, ""},
        {"deviceText1", &ZAZ::ClientConnectInfo::deviceText1, ""},
        {"deviceId", &ZAZ::ClientConnectInfo::deviceId, ""},
        {"deviceText3", &ZAZ::ClientConnectInfo::deviceText3, ""},
        {"deviceText4", &ZAZ::ClientConnectInfo::deviceText4, ""},
        {"deviceName", &ZAZ::ClientConnectInfo::deviceName, ""},
    };
    for (const Field& f : fields) EXPECT_EQ(r.*f.member, f.expected) << f.name;
    EXPECT_TRUE(r.connectFlag);
    EXPECT_EQ(r.expiresAt, 0u);
    EXPECT_EQ(r.options, 13u);
    tkd_zaz_cci_destroy(info);
}

TEST(UxClientErrors, NullRecordsReadAsZeroAndEmpty)
{
    EXPECT_EQ(tkd_zaz_error_type(nullptr), 0u);
    EXPECT_EQ(tkd_zaz_error_code(nullptr), 0);
    EXPECT_EQ(tkd_zaz_error_message(nullptr).len, 0);
    // The constructor takes the type and set takes code and message. Type 3 and code 8 differ, so
    // mixed-up getters would show.
    ZAZ::Error error(3);
    std::string t = "refused";
    error.set(8, t);
    EXPECT_EQ(tkd_zaz_error_type(TKD::handleOf<tkd_zaz_error>(&error)), 3u);
    EXPECT_EQ(tkd_zaz_error_code(TKD::handleOf<tkd_zaz_error>(&error)), 8);
    EXPECT_EQ(text(tkd_zaz_error_message(TKD::handleOf<tkd_zaz_error>(&error))), "refused");
}

TEST(UxClientExports, NullClientIsLoggedAndAnswersZero)
{
    // The log capture is shared by the whole process and this test has no fixture to clear it, so
    // older lines are removed first.
    LogCapture::get().clear();
    EXPECT_EQ(tkd_zaz_cli_isReady(nullptr), 0);
    EXPECT_EQ(tkd_zaz_cli_persona(nullptr, 1), nullptr);
    EXPECT_TRUE(LogCapture::get().has(Log::FLT, "tkd_zaz_cli_isReady"));
    tkd_zaz_cli_destroy(nullptr);
}

} // namespace

namespace {

// Held back by a silent service, a text sent through the export is on disk in the outbox of the
// account in the data folder when the client is gone.
TEST_F(UxClientLive, UnacknowledgedTextIsKeptInTheDataFoldersOutbox)
{
    startReadyClient(alice);
    // Here chat is the fixture's service module. It falls silent only after the client is ready,
    // so signing in is unaffected and just the text stays unacknowledged.
    chat->setSilent(true);
    const std::string text = "held back by the service";
    onUi([&] {
        auto* c = tkd_zaz_cli_privateChat(client, 0, bob.id);
        // Inside a lambda a failed ASSERT leaves the lambda only; the test itself goes on after
        // onUi.
        ASSERT_NE(c, nullptr);
        NativeText t(text);
        EXPECT_NE(tkd_zaz_chat_sendMessage(c, t.handle()), nullptr);
    });
    destroyClient();
    // SetUp makes dir.path + "/app" the data folder, and the file name ends in the account's id:
    // for id 5 it would be var/outbox-5. It is read only after the client is destroyed.
    ZAZ::UI::Outbox box(dir.path + "/app/var/outbox-" + std::to_string(alice.id));
    box.load();
    ASSERT_EQ(box.entries().size(), 1u);
    EXPECT_EQ(box.entries()[0].text, text);
    chat->setSilent(false);
}

} // namespace
