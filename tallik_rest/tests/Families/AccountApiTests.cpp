#include "TallikRest/Account/AccountApi.h"

#include "FamilyFixture.h"
#include "TallikRest/Account/Name.h"
#include "TallikRest/Account/SubscriptionType.h"

#include <functional>

using namespace TallikRest;
using namespace TallikRest::Account;
using Families::FamilyFixture;
using FamilySupport::watch;

namespace {

class AccountApiTest : public FamilyFixture {
protected:
    AccountApi& account() { return api().account; }
    const AccessToken token{"tok"};
};

} // namespace

TEST_F(AccountApiTest, RequestShapes)
{
    struct Case {
        const char* name;
        std::function<void()> start;
        const char* method;
        const char* url;
        const char* contentType;
        const char* persona;
        const char* body;
    } cases[] = {
        {"getVerifications", [&] { account().getVerifications(token); }, "GET", "verifications", "", "", ""},
        {"deleteVerification", [&] { account().deleteVerification(token, 17); }, "DELETE", "verifications/17", "", "",
         ""},
        {"startStripeVerificationLink", [&] { account().startStripeVerificationLink(token); }, "POST",
         "tallik/stripe/verification_session", "", "", ""},
        {"resetVerification", [&] { account().resetVerification(token); }, "DELETE",
         "tallik/stripe/verification_session", "", "", ""},
        {"checkNameVerified", [&] { account().checkNameVerified(token, "Ann  Lee"); }, "GET",
         "verifications/check_name?name=Ann++Lee", "application/json", "", ""},
        {"pullACLConfiguration", [&] { account().pullACLConfiguration(token, "w/1"); }, "GET",
         "tallik/widgets/w%2F1/acl_configuration", "", "", ""},
        {"updateACLConfiguration",
         [&] {
             WidgetAclConfiguration c;
             c.voicemailPromptUrl = "https://x/a.mp3";
             c.voicemailEnabled = true;
             c.voicemailPromptTextAuto = "never sent";
             account().updateACLConfiguration(token, c, "..");
         },
         "PATCH", "tallik/widgets/%2E%2E/acl_configuration", "application/json", "",
         R"({"voicemail_enabled":true,"voicemail_prompt_url":"https://x/a.mp3"})"},
        {"updateProfileInfo",
         [&] { account().updateProfileInfo(token, std::nullopt, "5", {.bio = "b", .personaId = 9}); }, "PATCH",
         "tallik/subscriptions/5", "application/json", "9", R"({"bio":"b"})"},
        {"pullSubscriptionById", [&] { account().pullSubscriptionById(token, 12, "7"); }, "GET",
         "tallik/subscriptions/7", "", "12", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.start();
        auto& s = last();
        EXPECT_EQ(s.request.method, c.method);
        EXPECT_EQ(s.request.url, QString(kBase) + c.url);
        EXPECT_EQ(s.header("Authorization"), "Bearer tok");
        EXPECT_EQ(s.header("Content-Type"), c.contentType);
        EXPECT_EQ(s.header("X-Persona-Id"), c.persona);
        EXPECT_EQ(s.request.body, c.body);
    }
}

TEST_F(AccountApiTest, VerificationsNameTheirDocument)
{
    auto o = watch(account().getVerifications(token));
    answer(R"({"retcode":0,"verifications":[
        {"id":1,"source":"auto","document":{"status":"verified","first_name":"","last_name":"Doe"}},
        {"id":2,"source":"manual","document":{"status":"pending","first_name":"Ann"}},
        {"source":null,"document":{"first_name":"Ann","last_name":"Doe"}}]})");
    ASSERT_TRUE(o->value.has_value());
    const auto& v = *o->value;
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v[0].fullName, "Doe");
    EXPECT_TRUE(v[0].isAutomatic);
    EXPECT_TRUE(v[0].isVerified);
    EXPECT_EQ(v[1].fullName, "Ann");
    EXPECT_FALSE(v[1].isAutomatic);
    EXPECT_FALSE(v[1].isVerified);
    EXPECT_EQ(v[2].fullName, "Ann Doe");
    EXPECT_EQ(v[2].id, -1);
    EXPECT_FALSE(v[2].isAutomatic);
}

TEST_F(AccountApiTest, NeutralResultsAfterFailures)
{
    struct Case {
        const char* name;
        std::function<std::function<bool()>()> start; // gives a check of the neutral result
        std::string body;
    } cases[] = {
        {"getVerifications",
         [&] {
             auto o = watch(account().getVerifications(token));
             return [o] { return o->value && o->value->empty(); };
         },
         R"({"verifications":[{"id":1,"document":{}},{"id":2}]})"},
        {"deleteVerification",
         [&] {
             auto o = watch(account().deleteVerification(token, 3));
             return [o] { return o->value && !o->value->has_value(); };
         },
         R"({"retcode":1})"},
        {"startStripeVerificationLink",
         [&] {
             auto o = watch(account().startStripeVerificationLink(token));
             return [o] { return o->value && !o->value->has_value(); };
         },
         R"({"verification_session_url":5})"},
        {"resetVerification",
         [&] {
             auto o = watch(account().resetVerification(token));
             return [o] { return o->value == false; };
         },
         R"({"retcode":4})"},
        {"checkNameVerified",
         [&] {
             auto o = watch(account().checkNameVerified(token, "x"));
             return [o] { return o->value == false; };
         },
         "not json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto check = c.start();
        answer(c.body);
        EXPECT_TRUE(check());
        EXPECT_TRUE(logged(std::string("AccountApi::") + c.name + " FAILED ")) << allLogs();
    }
}

TEST_F(AccountApiTest, SuccessResults)
{
    auto link = watch(account().startStripeVerificationLink(token));
    answer(R"({"verification_session_url":"https://verify.test/s"})");
    ASSERT_TRUE(link->value && link->value->has_value());
    EXPECT_EQ(**link->value, "https://verify.test/s");

    auto del = watch(account().deleteVerification(token, 3));
    answer(R"({"retcode":0})");
    EXPECT_EQ(del->value, std::optional<std::optional<bool>>(true));

    for (const auto& [result, verified] : {std::pair{"verified", true}, {"unverified", false}}) {
        auto check = watch(account().checkNameVerified(token, "Ann"));
        answer(std::string(R"({"result":")") + result + "\"}");
        EXPECT_EQ(check->value, verified) << result;
    }
}

TEST_F(AccountApiTest, ProfileBodySendsOnlyWhatIsGivenInOrder)
{
    EXPECT_EQ(AccountApi::profileBody(std::nullopt, {.denySearchByName = false}).dump(),
              R"({"customizations":{"deny_search_by_name":"off"}})");
    TKD::Zaz::ZazSocialIdInfo fb;
    fb.type = 2;
    fb.protocol = "facebook";
    fb.label = "ignored";
    fb.value = "ann.lee";
    const Json all = AccountApi::profileBody("https://cdn.test/a.jpg", {.name = "  Ann  Mary Lee ",
                                                                        .bio = "hi",
                                                                        .denySearchByName = true,
                                                                        .socialIds = std::vector{fb}});
    EXPECT_EQ(all.dump(), R"({"avatar_url":"https://cdn.test/a.jpg","first_name":"Ann","last_name":"Mary Lee",)"
                          R"("bio":"hi","messengers":[{"protocol":"facebook","type":"home","label":"",)"
                          R"("identifier":"ann.lee"}],"customizations":{"deny_search_by_name":"on"}})");
}

TEST_F(AccountApiTest, ProfileUpdateWithoutSubscriptionIsAFailure)
{
    std::exception_ptr seen;
    int errors = 0;
    auto o =
        watch(account().updateProfileInfo(token, "https://cdn.test/a.jpg", "5", {.onError = [&](std::exception_ptr e) {
                                              ++errors;
                                              seen = e;
                                          }}));
    answer(R"({"retcode":0})");
    ASSERT_TRUE(o->value.has_value());
    EXPECT_FALSE(o->value->has_value());
    EXPECT_EQ(errors, 1);
    EXPECT_TRUE(FamilySupport::errorAs<ServerApiParseResponseException>(seen));
    EXPECT_TRUE(logged("AccountApi::updateProfileInfo failed with error: ServerApiParseResponseException"));

    auto ok = watch(account().updateProfileInfo(token, std::nullopt, "5", {.name = "Ann Lee"}));
    answer(R"({"subscription":{"id":"5","first_name":"Ann","last_name":"Lee","avatar":{}}})");
    ASSERT_TRUE(ok->value && ok->value->has_value());
    EXPECT_EQ((*ok->value)->name(), "Ann Lee");
}

TEST_F(AccountApiTest, AclAndSubscriptionPassFailuresOn)
{
    auto acl = watch(account().pullACLConfiguration(token, "9"));
    answer(R"({"retcode":1,"error_description":"widget not found"})");
    ASSERT_TRUE(acl->as<ServerApiServerException>());
    EXPECT_EQ(acl->as<ServerApiServerException>()->retcode(), 1);

    auto mistyped = watch(account().pullACLConfiguration(token, "9"));
    answer(R"({"acl_configuration":{"voicemail_enabled":"yes"}})");
    EXPECT_TRUE(mistyped->as<ServerApiParseResponseException>());

    auto sub = watch(account().pullSubscriptionById(token, std::nullopt, "7"));
    answer(R"({"subscription":{"id":"7"}})");
    EXPECT_TRUE(sub->as<ServerApiParseResponseException>()) << "no avatar";

    auto good = watch(account().pullSubscriptionById(token, std::nullopt, "7"));
    answer(R"({"subscription":{"id":"7","ws_token":"W","avatar":{"url":"https://a"}}})");
    ASSERT_TRUE(good->value.has_value());
    EXPECT_EQ(good->value->accessToken.token, "tok");
    EXPECT_EQ(good->value->wsToken, "W");
}

TEST(WidgetAclConfiguration, ReadsTypedKeysAndWritesWithoutGeneratedText)
{
    const Json in = Json::parse(R"({"voicemail_enabled":null,"voicemail_prompt_type":"url",
        "voicemail_prompt_text_auto":"auto","voicemail_prompt_text":"t","voicemail_prompt_url_record":"r"})");
    const WidgetAclConfiguration c = WidgetAclConfiguration::fromJson(in);
    EXPECT_FALSE(c.voicemailEnabled.has_value());
    EXPECT_EQ(c.voicemailPromptTextAuto, "auto");
    EXPECT_FALSE(c.voicemailPromptUrl.has_value());
    EXPECT_EQ(c.toJson().dump(),
              R"({"voicemail_prompt_type":"url","voicemail_prompt_text":"t","voicemail_prompt_url_record":"r"})");
    EXPECT_EQ(WidgetAclConfiguration{}.toJson().dump(), "{}");
    for (const char* bad : {R"({"voicemail_enabled":1})", R"({"voicemail_prompt_url":true})"})
        EXPECT_THROW(WidgetAclConfiguration::fromJson(Json::parse(bad)), JsonTypeError) << bad;
}

TEST(Name, SplitAtTheFirstWhiteSpace)
{
    struct Case {
        const char* full;
        const char* first;
        const char* last;
    } cases[] = {
        {" Mary Ann  Smith ", "Mary", "Ann  Smith"},
        {"Prince", "Prince", ""},
        {"   ", "", ""},
        {"", "", ""},
        {"Ann\tLee", "Ann", "Lee"},
    };
    for (const Case& c : cases) {
        const Name n = Name::split(c.full);
        EXPECT_EQ(n.first, c.first) << c.full;
        EXPECT_EQ(n.last, c.last) << c.full;
    }
    EXPECT_EQ(Name::compose("", "Lee"), "Lee");
    EXPECT_EQ(Name::compose("Ann", ""), "Ann");
    EXPECT_EQ(toString(SubscriptionType::flow), "SubscriptionType.flow");
}
