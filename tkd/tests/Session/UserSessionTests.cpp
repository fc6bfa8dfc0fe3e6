#include "FakeAccount.h"
#include "TKD/TkdAvatarInfo.h"
#include "TKD/TkdUserSession.h"
#include "TKD/Zaz/ZazClient.h"
#include "TKD/Zaz/ZazPersona.h"
#include "TKD/Zaz/ZazState.h"

using TKD::TkdUserSession;
using TKD::Zaz::ZazClient;
using TKD::Zaz::ZazState;

namespace {

struct Recorder : TKD::TkdUserSessionListenerMixIn {
    std::vector<std::string> seen;
    void onAppIDLEStateChanged() override { seen.push_back("idle"); }
    void onPersonaChanged(const TKD::PersonaPtr& a, const TKD::PersonaPtr& b) override
    {
        seen.push_back("persona " + std::to_string(a->uid()) + "->" + std::to_string(b->uid()));
    }
    void onOtherPersonaOrNumberSelected() override { seen.push_back("other"); }
    void onBlocked() override { seen.push_back("blocked"); }
    void onRecentChanged() override { seen.push_back("recent"); }
};

} // namespace

class UserSession : public SessionFixture {
protected:
    void SetUp() override
    {
        SessionFixture::SetUp();
        account.add(100, {"+15550001", "+15550002"});
        account.add(200, {"+15550003"});
        account.script();
        stored["subscriptionId"] = "77";
        stored["wsToken"] = "tok";
    }
    TkdUserSession& start()
    {
        TkdUserSession::startDefaultSession(*ctx);
        TkdUserSession* s = TkdUserSession::current(*ctx);
        s->addListener(&recorder);
        return *s;
    }
    ZazClient& client() { return *ZazState::of(*ctx).client(); }
    TKD::OwnNumber number(const std::string& e164)
    {
        return TKD::Zaz::ZazPhoneNumberInfo{.e164 = QString::fromStdString(e164)};
    }
    int idleCalls(int flag) const
    {
        int n = 0;
        for (const auto& c : fake().calls())
            if (c.name == "tkd_onIDLEStateChanged" && c.args.at(0) == std::to_string(flag)) ++n;
        return n;
    }

    FakeAccount account{fake()};
    Recorder recorder;
};

TEST_F(UserSession, StartsFromTheStoredIdentityAndMakesTheClient)
{
    start();
    ASSERT_NE(fake().last("tkd_us_start"), nullptr);
    const auto& args = fake().last("tkd_us_start")->args;
    EXPECT_EQ(args.at(1), "\"77\"");
    EXPECT_EQ(args.at(2), "\"tok\"");
    EXPECT_EQ(fake().last("tkd_onUserSessionStarted")->args.at(0), "77");
    EXPECT_EQ(client().handle(), account.clientHandle);
    EXPECT_EQ(client().mainPersona()->uid(), 100u);
    EXPECT_EQ(TkdUserSession::current(*ctx)->subscriptionId(), 77u);
}

TEST_F(UserSession, SecondStartIsRefused)
{
    start();
    TkdUserSession::start(*ctx, "78", "t", "u");
    EXPECT_EQ(fake().count("tkd_us_create"), 1u);
    EXPECT_EQ(fake().logTexts("panic").back(), "Fail start user session, user session already started");
    EXPECT_EQ(TkdUserSession::current(*ctx)->subscriptionId(), 77u);
}

TEST_F(UserSession, TenQuietTicksMakeTheApplicationIdleOnceAndActivityEndsIt)
{
    TkdUserSession& s = start();
    scheduler->advance(9'000);
    EXPECT_FALSE(s.isIdle());
    scheduler->advance(1'000);
    EXPECT_TRUE(s.isIdle());
    scheduler->advance(30'000);
    EXPECT_EQ(idleCalls(1), 1);
    EXPECT_EQ(recorder.seen, std::vector<std::string>{"idle"});
    s.onUserActivity();
    EXPECT_TRUE(s.isIdle());
    scheduler->advance(1'000);
    EXPECT_FALSE(s.isIdle());
    EXPECT_EQ(idleCalls(0), 1);
}

TEST_F(UserSession, ForcedIdleHappensOnceAndActivityEndsItAtTheNextTick)
{
    TkdUserSession& s = start();
    s.forseToIdle();
    s.forseToIdle();
    EXPECT_TRUE(s.isIdle());
    EXPECT_EQ(idleCalls(1), 1);
    s.onUserActivity();
    scheduler->advance(1'000);
    EXPECT_FALSE(s.isIdle());
    EXPECT_EQ(idleCalls(0), 1);
}

TEST_F(UserSession, FirstPersonaSelectionIsNotStoredLaterChangesAre)
{
    TkdUserSession& s = start();
    account.clientLink.callbacks.onPersonaAdded(0, 200);
    s.selectPersonaWithNumber(100, number("+15550001"));
    EXPECT_EQ(fake().count("tkd_cfg_identity_flush"), 0u);
    EXPECT_EQ(recorder.seen, (std::vector<std::string>{"persona 0->100", "other"}));
    recorder.seen.clear();
    s.selectPersonaWithNumber(100, number("+15550002"));
    EXPECT_EQ(recorder.seen, std::vector<std::string>{"other"});
    EXPECT_EQ(fake().count("tkd_cfg_identity_flush"), 1u);
    EXPECT_EQ(stored["selectedNumber"], "+15550002");
    s.selectPersonaWithNumber(200, std::nullopt);
    EXPECT_EQ(stored["selectedPersona"], "200");
    EXPECT_EQ(stored["selectedNumber"], "");
    EXPECT_EQ(client().selectedPersona()->uid(), 200u);
}

TEST_F(UserSession, UnknownPersonaKeepsTheSelection)
{
    TkdUserSession& s = start();
    s.selectPersonaWithNumber(100, std::nullopt);
    s.selectPersonaWithNumber(999, std::nullopt);
    EXPECT_EQ(fake().logTexts("panic").back(), "Failed select unknown person 999");
    EXPECT_EQ(s.persona()->uid(), 100u);
}

TEST_F(UserSession, ClientReadySelectsTheStoredPersonaAndNumber)
{
    stored["selectedPersona"] = "200";
    stored["selectedNumber"] = "+15550003";
    TkdUserSession& s = start();
    account.clientLink.callbacks.onPersonaAdded(0, 200);
    account.clientLink.callbacks.onClientReady(0);
    EXPECT_EQ(fake().count("tkd_cfg_identity_refresh"), 1u);
    EXPECT_EQ(s.persona()->uid(), 200u);
    ASSERT_TRUE(s.selectedNumber());
    EXPECT_EQ(s.selectedNumber()->e164, "+15550003");
}

TEST_F(UserSession, StoredPersonaThatIsGoneSelectsTheMainPersonaWithItsFirstNumber)
{
    stored["selectedPersona"] = "555";
    stored["selectedNumber"] = "+15550003";
    TkdUserSession& s = start();
    account.clientLink.callbacks.onClientReady(0);
    EXPECT_EQ(s.persona()->uid(), 100u);
    ASSERT_TRUE(s.selectedNumber());
    EXPECT_EQ(s.selectedNumber()->e164, "+15550001");
    // Only the first ready selects.
    s.selectPersonaWithNumber(100, number("+15550002"));
    account.clientLink.callbacks.onClientReady(0);
    EXPECT_EQ(s.selectedNumber()->e164, "+15550002");
}

TEST_F(UserSession, RemovingTheSelectedPersonaSelectsTheFirstRemainingWithItsFirstNumber)
{
    TkdUserSession& s = start();
    account.clientLink.callbacks.onPersonaAdded(0, 200);
    s.selectPersonaWithNumber(200, number("+15550003"));
    account.clientLink.callbacks.onPersonaRemoved(0, 200);
    EXPECT_EQ(fake().logTexts("info").back(), "Remove persona 200 ...");
    EXPECT_EQ(s.persona()->uid(), 100u);
    EXPECT_EQ(s.selectedNumber()->e164, "+15550001");
    EXPECT_EQ(client().personas().size(), 1u);
}

TEST_F(UserSession, LogoutWithoutANativeClientResetsAtOnce)
{
    account.clientHandle = nullptr;
    TkdUserSession& s = start();
    s.logout(false);
    EXPECT_EQ(fake().count("tkd_cfg_identity_reset"), 1u);
    EXPECT_EQ(fake().count("tkd_cfg_identity_flush"), 1u);
    EXPECT_EQ(fake().count("tkd_restartApplication"), 1u);
}

TEST_F(UserSession, LogoutWhileConnectedWaitsForTheDisconnectAndResetsOnce)
{
    TkdUserSession& s = start();
    account.clientLink.callbacks.onStateChanged(0, 5);
    s.logout(true); // no device-session list: nothing to revoke
    EXPECT_EQ(fake().count("tkd_zaz_cli_disconnect"), 1u);
    EXPECT_EQ(fake().count("tkd_restartApplication"), 0u);
    account.clientLink.callbacks.onStateChanged(0, 3);
    account.clientLink.callbacks.onStateChanged(0, 0);
    EXPECT_EQ(fake().count("tkd_cfg_identity_reset"), 1u);
    EXPECT_EQ(fake().count("tkd_restartApplication"), 1u);
}

TEST_F(UserSession, BlockedAndRecentEventsReachTheParticipants)
{
    TkdUserSession& s = start();
    const char reason[] = "upgrade_required";
    account.usLink.onBlocked(reason, sizeof reason - 1);
    account.usLink.onRecentChanged();
    EXPECT_TRUE(s.isBlocked());
    EXPECT_EQ(s.blockReason(), "upgrade_required");
    EXPECT_EQ(recorder.seen, (std::vector<std::string>{"blocked", "recent"}));
    s.setAccountStatus("business_unregistered");
    EXPECT_TRUE(s.isSMSLimited());
}

TEST(AvatarInfo, DecodesArraysAndKeepsWhatCameBeforeAFailure)
{
    struct Case {
        const char* text;
        int count;
        bool fails;
    };
    const Case cases[] = {
        {"[]", 0, false},
        {R"([{"url":"u","initials":"AB","isTallik":true,"plus":2}])", 1, false},
        {R"([{"url":"u","initials":"A","isTallik":false,"plus":0},{"url":"v","initials":"B","plus":1}])", 1, true},
        {R"([{"url":"u","initials":"A","isTallik":1,"plus":0}])", 0, true},
        {R"([{"url":"u","initials":"A","isTallik":true,"plus":"3"}])", 0, true},
        {R"([{"url":"u","initials":"A","isTallik":true,"plus":1.5}])", 0, true},
        {R"([{"url":"u","initials":"A","isTallik":true,"plus":99999999999}])", 0, true},
        {R"([1])", 0, true},
        {R"({"url":"u"})", 0, true},
        {"not json", 0, true},
        {"", 0, true},
    };
    for (const Case& c : cases) {
        QString error;
        const QList<TKD::TkdAvatarInfo> out = TKD::TkdAvatarInfo::fromJsonArray(QString(c.text), &error);
        EXPECT_EQ(out.size(), c.count) << c.text;
        EXPECT_EQ(!error.isEmpty(), c.fails) << c.text;
    }
    const auto one =
        TKD::TkdAvatarInfo::fromJsonArray(QString(R"([{"url":"u","initials":"AB","isTallik":true,"plus":2}])"),
                                          nullptr);
    ASSERT_EQ(one.size(), 1);
    EXPECT_EQ(one[0], (TKD::TkdAvatarInfo{"u", "AB", true, 0, 2}));
    EXPECT_EQ(one[0].toJson().dump(), R"({"url":"u","initials":"AB","isTallik":true,"defaultIndex":0,"plus":2})");
    EXPECT_FALSE(one[0].apply().isTallik);
}

TEST_F(UserSession, BadAvatarArrayIsLoggedWithItsText)
{
    EXPECT_TRUE(TKD::TkdAvatarInfo::fromJsonArray(*ctx, "[]").isEmpty());
    EXPECT_TRUE(fake().logTexts("error").empty());
    TKD::TkdAvatarInfo::fromJsonArray(*ctx, "[1]");
    ASSERT_EQ(fake().logTexts("error").size(), 1u);
    EXPECT_EQ(fake().logTexts("error")[0].rfind("Fail parse avatar info array [<3 bytes>]: ", 0), 0u);
}
