// The real tallik with the driver module against devservice: one run of the scenario (sign-in,
// restart, session) through the UI's bindings, read back from the driver's trace and the
// service's state; each test checks one stage of that run.
#include "DriverRun.h"

#include "DevService/Chat/Control.h"

namespace {

using EndToEnd::DriverRun;
using nlohmann::json;

class EndToEnd : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        run = new DriverRun;
        DriverRun& r = *run;
        r.handlers["verificationCode"] = [&r, given = r.handlers["verificationCode"]](const json& args) {
            json answer = given(args);
            code = answer["code"];
            return answer;
        };
        // Three users write to the account, and its assistant chat opens.
        r.handlers["seedChats"] = [&r](const json& args) {
            const uint64_t user = std::stoull(args.value("user", "0"));
            int chats = 0;
            for (const auto& d : r.chat->demoUsers()) {
                DevService::Chat::Injection in;
                in.sender = d.id;
                in.recipient = user;
                in.text = "Hello from " + d.login;
                r.chat->control().inject(in);
                ++chats;
            }
            r.chat->control().assistantChat(user, "Welcome");
            return json{{"chats", chats + 1}};
        };
        r.handlers["walletChanged"] = [&r](const json& args) {
            DevService::Chat::Wallet w;
            w.balance = 4200000;
            r.chat->control().walletChanged(std::stoull(args.value("user", "0")), w);
            return json::object();
        };
        status = r.run({"TK_DRIVER_PHONE=" + r.webApi->settings().demoPhone});
    }
    static void TearDownTestSuite()
    {
        delete run;
        run = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(WIFEXITED(status)) << status << run->dump(); }

    static inline DriverRun* run = nullptr;
    static inline int status = -1;
    static inline std::string code;
};

TEST_F(EndToEnd, TheRunEndsCleanlyWithoutAFailedStepOrAMissingExport)
{
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(run->failures().empty()) << run->dump();
    EXPECT_FALSE(run->step("end").is_null()) << run->dump();
    const std::string log = run->log();
    EXPECT_EQ(log.find("missing export"), std::string::npos) << log;
}

TEST_F(EndToEnd, SignInTakesTheCodeFromTheControlCallAndFlushesTheIdentity)
{
    // The channels the service offers, by type (sms 1, pstn 2).
    EXPECT_EQ(run->step("channels")["channels"], json::array({1, 2})) << run->dump();
    const json verify = run->step("verify");
    EXPECT_EQ(verify["subscriptionId"], std::to_string(run->webApi->demoSubscriptionId())) << run->dump();
    EXPECT_EQ(verify["tokens"], true);
    // The code the control call gave was the one used.
    EXPECT_EQ(code.size(), 6u);
    EXPECT_EQ(run->webApi->verificationCode(run->webApi->settings().demoPhone), std::nullopt);
    // The identity was flushed: read back, and on disk.
    EXPECT_EQ(run->step("identity")["subscriptionId"], verify["subscriptionId"]);
    EXPECT_EQ(run->step("identity")["accessToken"], true);
    const std::string config = DesktopTest::readFile(run->dir + "/home/.tk/Tallik.json");
    EXPECT_NE(config.find(verify["subscriptionId"].get<std::string>()), std::string::npos) << config;
}

TEST_F(EndToEnd, TheRestartedProgramStartsTheSessionFromTheStoredIdentityUpToState5)
{
    std::vector<json> starts;
    for (const json& l : run->lines)
        if (l.value("step", "") == "start") starts.push_back(l);
    ASSERT_EQ(starts.size(), 2u) << run->dump();
    EXPECT_FALSE(starts[0]["restarted"].get<bool>());
    EXPECT_TRUE(starts[1]["restarted"].get<bool>());
    EXPECT_NE(starts[0]["pid"], starts[1]["pid"]);
    const json session = run->step("startDefaultSession");
    ASSERT_EQ(session.value("ok", false), true) << run->dump();
    EXPECT_EQ(session["subscriptionId"], std::to_string(run->webApi->demoSubscriptionId()));
    EXPECT_EQ(session["states"].back(), 5);
}

TEST_F(EndToEnd, TheMainPersonaIsTheAccountsChatUserAndLoadsItsRecentChatsWithTheAssistantChat)
{
    const json persona = run->step("mainPersona");
    ASSERT_EQ(persona.value("ok", false), true) << run->dump();
    // The account's chat user has the subscription's id.
    EXPECT_EQ(persona["uid"], std::to_string(run->webApi->demoSubscriptionId()));
    EXPECT_EQ(persona["myUID"], persona["uid"]);
    const json chats = run->step("recentChats");
    ASSERT_EQ(chats.value("ok", false), true) << run->dump();
    EXPECT_EQ(chats["placed"], 4);
    std::vector<std::string> peers = chats["peers"].get<std::vector<std::string>>();
    std::sort(peers.begin(), peers.end());
    EXPECT_EQ(peers, (std::vector<std::string>{"0", "101", "102", "103"}));
    EXPECT_EQ(chats["systemChats"], 1) << "the private chat with user 0";
    EXPECT_EQ(run->controlCalls, (std::vector<std::string>{"verificationCode", "seedChats", "walletChanged"}));
}

TEST_F(EndToEnd, TheServicesWalletChangeReachesTheClient)
{
    const json wallet = run->step("wallet");
    ASSERT_EQ(wallet.value("ok", false), true) << run->dump();
    EXPECT_GE(wallet["walletChanges"].get<int>(), 1);
}

} // namespace
