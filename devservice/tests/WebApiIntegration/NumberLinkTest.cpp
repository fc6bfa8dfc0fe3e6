// The web API's numbers on the chat server's number book: a converted number and a number sold
// from the pool; the subscription lists both as its softphone numbers.
#include "ServiceAreasIntegration/AreaTestSupport.h"
#include "WebApiIntegration/WebApiWithChat.h"

#include "DevService/Chat/Numbers.h"

namespace WebApiTest {
namespace {

// Each test drives one account from two sides: HTTP requests to the web API, and frames on a chat
// connection logged in with a token issued for that same account. What one side changes is then
// looked up on the other, or in the number book directly.
struct NumberLink : WebApiWithChat {
    // The profile the account's chat user logs in with.
    std::string profileAtLogin(int64_t sub)
    {
        // Logs in on a connection of its own, so the profile is the one sent after whatever the
        // test has changed so far, not one from an earlier login. Entry 67 of the login answer
        // carries it; when that entry is missing the result is empty and the callers' find checks
        // fail.
        ChatTest::ChatClient c(*server);
        const std::string last = c.login("/chat", std::to_string(sub), api->issueTokens(sub, "dev-p").wsToken);
        const std::vector<ChatTest::Entry> es = ChatTest::entries(last, 16);
        const ChatTest::Entry* profile = ChatTest::find(es, 67);
        return profile ? profile->value : std::string();
    }
    Json verify(const std::string& phone)
    {
        // Needs a code requested earlier with smart(phone). Without one an empty code is sent, so
        // the test gets the service's refusal to look at instead of an exception from the
        // optional.
        return send(http::verb::post, "/api/v4/phone_number_auth/verify?" + signedQuery(serverTime()),
                    {{"phone_number", phone}, {"code", api->verificationCode(phone).value_or("")}, {"device_id", "d"}})
            .json();
    }
};

TEST_F(NumberLink, AConvertedNumberIsListedOnTheMainPersonaAndSignsTheAccountInWhileASoldNumberCannot)
{
    const int64_t sub = api->demoSubscriptionId();
    const auto tk = api->issueTokens(sub, "dev-c");
    ChatTest::ChatClient c(*server);
    c.login("/chat", std::to_string(sub), tk.wsToken);
    // The chat module lives on the server's I/O thread: the test reads it there.
    const uint64_t user = server->call([&] { return chat->user("account:" + std::to_string(sub)).value().id; });

    const std::string converted = "+447700900123";
    // This request issues the code that the conversion below unwraps with value(), which would
    // throw if none had been issued.
    ASSERT_EQ(smart(converted).json()["retcode"], 0);
    Json conv = send(http::verb::post, "/api/v4/rented_phone_numbers/convert",
                     {{"phone_number", converted}, {"code", api->verificationCode(converted).value()}}, tk.accessToken)
                    .json();
    ASSERT_EQ(conv["retcode"], 0) << conv.dump();
    const auto book = server->call([&] { return chat->numbers().numbers(user); });
    ASSERT_EQ(book.size(), 1u);
    // The national form is derived from the international one: +447700900123 loses its 44, takes a
    // leading 0 and is grouped as 07700 900123.
    EXPECT_EQ(book[0].type, 1u) << "a converted number";
    EXPECT_EQ(book[0].international, converted);
    EXPECT_EQ(book[0].ownerId, user);
    EXPECT_EQ(book[0].country, "GB");
    EXPECT_EQ(book[0].local, "07700 900123");
    // Both numbers must appear: converting adds a number to the profile and leaves the account's
    // own phone in place.
    const std::string profile = profileAtLogin(sub);
    EXPECT_NE(profile.find(api->settings().demoPhone), std::string::npos) << profile;
    EXPECT_NE(profile.find(converted), std::string::npos) << profile;

    // The conversion used its own code, so signing in asks for another. Verifying it must lead to
    // the existing account rather than to a new one.
    ASSERT_EQ(smart(converted).json()["retcode"], 0) << "a converted number signs in";
    Json in = verify(converted);
    EXPECT_EQ(in["subscription"]["id"], sub) << in.dump();

    // The purchase goes over the chat connection, with the buyer's user id in field 65. The 7
    // given to bytes() is given to answers() too, to pick out this request's reply.
    AreaTest::Request add(45, 8, DevService::Chat::Numbers::Add);
    add.body = AreaTest::Body().str(71, "+12125550130").u64(65, user);
    c.write(add.bytes(7));
    ASSERT_EQ(ChatTest::typeOf(AreaTest::answers(c, 7).at(0)), 1u);
    // The same request is refused for the number just bought and accepted for its unsold
    // neighbour, so the refusal depends on the sale and not on the number's range.
    EXPECT_EQ(smart("+12125550130").json()["errors"]["phone_number"], Json({"tallik_number"}))
        << "a number of the service signs no one in";
    EXPECT_EQ(smart("+12125550131").json()["retcode"], 0) << "a number still on sale is nobody's yet";
}

TEST_F(NumberLink, ABoughtNumberIsListedAmongTheSubscriptionsSoftphoneNumbersUntilItIsReleased)
{
    const int64_t sub = api->demoSubscriptionId();
    const auto tk = api->issueTokens(sub, "dev-b");
    ChatTest::ChatClient c(*server);
    c.login("/chat", std::to_string(sub), tk.wsToken);
    const uint64_t user = server->call([&] { return chat->user("account:" + std::to_string(sub)).value().id; });
    // Fetches the subscription anew at each call, so the same lambda shows the list before and
    // after the release.
    const auto softphoneNumbers = [&] {
        return get("/api/v4/subscription", tk.accessToken).json()["subscription"]["softphone_numbers"];
    };

    const std::string converted = "+447700900124";
    // The converted number goes in before the bought one; the index checks below rely on the list
    // keeping that order.
    ASSERT_EQ(smart(converted).json()["retcode"], 0);
    ASSERT_EQ(send(http::verb::post, "/api/v4/rented_phone_numbers/convert",
                   {{"phone_number", converted}, {"code", api->verificationCode(converted).value()}}, tk.accessToken)
                  .json()["retcode"],
              0);
    AreaTest::Request add(45, 8, DevService::Chat::Numbers::Add);
    add.body = AreaTest::Body().str(71, "+12125550130").u64(65, user);
    c.write(add.bytes(7));
    ASSERT_EQ(ChatTest::typeOf(AreaTest::answers(c, 7).at(0)), 1u);

    Json numbers = softphoneNumbers();
    ASSERT_EQ(numbers.size(), 2u) << numbers.dump();
    EXPECT_EQ(numbers[0]["international_format"], converted);
    EXPECT_EQ(numbers[1]["international_format"], "+12125550130");
    EXPECT_EQ(numbers[1]["country_code"], "US");
    const auto book = server->call([&] { return chat->numbers().numbers(user); });
    ASSERT_EQ(book.size(), 2u);
    // The web API and the number book must give the number one id, as the release below names the
    // number by the book's id.
    EXPECT_EQ(numbers[1]["id"], book[1].id);

    AreaTest::Request release(45, 8, DevService::Chat::Numbers::Release);
    // A release carries the number's id, not its digits. It is sent as 8 so that its answer is not
    // mixed up with that of the purchase, sent as 7.
    release.body = AreaTest::Body().u64(26, book[1].id);
    c.write(release.bytes(8));
    ASSERT_EQ(ChatTest::typeOf(AreaTest::answers(c, 8).at(0)), 1u);
    numbers = softphoneNumbers();
    ASSERT_EQ(numbers.size(), 1u) << "a released number is no longer the account's: " << numbers.dump();
    // Only the bought number may go: the converted one moves nowhere and stays first.
    EXPECT_EQ(numbers[0]["international_format"], converted);
}

} // namespace
} // namespace WebApiTest
