#include "FakeAccount.h"
#include "TKD/TkdMainRequests.h"
#include "TKD/TkdUserSession.h"
#include "TKD/TkdWallet.h"
#include "TKD/Zaz/Api/ZazAPIRequest.h"
#include "TKD/Zaz/ZazClient.h"
#include "TKD/Zaz/ZazClient2.h"
#include "TKD/Zaz/ZazModelHooks.h"
#include "TKD/Zaz/ZazPersona.h"
#include "TKD/Zaz/ZazState.h"

using TKD::Zaz::ZazClient;
using TKD::Zaz::ZazClient2;
using TKD::Zaz::ZazState;

class Client : public SessionFixture {
protected:
    void SetUp() override
    {
        SessionFixture::SetUp();
        account.add(100, {"+15550001"});
        account.script();
    }
    ZazClient& make(tkd_zaz_cli* handle)
    {
        ZazState::of(*ctx).init(handle);
        return *ZazState::of(*ctx).client();
    }
    FakeAccount account{fake()};
};

TEST_F(Client, DisconnectWhileDisconnectedRunsTheStepAtOnceAndStillAsksTheClient)
{
    ZazClient& c = make(TKDFake::Handle{account.clientHandle});
    std::vector<int32_t> states;
    c.disconnect([&](int32_t s) { states.push_back(s); });
    EXPECT_EQ(states, std::vector<int32_t>{0});
    EXPECT_EQ(fake().count("tkd_zaz_cli_disconnect"), 1u);
}

TEST_F(Client, DisconnectOverNoNativeClientRunsTheStepAtOnce)
{
    ZazClient& c = make(nullptr);
    std::vector<int32_t> states;
    c.disconnect([&](int32_t s) { states.push_back(s); });
    EXPECT_EQ(states, std::vector<int32_t>{0});
    EXPECT_EQ(fake().count("tkd_zaz_cli_disconnect"), 0u);
    c.requestTokenRefresh();
    c.forceReconnect();
    EXPECT_EQ(fake().count("tkd_zaz_cli_requestTokenRefresh"), 0u);
    EXPECT_EQ(c.netClient(), nullptr);
}

TEST_F(Client, DisconnectStepSeesEveryStateUpToTheFirstZero)
{
    ZazClient& c = make(TKDFake::Handle{account.clientHandle});
    auto& cb = account.clientLink.callbacks;
    cb.onStateChanged(0, 5);
    std::vector<int32_t> states;
    c.disconnect([&](int32_t s) { states.push_back(s); });
    EXPECT_TRUE(states.empty());
    cb.onStateChanged(0, 3);
    cb.onStateChanged(0, 0);
    cb.onStateChanged(0, 2);
    cb.onStateChanged(0, 0);
    EXPECT_EQ(states, (std::vector<int32_t>{3, 0}));
    EXPECT_EQ(c.state(), 0);
}

TEST_F(Client, TokenRefreshGoesToTheNativeClient)
{
    ZazClient& c = make(TKDFake::Handle{account.clientHandle});
    c.requestTokenRefresh();
    ASSERT_EQ(fake().count("tkd_zaz_cli_requestTokenRefresh"), 1u);
    EXPECT_EQ(fake().last("tkd_zaz_cli_requestTokenRefresh")->args.at(0), fake().describe(account.clientHandle));
}

TEST_F(Client, CallbacksBeforeTheClientExistsAreDropped)
{
    make(TKDFake::Handle{account.clientHandle});
    const tkd_zaz_ClientLink link = account.clientLink;
    ctx->clearSingles();
    link.callbacks.onStateChanged(0, 5);
    link.callbacks.onClientReady(0);
    link.callbacks.onWalletChanged(0);
    EXPECT_TRUE(fake().logTexts("panic").empty());
    EXPECT_EQ(ctx->findSingle<TKD::TkdWallet>(), nullptr);
}

TEST_F(Client, FirstReadyLoadsTheWalletOnceAndWalletEventsLoadIt)
{
    int loads = 0;
    TKD::TkdWallet::instance(*ctx).setLoader([&](TKD::UiContext&, TKD::TkdWallet::Done d, TKD::TkdWallet::Failed) {
        ++loads;
        d({});
    });
    make(TKDFake::Handle{account.clientHandle});
    auto& cb = account.clientLink.callbacks;
    cb.onClientReady(0);
    cb.onClientReady(0);
    EXPECT_EQ(loads, 1);
    cb.onWalletChanged(0);
    scheduler->advance(4000);
    EXPECT_EQ(loads, 2);
    EXPECT_EQ(fake().logTexts("debug").back(), "Receive wallet change event");
}

TEST_F(Client, SecondClientAnswersPersonaContactsAndCachesOnlyFoundLists)
{
    int main = 0, other = 0, client2 = 0;
    std::vector<void*> made;
    TKD::Zaz::ZazModelHooks::of(*ctx).contactsList = [&](TKD::UiContext&, tkd_zaz_cnl* h) {
        made.push_back(h);
        return std::shared_ptr<TKD::Zaz::ZazContactsList>(reinterpret_cast<TKD::Zaz::ZazContactsList*>(h),
                                                          [](auto*) {});
    };
    TKD_FAKE_ON(tkd_zaz_cli2_create, [&]() -> void* { return &client2; });
    TKD_FAKE_ON(tkd_zaz_cnl_ownerUID, [&](void*) -> uint64_t { return 100; });
    TKD_FAKE_ON(tkd_zaz_cli2_contacts, [&](void*, uint64_t uid) -> void* {
        return uid == 0 ? &main : uid == 300 ? static_cast<void*>(&other) : nullptr;
    });
    ZazClient2& c2 = ZazClient2::instance(*ctx);
    EXPECT_EQ(c2.personaContacts(0), nullptr); // before init
    c2.init();
    c2.init();
    EXPECT_EQ(fake().count("tkd_zaz_cli2_create"), 1u);
    EXPECT_EQ(fake().logTexts("panic").size(), 1u);
    EXPECT_EQ(static_cast<void*>(c2.personaContacts(0).get()), &main);
    EXPECT_EQ(static_cast<void*>(c2.personaContacts(100).get()), &main);
    EXPECT_EQ(static_cast<void*>(c2.personaContacts(300).get()), &other);
    EXPECT_EQ(static_cast<void*>(c2.personaContacts(300).get()), &other);
    const size_t asked = fake().count("tkd_zaz_cli2_contacts");
    EXPECT_EQ(c2.personaContacts(400), nullptr);
    EXPECT_EQ(c2.personaContacts(400), nullptr);
    EXPECT_EQ(fake().count("tkd_zaz_cli2_contacts"), asked + 2);
    EXPECT_EQ(made.size(), 2u);
}

TEST_F(Client, TokenRequestsReachTheMainWindowHooks)
{
    TKD::TkdMainRequests& r = TKD::TkdMainRequests::of(*ctx);
    std::vector<std::string> seen;
    r.onRefreshStarted = [&] { seen.push_back("started"); };
    r.onTokenUpdated = [&] { seen.push_back("updated"); };
    r.onTokenRevoked = [&] { seen.push_back("revoked"); };
    r.other = [&](int32_t code, const QString&) -> std::optional<QString> { return QString::number(code); };
    r.install();
    EXPECT_EQ(r.onIPCCall(8, ""), std::nullopt);
    EXPECT_EQ(fake().count("tkd_cfg_identity_refresh"), 0u);
    EXPECT_EQ(r.onIPCCall(10, ""), std::nullopt);
    EXPECT_EQ(fake().count("tkd_cfg_identity_refresh"), 1u);
    r.onIPCCall(9, "");
    EXPECT_EQ(seen, (std::vector<std::string>{"started", "updated", "revoked"}));
    EXPECT_EQ(r.onIPCCall(5, "limit"), QString("5"));
}

namespace {

// A meeting of the tests: its id and whether the user hosts it.
struct StandInMeeting {
    uint64_t id;
    int32_t host;
};

} // namespace

TEST_F(Client, MyMeetingIsTheFirstSharedIdThatTheUserHosts)
{
    account.add(200, {});
    // Persona 100's meeting 9 is not hosted by the user; persona 200's is.
    std::map<void*, std::vector<StandInMeeting>> meetings;
    int m100 = 0, m200 = 0;
    meetings[&m100] = {{9, 0}};
    meetings[&m200] = {{9, 1}, {9, 1}};
    TKD_FAKE_ON(tkd_zaz_per_meetings, [&](void* p) -> void* {
        return static_cast<FakePersona*>(p)->uid == 100 ? static_cast<void*>(&m100) : &m200;
    });
    TKD_FAKE_ON(tkd_zaz_mo_isMeHost, [](void* m) { return static_cast<StandInMeeting*>(m)->host; });
    using TKD::Zaz::ZazMeeting;
    using TKD::Zaz::ZazMeetingsManager;
    auto& hooks = TKD::Zaz::ZazModelHooks::of(*ctx);
    hooks.meetings = [](TKD::UiContext&, tkd_zaz_mm* h, uint64_t) {
        return std::shared_ptr<ZazMeetingsManager>(static_cast<ZazMeetingsManager*>(static_cast<void*>(h)),
                                                   [](ZazMeetingsManager*) {});
    };
    hooks.findMeeting = [&](ZazMeetingsManager& mm, uint64_t id) -> std::shared_ptr<ZazMeeting> {
        for (StandInMeeting& m : meetings[&mm])
            if (m.id == id) return std::shared_ptr<ZazMeeting>(reinterpret_cast<ZazMeeting*>(&m), [](ZazMeeting*) {});
        return nullptr;
    };
    hooks.meetingHandle = [](ZazMeeting& m) -> tkd_zaz_mo* { return TKDFake::Handle{&m}; };
    ZazClient& c = make(TKDFake::Handle{account.clientHandle});
    account.clientLink.callbacks.onPersonaAdded(0, 200);
    EXPECT_EQ(c.findMyMeeting(0), nullptr);
    EXPECT_EQ(c.findMyMeeting(8), nullptr);
    EXPECT_EQ(static_cast<void*>(c.findMyMeeting(9).get()), &meetings[&m200][0]);
}

TEST_F(Client, ApiRequestsRunOnTheClientElseOnTheSecondClient)
{
    int net = 0, net2 = 0, client2 = 0;
    TKD_FAKE_ON(tkd_zaz_cli_netClient, [&](void*) -> void* { return &net; });
    TKD_FAKE_ON(tkd_zaz_cli2_netClient, [&](void*) -> void* { return &net2; });
    TKD_FAKE_ON(tkd_zaz_cli2_create, [&]() -> void* { return &client2; });
    using TKD::Zaz::Api::ZazAPIRequest;
    EXPECT_EQ(ZazClient::netClientFor(*ctx), nullptr);
    EXPECT_EQ(ZazAPIRequest::netClientPtr(*ctx), nullptr);
    ZazClient2::instance(*ctx).init();
    EXPECT_EQ(static_cast<const void*>(ZazClient::netClientFor(*ctx)), static_cast<const void*>(&net2));
    EXPECT_EQ(static_cast<const void*>(ZazAPIRequest::netClientPtr(*ctx)), static_cast<const void*>(&net2));
    make(TKDFake::Handle{account.clientHandle});
    EXPECT_EQ(static_cast<const void*>(ZazClient::netClientFor(*ctx)), static_cast<const void*>(&net));
    EXPECT_EQ(static_cast<const void*>(ZazAPIRequest::netClientPtr(*ctx)), static_cast<const void*>(&net));
}
