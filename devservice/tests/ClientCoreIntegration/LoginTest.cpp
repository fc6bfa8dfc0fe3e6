// Logins: the web API's accounts with their chat tokens, and refusals with service codes.
#include "ClientCoreSupport.h"
#include "DevService/WebApi/Module.h"

#include <nlohmann/json.hpp>

namespace ClientCoreTest {
namespace {

struct AccountLogin : ::testing::Test {
    void SetUp() override
    {
        server = std::make_unique<DevService::Server>(DevService::Server::Options{dir.path});
        DevService::WebApi::Settings st;
        st.printCodes = false;
        api = DevService::WebApi::install(*server, st);
        DevService::Chat::Settings cs;
        cs.announceDemo = false;
        chat = DevService::Chat::install(*server, cs);
        server->start();
    }
    void TearDown() override { server->stop(); }
    // Logs in and gives the final answer (an Error when refused).
    std::string login(const std::string& user, const std::string& token)
    {
        ChatClient c(*server);
        EXPECT_NE(c.upgrade("/chat").find(" 101 "), std::string::npos);
        c.write(loginPacket(1, user, token));
        auto first = c.next();
        if (!first || typeOf(*first) == 2) return first.value_or("");
        auto last = c.next();
        return last.value_or("");
    }
    TempDir dir;
    std::unique_ptr<DevService::Server> server;
    std::shared_ptr<DevService::WebApi::Module> api;
    std::shared_ptr<Module> chat;
};

TEST_F(AccountLogin, TheSubscriptionIdWithItsChatTokenLogsInAsTheAccountsOneChatUser)
{
    const int64_t sub = api->demoSubscriptionId();
    const auto tokens = api->issueTokens(sub, "dev-1");
    const std::string first = login(std::to_string(sub), tokens.wsToken);
    ASSERT_EQ(typeOf(first), 1u);
    const auto es = entries(first, 16);
    const uint64_t user = find(es, 4)->num();
    EXPECT_NE(user, 0u);
    EXPECT_EQ(find(es, 8)->value, "Demo");
    EXPECT_EQ(find(es, 9)->value, "User");

    // Another session of the account: the same chat user.
    const auto other = api->issueTokens(sub, "dev-2");
    const std::string second = login(std::to_string(sub), other.wsToken);
    ASSERT_EQ(typeOf(second), 1u);
    EXPECT_EQ(find(entries(second, 16), 4)->num(), user);

    const std::string refused = packet(2, 0x3, 1, Body().u32(1, 401).str(2, "Invalid login or token").b);
    EXPECT_EQ(login(std::to_string(sub), "0" + tokens.wsToken), refused);
    EXPECT_EQ(login(std::to_string(sub + 1), tokens.wsToken), refused) << "the token of another account";
    EXPECT_EQ(login("+" + std::to_string(sub), tokens.wsToken), refused) << "a strict decimal id";
    api->revokeSessions(sub);
    EXPECT_EQ(login(std::to_string(sub), other.wsToken), refused) << "a revoked session's token";
}

TEST_F(AccountLogin, TheMainPersonaCallsFromTheMobileNumberTheAccountSignedUpWith)
{
    const struct {
        const char* phone;
        const char* country;
        const char* local;
    } cases[] = {
        {"+12025550100", "US", "(202) 555-0100"}, // the demo account
        {"+14165550177", "CA", "(416) 555-0177"},
        {"+447700900177", "GB", "07700 900177"},
        {"+33612345678", "", "33612345678"},
    };
    for (const auto& c : cases) {
        const int64_t sub = c.phone == std::string(api->settings().demoPhone) ? api->demoSubscriptionId()
                                                                              : api->createAccount(c.phone, "Ann");
        const std::string last = login(std::to_string(sub), api->issueTokens(sub, "dev-1").wsToken);
        const std::vector<Entry> es = entries(last, 16);
        const Entry* profile = find(es, 67);
        ASSERT_NE(profile, nullptr) << c.phone;
        const auto numbers = nlohmann::json::parse(profile->value).at("phone_numbers");
        ASSERT_EQ(numbers.size(), 1u) << profile->value;
        EXPECT_EQ(numbers[0].value("e164", ""), c.phone);
        EXPECT_EQ(numbers[0].value("global", ""), c.phone);
        EXPECT_EQ(numbers[0].value("country", "?"), c.country) << c.phone;
        EXPECT_EQ(numbers[0].value("local", ""), c.local) << c.phone;
    }
}

TEST_F(AccountLogin, TheChatUserTakesTheAccountsRenamedProfileAtOnceAndAtTheNextLogin)
{
    const int64_t sub = api->demoSubscriptionId();
    const auto tokens = api->issueTokens(sub, "dev-1");
    ASSERT_EQ(typeOf(login(std::to_string(sub), tokens.wsToken)), 1u);
    const std::string own = "account:" + std::to_string(sub);
    ASSERT_TRUE(chat->user(own));
    EXPECT_EQ(chat->user(own)->displayName, "Demo User");
    auto rename = [&](const char* first, const char* last) {
        server->call([&] {
            server->store().exec("UPDATE webapi_subscriptions SET first_name = ?, last_name = ? WHERE id = ?",
                                 {std::string(first), std::string(last), sub});
        });
    };

    // The profile update's hook: the chat user follows at once.
    rename("Dana", "Q");
    server->call([&] { chat->followAccountNames(sub); });
    EXPECT_EQ(chat->user(own)->displayName, "Dana Q");
    EXPECT_EQ(chat->user(own)->firstName, "Dana");

    // A rename the chat server was not told of: the next login starts with it.
    rename("Eve", "");
    const auto es = entries(login(std::to_string(sub), tokens.wsToken), 16);
    EXPECT_EQ(find(es, 8)->value, "Eve");
    EXPECT_EQ(chat->user(own)->displayName, "Eve");
}

// The account's picture (its main subscription's avatar address) is the chat user's profile
// avatar, which the client shows in its own headers: at once when the hook tells, and at the next
// login when it did not; the profile's phone numbers stay.
TEST_F(AccountLogin, TheChatUserTakesTheAccountsPictureAtOnceAndAtTheNextLogin)
{
    const int64_t sub = api->demoSubscriptionId();
    const auto tokens = api->issueTokens(sub, "dev-1");
    ASSERT_EQ(typeOf(login(std::to_string(sub), tokens.wsToken)), 1u);
    auto picture = [&](const std::string& url) {
        server->call([&] {
            server->store().exec("UPDATE webapi_subscriptions SET avatar_url = ? WHERE id = ?", {url, sub});
        });
    };
    auto profileAt = [&](const std::string& last) {
        const std::vector<Entry> es = entries(last, 16);
        const Entry* profile = find(es, 67);
        return profile ? nlohmann::json::parse(profile->value, nullptr, false) : nlohmann::json();
    };

    picture("https://127.0.0.1:1/p/first");
    server->call([&] { chat->followAccountNames(sub); });
    nlohmann::json p = profileAt(login(std::to_string(sub), tokens.wsToken));
    ASSERT_TRUE(p.is_object()) << p.dump();
    EXPECT_EQ(p.value("avatar", ""), "https://127.0.0.1:1/p/first");

    picture("https://127.0.0.1:1/p/second"); // not told
    p = profileAt(login(std::to_string(sub), tokens.wsToken));
    ASSERT_TRUE(p.is_object()) << p.dump();
    EXPECT_EQ(p.value("avatar", ""), "https://127.0.0.1:1/p/second");
    EXPECT_TRUE(p.contains("phone_numbers")) << p.dump();
}

TEST_F(AccountLogin, ABlockedAccountLosesItsSessionAndLoginsGetTheReasonUntilLifted)
{
    const int64_t sub = api->demoSubscriptionId();
    const auto tokens = api->issueTokens(sub, "dev-1");
    ChatClient live(*server);
    ASSERT_NE(live.upgrade("/chat").find(" 101 "), std::string::npos);
    live.write(loginPacket(1, std::to_string(sub), tokens.wsToken));
    const auto first = live.next();
    ASSERT_TRUE(first);
    ASSERT_EQ(typeOf(*first), 1u);
    const uint64_t user = find(entries(*first, 16), 4)->num();
    ASSERT_TRUE(live.next()); // the final answer of the login

    for (const char* reason : {"fraud", "upgrade_required"}) {
        SCOPED_TRACE(reason);
        chat->blockAccount(sub, reason);
        EXPECT_EQ(login(std::to_string(sub), tokens.wsToken), packet(2, 0x3, 1, Body().u32(1, 8).str(2, reason).b));
    }
    while (live.next()) {} // until the connection ends
    EXPECT_EQ(chat->sessionCount(user), 0u) << "the session established before the block ended";
    const auto other = api->issueTokens(api->createAccount("+15551239010", "Ola"), "dev-2");
    EXPECT_EQ(typeOf(login(std::to_string(other.subscriptionId), other.wsToken)), 1u) << "only that account";
    chat->blockAccount(sub, "");
    EXPECT_EQ(typeOf(login(std::to_string(sub), tokens.wsToken)), 1u);
}

TEST_F(ClientCore, LoginRefusalsCarryTheServiceCode)
{
    const uint32_t codes[] = {2, 6, 10, 14};
    for (uint32_t code : codes) {
        SCOPED_TRACE(code);
        svc.chat->refuseNextLogins(1, code, "refused " + std::to_string(code));
        ChatClient c(svc.server);
        ASSERT_NE(c.upgrade("/chat").find(" 101 "), std::string::npos);
        c.write(loginPacket(1, "alice", svc.token("alice")));
        EXPECT_EQ(c.next(), packet(2, 0x3, 1, Body().u32(1, code).str(2, "refused " + std::to_string(code)).b));
    }
    auto a = session("alice");
    EXPECT_EQ(svc.chat->sessionCount(alice), 1u) << "the knob refused only the next logins";
}

} // namespace
} // namespace ClientCoreTest
