// The user session through the exports against the local service: start connects the client
// with the stored identity and loads the subscriptions and device sessions; the records and their
// bounds; the online status; the self-update; blocking; nothing reaches the UI after stop.
#include "UxServiceSupport/UxServiceFixture.h"
#include "TKD/Handle.h"

#include "TKD/UxUserSession.h"
#include "TKE/UpdateService.h"
#include "ZAZ/UI/Session/AClient.h"

#include <cstring>
#include <filesystem>

using namespace UxService;

namespace {

// The running test's subscription list, read by onBlocked.
tkd_sl* g_subscriptions = nullptr;

void onBlocked(const char* reason, uint32_t length)
{
    Journal::get().add("blocked " + std::string(reason, length) + " uid " +
                       std::to_string(g_subscriptions ? tkd_sl_uid(g_subscriptions) : 1));
}
void onRecentChanged()
{
    Journal::get().add("recent");
}
void onCallForChatClosed(uint64_t first, uint64_t second)
{
    Journal::get().add("call closed " + std::to_string(first) + ":" + std::to_string(second));
}
void selectChat(tkd_zaz_chat* chat)
{
    Journal::get().add(chat ? "select chat" : "select null");
}
void onSubscriptionChanged(uint64_t id)
{
    Journal::get().add("subscription " + std::to_string(id));
}
void onSessionRevoked(uint32_t id)
{
    Journal::get().add("revoked " + std::to_string(id));
}
void onSessionsChanged()
{
    Journal::get().add("sessions changed");
}

const tkd_us_UxLink kSessionLink{onBlocked, onRecentChanged, onCallForChatClosed, selectChat};
const tkd_sl_Link kSubscriptionsLink{onSubscriptionChanged};
const tkd_dsl_Link kDeviceSessionsLink{onSessionRevoked, onSessionsChanged};

template <class T>
bool allZero(const T& record)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(&record);
    for (size_t i = 0; i < sizeof(T); ++i)
        if (bytes[i] != 0) return false;
    return true;
}

class UserSession : public Fixture {
protected:
    void TearDown() override
    {
        if (session) onUi([&] { tkd_us_stop(session); });
        session = nullptr;
        g_subscriptions = nullptr;
        Fixture::TearDown();
    }
    // Creates the session with the stored identity, links its lists and starts it.
    void start()
    {
        storeIdentity();
        onUi([&] {
            session = tkd_us_create(&kSessionLink);
            ASSERT_NE(session, nullptr);
            subscriptions = tkd_us_subscriptions(session);
            deviceSessions = tkd_us_deviceSessions(session);
            g_subscriptions = subscriptions;
            tkd_sl_setLink(subscriptions, &kSubscriptionsLink);
            tkd_dsl_setLink(deviceSessions, &kDeviceSessionsLink);
            // The widget list loads at once here (a parameter of the list).
            TKD::objectOrNull<TKD::UxSubscriptionList>(subscriptions)->widgetsDelayMs = 0;
            Str id(std::to_string(api->demoSubscriptionId())), ws(tokens.wsToken), url(talkURL);
            tkd_us_start(session, id.h(), ws.h(), url.h());
        });
    }
    bool clientReady()
    {
        return onUiValue<bool>([&] {
            auto* client = TKD::objectOrNull<ZAZ::UI::AClient>(tkd_us_ucClient(session));
            return client && client->isReady();
        });
    }
    uint64_t demo() const { return static_cast<uint64_t>(api->demoSubscriptionId()); }

    tkd_us* session = nullptr;
    tkd_sl* subscriptions = nullptr;
    tkd_dsl* deviceSessions = nullptr;
};

TEST_F(UserSession, StartConnectsTheClientAndLoadsTheListsWithTheirRecords)
{
    start();
    ASSERT_TRUE(waitFor([&] { return clientReady(); })) << "the client is ready";
    // The main subscription's details come with the UI's refresh (or the chat server's version).
    onUi([&] { tkd_sl_refreshSubscription(subscriptions, demo()); });
    ASSERT_TRUE(waitLine("subscription " + std::to_string(demo())));
    ASSERT_TRUE(waitLine("sessions changed"));
    ASSERT_TRUE(waitFor([&] { return onUiValue<int32_t>([&] { return tkd_sl_listSize(subscriptions); }) == 2; }))
        << "the main subscription and the demo persona";

    tkd_SubscriptionInfo main{}, persona{}, before{}, past{};
    std::string first, last, bio, personaBio;
    int32_t size = 0;
    onUi([&] {
        size = tkd_sl_listSize(subscriptions);
        main = tkd_sl_at(subscriptions, 0);
        persona = tkd_sl_at(subscriptions, 1);
        before = tkd_sl_at(subscriptions, -1);
        past = tkd_sl_at(subscriptions, size);
        first = str(main.firstName);
        last = str(main.lastName);
        bio = str(main.bio);
        personaBio = str(persona.bio);
    });
    EXPECT_EQ(tkd_sl_uid(subscriptions), demo());
    EXPECT_EQ(main.id, demo());
    EXPECT_EQ(main.category, 0u);
    EXPECT_EQ(first, "Demo");
    EXPECT_EQ(last, "User");
    EXPECT_EQ(bio, "Demo account");
    EXPECT_EQ(main.isReady, 1u);
    EXPECT_EQ(main.denySearchByName, 0u);
    EXPECT_EQ(persona.category, 1u);
    EXPECT_EQ(personaBio, "A persona of the demo account") << "a widget's bio is its description";
    EXPECT_TRUE(allZero(before)) << "index -1: 240 zero bytes";
    EXPECT_TRUE(allZero(past)) << "index = size: 240 zero bytes";
    EXPECT_EQ(onUiValue<int32_t>([&] { return tkd_sl_findPos(subscriptions, persona.id); }), 1);
    EXPECT_EQ(onUiValue<int32_t>([&] { return tkd_sl_findPos(subscriptions, demo() + 1000); }), -1);

    // Items outside their counts answer zero records (logged), never read past the end.
    UxTest::LogCapture::get().clear();
    tkd_PhoneNumberInfo number{};
    tkd_SocialIdInfo social{};
    tkd_EString configuration{};
    onUi([&] {
        number = tkd_sl_atNumber(subscriptions, 0, static_cast<int32_t>(main.numbersCount));
        social = tkd_sl_atSocialId(subscriptions, 0, -1);
        configuration = tkd_sl_configuration(subscriptions, size);
    });
    EXPECT_TRUE(allZero(number));
    EXPECT_TRUE(allZero(social));
    EXPECT_EQ(configuration.len, 0);
    EXPECT_EQ(UxTest::LogCapture::get().count(Log::PNC, "TKD:: no "), 3u);

    // Device sessions: this desk's among them; an empty device id matches none.
    Str desk("ux-desk-1"), empty;
    int32_t pos = onUiValue<int32_t>([&] { return tkd_dsl_findDevicePos(deviceSessions, desk.h()); });
    ASSERT_GE(pos, 0);
    EXPECT_EQ(onUiValue<int32_t>([&] { return tkd_dsl_findDevicePos(deviceSessions, empty.h()); }), -1);
    std::string deviceId, deviceName;
    tkd_DeviceSession past2{};
    onUi([&] {
        tkd_DeviceSession s = tkd_dsl_at(deviceSessions, pos);
        deviceId = str(s.deviceId);
        past2 = tkd_dsl_at(deviceSessions, tkd_dsl_listSize(deviceSessions));
    });
    EXPECT_EQ(deviceId, "ux-desk-1");
    EXPECT_TRUE(allZero(past2));
    EXPECT_EQ(Journal::get().offThread(), 0) << "every callback ran on window 1's UI thread";
}

TEST_F(UserSession, OnlineStatusIsKeptAndAnUnchangedValueSendsNothing)
{
    start();
    ASSERT_TRUE(waitFor([&] { return clientReady(); }));
    EXPECT_EQ(onUiValue<int32_t>([&] { return tkd_us_manualOnlineStatus(session); }), 1);
    auto& log = UxTest::LogCapture::get();
    const size_t sent = log.count(Log::EVT, "online status to server");
    onUi([&] { tkd_us_setOnlineStatus(session, 1); });
    EXPECT_EQ(log.count(Log::EVT, "online status to server"), sent) << "the current value changes nothing";
    onUi([&] { tkd_us_setOnlineStatus(session, 3); });
    EXPECT_EQ(onUiValue<int32_t>([&] { return tkd_us_manualOnlineStatus(session); }), 3);
    EXPECT_TRUE(log.has(Log::EVT, "Send 3 (3) online status to server"));
}

TEST_F(UserSession, OnlyTheClientBecomingReadyRunsTheReadyStepNotItsStateChanges)
{
    auto& log = UxTest::LogCapture::get();
    log.clear();
    start();
    ASSERT_TRUE(waitFor([&] { return clientReady(); }));
    ASSERT_TRUE(waitFor([&] { return log.count(Log::EVT, "Send 1 (1) online status to server") > 0; }));
    // Connecting, authenticated and established came before: none of them fixed the session up.
    EXPECT_EQ(log.count(Log::DBG, "UserSession::fixUpReady"), 1u);
    EXPECT_EQ(log.count(Log::EVT, "online status to server"), 1u);
}

TEST_F(UserSession, SubscriptionRefreshReloadsTheMainOne)
{
    start();
    ASSERT_TRUE(waitFor([&] { return clientReady(); }));
    onUi([&] { tkd_sl_refreshSubscription(subscriptions, demo()); });
    ASSERT_TRUE(waitLine("subscription " + std::to_string(demo())));
    Journal::get().clear();
    // Changed behind the list's back, then refreshed by the UI.
    {
        tkd_rest* spu = onUiValue<tkd_rest*>([&] {
            return tkd_rest_spu_create(TKD::handleOf<tkd_queue>(window->queue().get()), demo());
        });
        Str first("Dora"), last("User"), bio("Demo account"), email(""), avatar("");
        onUi([&] {
            tkd_rest_subr_swapInfo(spu, first.h(), last.h(), bio.h(), email.h(), avatar.h(), 0);
            tkd_rest_spu_start(spu);
        });
        ASSERT_TRUE(waitFor([&] {
            for (const auto& l : api->requestLog())
                if (l.rfind("PATCH /api/v4/tallik/subscriptions/", 0) == 0) return true;
            return false;
        }));
        onUi([&] { tkd_rest_destroy(spu); });
    }
    onUi([&] { tkd_sl_refreshSubscription(subscriptions, demo()); });
    ASSERT_TRUE(waitFor([&] {
        return onUiValue<std::string>([&] { return str(tkd_sl_at(subscriptions, 0).firstName); }) == "Dora";
    }));
    EXPECT_TRUE(Journal::get().has("subscription " + std::to_string(demo())));
}

TEST_F(UserSession, BlockedAccountStopsTheSessionThenTellsTheUI)
{
    start();
    ASSERT_TRUE(waitFor([&] { return clientReady(); }));
    onUi([&] { TKD::objectOrNull<TKD::UxUserSession>(session)->onBlocked("account blocked"); });
    EXPECT_TRUE(Journal::get().has("blocked account blocked uid 0")) << "the engine's stop ran first";
}

TEST_F(UserSession, ChatServerRefusalWithCodeEightBlocksTheSession)
{
    chat->refuseNextLogins(1, 8, "account blocked");
    start();
    ASSERT_TRUE(waitFor([&] { return Journal::get().startingWith("blocked ") > 0; }));
    EXPECT_TRUE(Journal::get().has("blocked account blocked uid 0")) << Journal::get().lines().back();
    EXPECT_EQ(Journal::get().offThread(), 0);
}

TEST_F(UserSession, NothingReachesTheUIAfterStop)
{
    start();
    ASSERT_TRUE(waitFor([&] { return clientReady(); }));
    ASSERT_TRUE(waitLine("sessions changed"));
    // The session's own events, as the engine would still deliver them to a session kept alive.
    onUi([&] {
        auto* s = TKD::objectOrNull<TKD::UxUserSession>(session);
        s->onRecentChanged();
        s->onCallForChatClosed(UCP::ChatID{1, 2});
    });
    ASSERT_TRUE(Journal::get().has("recent"));
    ASSERT_TRUE(Journal::get().has("call closed 1:2"));

    // A device-session removal still running when the UI stops.
    api->issueTokens(api->demoSubscriptionId(), "other-desk");
    onUi([&] { tkd_dsl_load(deviceSessions); });
    Str other("other-desk");
    ASSERT_TRUE(waitFor([&] {
        return onUiValue<int32_t>([&] { return tkd_dsl_findDevicePos(deviceSessions, other.h()); }) >= 0;
    }));
    uint32_t otherId = onUiValue<uint32_t>([&] {
        return tkd_dsl_at(deviceSessions, tkd_dsl_findDevicePos(deviceSessions, other.h())).id;
    });
    tkd_rest* dsrr = onUiValue<tkd_rest*>([&] {
        return tkd_rest_dsrr_create(TKD::handleOf<tkd_queue>(window->queue().get()), otherId);
    });

    TKD::UxUserSession::Ptr kept;
    Journal::get().clear();
    onUi([&] {
        kept = TKD::UxUserSession::Ptr(TKD::objectOrNull<TKD::UxUserSession>(session));
        tkd_rest_dsrr_setDeviceSessionList(dsrr, deviceSessions);
        tkd_rest_dsrr_start(dsrr);
        tkd_us_stop(session);
    });
    session = nullptr;
    g_subscriptions = nullptr;
    // The request keeps the list: the removal is applied to it, and the UI hears nothing.
    ASSERT_TRUE(waitFor([&] {
        return onUiValue<int32_t>([&] { return tkd_dsl_findPos(deviceSessions, otherId); }) == -1;
    }));
    onUi([&] {
        kept->onRecentChanged();
        kept->selectChat(nullptr);
        kept->onCallForChatClosed(UCP::ChatID{1, 2});
        kept->onBlocked("late");
    });
    onUi([&] { tkd_rest_destroy(dsrr); });
    onUi([] {});
    EXPECT_TRUE(Journal::get().lines().empty())
        << "first line: " << (Journal::get().lines().empty() ? "" : Journal::get().lines()[0]);
    onUi([&] { kept = nullptr; });
}

class SelfUpdate : public UserSession {
protected:
    void beforeStart() override
    {
        TKE::UpdateService::Options o;
        o.configURL = server->baseUrl() + "/config";
        o.webSiteURL = api->downloadBaseUrl();
        o.downloadDir = dir + "/downloads";
        o.downloadRetryDelayMs = 1;
        o.launcher = [this](const std::string& path, std::string&) {
            std::lock_guard<std::mutex> lock(m_mutex);
            launched.push_back(path);
        };
        std::filesystem::create_directories(o.downloadDir);
        app->updates = o;
    }
    std::string newVersion()
    {
        Str version;
        onUi([&] { tkd_us_getNewVersion(version.h()); });
        return version.text();
    }
    size_t launchCount()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return launched.size();
    }
    std::string firstLaunched()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return launched.empty() ? std::string() : launched[0];
    }

    std::mutex m_mutex;
    std::vector<std::string> launched;
};

TEST_F(SelfUpdate, CheckThenDownloadAndStartTheAnnouncedVersion)
{
    EXPECT_EQ(tkd_us_progress(), -1) << "no download yet";
    EXPECT_EQ(tkd_us_isUpdating(), 0);
    EXPECT_EQ(newVersion(), "");
    api->setUpdate("9.0.0", "TK_9.0.0.exe", std::string(150000, 'u'));
    onUi([] { tkd_us_refresh(); });
    ASSERT_TRUE(waitFor([&] { return newVersion() == "9.0.0" && tkd_us_isHavePendingRequest() == 0; }));
    onUi([] { tkd_us_startUpdate(); });
    ASSERT_TRUE(waitFor([&] { return launchCount() == 1; }));
    EXPECT_EQ(tkd_us_isUpdating(), 1);
    EXPECT_EQ(tkd_us_isUpdatingStable(), 0);
    EXPECT_EQ(tkd_us_progress(), 100);
    EXPECT_EQ(firstLaunched(), dir + "/downloads/TK_9.0.0.exe");
}

} // namespace
