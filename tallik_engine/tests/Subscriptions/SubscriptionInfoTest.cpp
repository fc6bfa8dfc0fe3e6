#include "TKE/REST/SubscriptionInfo.h"

#include "AppTestUtil/EngineTestUtil.h"
#include "Exception.h"
#include "TKE/REST/AuthAPI.h"
#include "TKE/REST/SubscriptionReplies.h"

#include <gtest/gtest.h>

using TKE::REST::NumberInfo;
using TKE::REST::SocialId;
using TKE::REST::Subscription;
using TKE::REST::SubscriptionInfo;
using TKE::REST::Widgets;

namespace {

// A subscription reply as the service sends it, every field set.
const char* kFullReply = R"({"retcode":0,"error_description":"","errors":"",
 "subscription":{"id":4711,"user_id":"99","first_name":"Ann\u00e9","last_name":"Lee","bio":"sub bio",
  "avatar_url":"https://x/a.png","email":"ann@example.org","meeting_url":"https://m/ann",
  "country_id":"DE","stripe_verification_status":"verified","stripe_verified":true,
  "customizations":{"deny_search_by_name":"on","theme":"dark"},
  "softphone_numbers":[{"id":7,"international_format":"+49 30 1","in_country_format":"030 1",
    "country_code":"de","name":"Office"},{"id":8,"country_code":"us"}],
  "messengers":[{"protocol":"tg","label":"Work","identifier":"@ann"},{"protocol":"wa"}],
  "cell_phone":{"id":3,"international_format":"+1 555","country_code":"ca","extra":[1,2]},
  "unknown":{"id":5}},
 "widget":{"category":"flow","description":"widget bio",
  "configuration":{ "steps" : [ {"a":1}, [2, "}"] ], "x":"{" }}})";

TEST(SubscriptionRepliesTest, ReadsEveryFieldOfASubscriptionReply)
{
    Subscription reply;
    reply.retcode = 5;
    reply.parse(kFullReply);
    const SubscriptionInfo& s = reply.info;
    EXPECT_EQ(reply.retcode, 0);
    EXPECT_EQ(s.id, 4711u);
    EXPECT_EQ(s.userId, 99u);
    EXPECT_EQ(s.firstName, "Ann\xC3\xA9");
    EXPECT_EQ(s.lastName, "Lee");
    // "description" of the widget comes after "bio" of the subscription.
    EXPECT_EQ(s.bio, "widget bio");
    EXPECT_EQ(s.avatarUrl, "https://x/a.png");
    EXPECT_EQ(s.email, "ann@example.org");
    EXPECT_EQ(s.meetingUrl, "https://m/ann");
    EXPECT_EQ(s.countryId, "DE");
    EXPECT_EQ(s.stripeVerificationStatus, "verified");
    EXPECT_TRUE(s.stripeVerified);
    EXPECT_TRUE(s.denySearchByName);
    EXPECT_EQ(s.category, SubscriptionInfo::Flow);
    ASSERT_EQ(s.softphoneNumbers.size(), 2u);
    EXPECT_EQ(s.softphoneNumbers[0], (NumberInfo{7, "+49 30 1", "030 1", "DE", "Office"}));
    EXPECT_EQ(s.softphoneNumbers[1], (NumberInfo{8, "", "", "US", ""}));
    ASSERT_EQ(s.messengers.size(), 2u);
    EXPECT_EQ(s.messengers[0], (SocialId{"tg", "Work", "@ann"}));
    EXPECT_EQ(s.messengers[1], (SocialId{"wa", "", ""}));
    EXPECT_EQ(s.cellPhone, (NumberInfo{3, "+1 555", "", "CA", ""}));
    // Byte for byte, blanks and braces inside strings included.
    EXPECT_EQ(s.configuration, R"({ "steps" : [ {"a":1}, [2, "}"] ], "x":"{" })");
    EXPECT_EQ(s.configurationStart, 0u);
}

TEST(SubscriptionRepliesTest, WidgetObjectReadsNestedSubscriptionLast)
{
    // The nested subscription's "bio" follows "description": the value read last stays.
    Subscription reply;
    reply.parse(R"({"widget":{"description":"first","subscription":{"id":12,"bio":"second"}}})");
    EXPECT_EQ(reply.info.bio, "second");
    EXPECT_EQ(reply.info.id, 12u);
}

TEST(SubscriptionRepliesTest, FlagAndCategoryValues)
{
    struct Case {
        const char* widget;
        bool deny;
        int32_t category;
    };
    const Case cases[] = {
        {R"({"deny_search_by_name":"on","category":"persona"})", true, 1},
        {R"({"deny_search_by_name":"On","category":"flow"})", false, 2},
        {R"({"deny_search_by_name":"yes","category":"Persona"})", false, 9},
        {R"({"deny_search_by_name":true,"category":"bot"})", false, 9},
        {R"({"deny_search_by_name":null,"category":null})", true, 9},
        {R"({})", true, 9},
    };
    for (const Case& c : cases) {
        Subscription reply;
        reply.info.denySearchByName = true;
        reply.info.category = 9; // preset, as the loaders do
        reply.parse(std::string(R"({"widget":)") + c.widget + "}");
        EXPECT_EQ(reply.info.denySearchByName, c.deny) << c.widget;
        EXPECT_EQ(reply.info.category, c.category) << c.widget;
    }
}

TEST(SubscriptionRepliesTest, StripeVerifiedOnlyForLiteralTrue)
{
    const std::pair<const char*, bool> cases[] = {{"true", true}, {"\"true\"", false}, {"false", false}, {"1", false}};
    for (const auto& [value, expected] : cases) {
        Subscription reply;
        reply.parse(std::string(R"({"subscription":{"stripe_verified":)") + value + "}}");
        EXPECT_EQ(reply.info.stripeVerified, expected) << value;
    }
}

TEST(SubscriptionRepliesTest, UnknownCategoryIsLogged)
{
    auto& log = TestUtil::LogCapture::get();
    log.clear();
    Subscription reply;
    reply.parseWidget(R"({"widget":{"category":"bot"}})");
    EXPECT_TRUE(log.has(Log::PNC, "Unknown widget category [bot]"));
}

TEST(SubscriptionRepliesTest, ParseWidgetIgnoresTopLevelSubscription)
{
    Subscription reply;
    reply.parseWidget(R"({"retcode":3,"errors":"e","error_description":"d","subscription":{"id":1},
        "widget":{"subscription":{"id":2},"category":"persona"}})");
    EXPECT_EQ(reply.retcode, 3);
    EXPECT_EQ(reply.errors, "e");
    EXPECT_EQ(reply.errorDescription, "d");
    EXPECT_EQ(reply.info.id, 2u);
    EXPECT_EQ(reply.info.category, 1);
}

TEST(SubscriptionRepliesTest, WidgetsListInOrderAndPartialOnError)
{
    Widgets reply;
    reply.parse(R"({"retcode":0,"widgets":[{"category":"persona","subscription":{"id":21,"first_name":"P"}},
        7, {"category":"flow","configuration":{},"subscription":{"id":22}}]})");
    ASSERT_EQ(reply.widgets.size(), 2u);
    EXPECT_EQ(reply.widgets[0].id, 21u);
    EXPECT_EQ(reply.widgets[0].firstName, "P");
    EXPECT_EQ(reply.widgets[0].category, 1);
    EXPECT_EQ(reply.widgets[1].id, 22u);
    EXPECT_EQ(reply.widgets[1].configuration, "{}");

    // A cut text throws; the widgets read before stay.
    Widgets cut;
    EXPECT_THROW(cut.parse(R"({"retcode":4,"widgets":[{"subscription":{"id":31}},{"subscription":{"id")"), Exception);
    EXPECT_EQ(cut.retcode, 4);
    ASSERT_GE(cut.widgets.size(), 1u);
    EXPECT_EQ(cut.widgets[0].id, 31u);
}

TEST(SubscriptionRepliesTest, ConvertNumberReadsTheRentedNumberId)
{
    struct Case {
        const char* body;
        int32_t retcode;
        const char* description;
        uint64_t id;
    } cases[] = {
        {R"({"retcode":0,"rented_phone_number":{"id":"77","number":"+1555"}})", 0, "", 77},
        {R"({"retcode":12,"error_description":"busy","errors":"e","rented_phone_number":{}})", 12, "busy", 0},
        // Only the id inside the rented number's object counts.
        {R"({"id":5,"rented_phone_number":{"phone":{"id":6}}})", 0, "", 0},
    };
    for (const Case& c : cases) {
        TKE::REST::ConvertNumber reply;
        reply.parse(c.body);
        EXPECT_EQ(reply.retcode, c.retcode) << c.body;
        EXPECT_EQ(reply.errorDescription, c.description) << c.body;
        EXPECT_EQ(reply.rentedPhoneNumberId, c.id) << c.body;
    }
    TKE::REST::ConvertNumber list;
    EXPECT_THROW(list.parse("[1]"), Exception);
}

SubscriptionInfo profile()
{
    SubscriptionInfo s;
    s.id = 1;
    s.firstName = "Ann";
    s.lastName = "Lee";
    s.bio = "b\"io\n";
    s.email = "a@b";
    s.avatarUrl = "u";
    s.messengers = {{"tg", "Work", "@a"}, {"wa", "", "+1"}};
    return s;
}

TEST(SubscriptionBodyTest, GoldenTexts)
{
    SubscriptionInfo s = profile();
    EXPECT_EQ(TKE::REST::writeSubscriptionBody(s, false),
              R"({"first_name":"Ann","last_name":"Lee","email":"a@b","bio":"b\"io\n","avatar_url":"u",)"
              R"("messengers":[{"protocol":"tg","type":"home","label":"Work","identifier":"@a"},)"
              R"({"protocol":"wa","type":"home","label":"","identifier":"+1"}],)"
              R"("customizations":{"deny_search_by_name":"off"}})");
    s.denySearchByName = true;
    s.messengers.clear();
    EXPECT_EQ(TKE::REST::writeSubscriptionBody(s, true),
              R"({"name":"Ann Lee","bio":"b\"io\n","avatar_url":"u","messengers":[],"deny_search_by_name":"on"})");
}

TEST(SubscriptionBodyTest, WidgetNameJoinsOnlyPresentParts)
{
    struct Case {
        const char* first;
        const char* last;
        const char* name;
    };
    const Case cases[] = {{"Ann", "", "Ann"}, {"", "Lee", "Lee"}, {"", "", ""}, {"A", "B", "A B"}};
    for (const Case& c : cases) {
        SubscriptionInfo s;
        s.firstName = c.first;
        s.lastName = c.last;
        std::string body = TKE::REST::writeSubscriptionBody(s, true);
        EXPECT_EQ(body.substr(0, body.find(",\"bio\"")), std::string("{\"name\":\"") + c.name + "\"") << body;
    }
}

TEST(SubscriptionInfoTest, ComparisonCoversTheRightFields)
{
    using Change = void (*)(SubscriptionInfo&);
    struct Case {
        const char* what;
        Change change;
        bool sameProfile;
        bool sameAs;
    };
    const Case cases[] = {
        {"nothing", [](SubscriptionInfo&) {}, true, true},
        {"meeting url", [](SubscriptionInfo& s) { s.meetingUrl = "m"; }, true, true},
        {"cell phone", [](SubscriptionInfo& s) { s.cellPhone.internationalFormat = "+1"; }, true, true},
        {"configuration", [](SubscriptionInfo& s) { s.configuration = "{}"; }, true, false},
        {"country", [](SubscriptionInfo& s) { s.countryId = "US"; }, true, false},
        {"category", [](SubscriptionInfo& s) { s.category = 2; }, true, false},
        {"number name", [](SubscriptionInfo& s) { s.softphoneNumbers[0].name = "x"; }, true, false},
        {"number count", [](SubscriptionInfo& s) { s.softphoneNumbers.emplace_back(); }, true, false},
        {"messenger label", [](SubscriptionInfo& s) { s.messengers[1].label = "x"; }, false, false},
        {"stripe", [](SubscriptionInfo& s) { s.stripeVerified = true; }, false, false},
        {"user id", [](SubscriptionInfo& s) { s.userId = 5; }, false, false},
        {"deny", [](SubscriptionInfo& s) { s.denySearchByName = true; }, false, false},
        {"email", [](SubscriptionInfo& s) { s.email = "x"; }, false, false},
    };
    for (const Case& c : cases) {
        SubscriptionInfo a = profile();
        a.softphoneNumbers = {{1, "+1", "1", "US", "n"}};
        SubscriptionInfo b = a;
        c.change(b);
        EXPECT_EQ(a.sameProfile(b), c.sameProfile) << c.what;
        EXPECT_EQ(a.sameAs(b), c.sameAs) << c.what;
        SubscriptionInfo copy = a;
        EXPECT_EQ(copy.copyProfile(b), !c.sameProfile) << c.what;
        EXPECT_TRUE(copy.sameProfile(b)) << c.what;
    }
}

} // namespace
