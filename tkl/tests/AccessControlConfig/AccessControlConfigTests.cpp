/*
 * Checks how access-control configurations are read, edited, compared and written, then sends them
 * through the get and set requests against the fixture's recorded HTTP traffic. The configuration
 * tests work on JSON literals alone. The request test answers the recorded requests by hand, so
 * each callback count belongs to a known answer.
 */
#include "TKL/AccessControl/AccessControlConfig.h"

#include "RestSupport/RestFixture.h"
#include "TKL/AccessControl/TSRGetAccessControl.h"
#include "TKL/AccessControl/TSRSetAccessControl.h"

#include <gtest/gtest.h>

using namespace TKL::AccessControl;
using TallikRest::Json;

namespace {

AccessControlConfig read(const char* json)
{
    return AccessControlConfig::fromJson(Json::parse(json));
}

// Four rules in fact: the three categories with their own getters, and "vip", which shows what the
// edits leave alone. "other" is deliberately not last, which matters where setting its price moves
// it.
const char* kThreeRules = R"({"join_policy":"open","access_control_lists":[
    {"id":1,"category":"contacts","call_price":"0","message_price":"0.01"},
    {"id":2,"category":"followers","call_price":"0.03","message_price":"0"},
    {"id":3,"category":"other","call_price":"0.1","message_price":"0"},
    {"id":4,"category":"vip","call_price":"0.5","message_price":"0"}]})";

} // namespace

TEST(AccessControlConfigTest, MissingSummaryAndScheduleTakeDefaults)
{
    const AccessControlConfig c = read(R"({"join_policy":"open"})");
    EXPECT_TRUE(c.rules.empty());
    const Json s = c.summary.toJson();
    // Eight of the ten words default to "deny"; "spam_likely" and "restriction" default to
    // "allow".
    for (const auto& [key, word] : s.items())
        EXPECT_EQ(word, key == "spam_likely" || key == "restriction" ? "allow" : "deny") << key;
    // Without the count, the loop above would also pass on an empty summary.
    EXPECT_EQ(s.size(), 10u);
    // Compared as JSON, because == on two schedules would compare the identity of their day lists
    // and fail here.
    EXPECT_EQ(c.schedule.toJson(), TKL::Utils::Schedule::empty().toJson()); // the values (each holds its own days)
    EXPECT_FALSE(c.groupJoinPolicy);
}

TEST(AccessControlConfigTest, PricesComeAsTextsAndGoAsNumbers)
{
    const AccessControlConfig c = read(
        R"({"join_policy":"open","group_join_policy":"invite","access_control_lists":[{"id":7,"category":"other","call_price":"0.05","message_price":"abc"}],
            "schedule":{"enabled":true,"start_time":79200,"end_time":25200,"timezone":"UTC","weekdays":["mon","tue"]}})");
    ASSERT_EQ(c.rules.size(), 1u);
    EXPECT_DOUBLE_EQ(c.rules[0].callPrice, 0.05);
    // A price text that is no number reads as 0 rather than failing the parse.
    EXPECT_EQ(c.rules[0].messagePrice, 0);
    // Comparing the dumped text fixes the order of the keys as well as the values, and shows both
    // prices leaving as JSON numbers: "0.05" as 0.05 and "abc" as 0.0.
    EXPECT_EQ(
        c.toJson().dump(),
        R"({"access_control_lists":[{"id":7,"category":"other","call_price":0.05,"message_price":0.0}],)"
        R"("summary":{"bio_and_im":"deny","phonenumber":"deny","audio":"deny","video":"deny","message":"deny","meeting":"deny","group":"deny","spam_likely":"allow","restriction":"allow","find_by_name":"deny"},)"
        R"("schedule":{"enabled":true,"start_time":79200,"end_time":25200,"timezone":"UTC","weekdays":["mon","tue"]},)"
        R"("join_policy":"open","group_join_policy":"invite"})");
    // An absent group policy is left out of the output, not written as null.
    EXPECT_FALSE(read(R"({"join_policy":"open"})").toJson().contains("group_join_policy"));
}

TEST(AccessControlConfigTest, ScheduleDaysThatAreNoTextsTakeTheirPrintedForm)
{
    const AccessControlConfig c = read(
        R"({"join_policy":"open","schedule":{"enabled":true,"start_time":1,"end_time":2,"timezone":"",)"
        R"("weekdays":["Monday",null,3,true]}})");
    // null, 3 and true are kept as the texts "null", "3" and "true", so the list still has four
    // entries.
    EXPECT_EQ(c.schedule.weekdays.list(), (QStringList{"Monday", "null", "3", "true"}));
}

TEST(AccessControlConfigTest, ScheduleDaysAsIsoNumbersInTheListsOrder)
{
    const struct {
        QStringList days;
        QList<int> iso;
    } cases[] = {
        {{"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"}, {1, 2, 3, 4, 5, 6, 7}},
        {{"Sunday", "Friday", "Monday"}, {7, 5, 1}},
        {{"Mon", "monday", "Monday ", "", "Saturday", "Saturday"}, {6, 6}},
        {{}, {}},
    };
    // The third case holds near misses (short form, lower case, trailing space, empty text), which
    // are skipped, and "Saturday" twice, which gives 6 twice.
    for (const auto& c : cases) {
        TKL::Utils::Schedule s;
        s.weekdays = c.days;
        EXPECT_EQ(s.weekdaysInDateTimeFormat(), c.iso) << c.days.join(',').toStdString();
    }
}

TEST(AccessControlConfigTest, MalformedConfigurationsFailTheParse)
{
    // In order: a numeric price, a rule without a category, a rule that is no object, no join
    // policy, a schedule without its times, and weekdays given as a text.
    const char* bad[] = {
        R"({"join_policy":"open","access_control_lists":[{"category":"other","call_price":0.05}]})",
        R"({"join_policy":"open","access_control_lists":[{"call_price":"0.05"}]})",
        R"({"join_policy":"open","access_control_lists":[3]})",
        R"({"access_control_lists":[]})",
        R"({"join_policy":"open","schedule":{"enabled":true}})",
        R"({"join_policy":"open","schedule":{"enabled":true,"start_time":1,"end_time":2,"timezone":"UTC","weekdays":"mon"}})",
    };
    for (const char* json : bad) EXPECT_THROW(read(json), TallikRest::JsonTypeError) << json;
}

TEST(AccessControlConfigTest, CategoryGettersAndSetters)
{
    AccessControlConfig c = read(
        R"({"join_policy":"open","access_control_lists":[{"id":1,"category":"other","call_price":"0.1","message_price":"0.2"},{"id":2,"category":"other","call_price":"0.3"},{"id":3,"category":"contacts"}]})");
    // Reading a category that has no rule gives a default one without an id and must not insert
    // it: the rule count stays 3.
    const AccessControl followers = c.followersAcl();
    EXPECT_EQ(followers.category, "followers");
    EXPECT_FALSE(followers.id);
    EXPECT_EQ(c.rules.size(), 3u);

    // Setting a price does insert the missing rule, at the end: three rules become four.
    c.setFollowersAclCallPrice(0.02);
    ASSERT_EQ(c.rules.size(), 4u);
    EXPECT_EQ(c.rules.back().category, "followers");
    EXPECT_DOUBLE_EQ(c.rules.back().callPrice, 0.02);

    // "other" ends with one rule, last, keeping the first one's id and message price.
    c.setOtherAclCallPrice(0.4);
    // Four rules less the two "other" ones plus the merged one make three.
    ASSERT_EQ(c.rules.size(), 3u);
    EXPECT_EQ(c.rules.back().id, 1);
    EXPECT_DOUBLE_EQ(c.rules.back().messagePrice, 0.2);
    EXPECT_DOUBLE_EQ(c.otherAcl().callPrice, 0.4);
}

TEST(AccessControlConfigTest, PremiumRateSwitches)
{
    AccessControlConfig c = read(kThreeRules);
    EXPECT_TRUE(c.premiumRateEnabled());
    c.disablePremiumRate();
    // False although "vip" still costs 0.5: the switch looks past that category.
    EXPECT_FALSE(c.premiumRateEnabled());
    EXPECT_EQ(c.contactsAcl().callPrice, 0);
    EXPECT_EQ(c.followersAcl().callPrice, 0);
    EXPECT_EQ(c.otherAcl().callPrice, 0);
    EXPECT_DOUBLE_EQ(c.rules[3].callPrice, 0.5); // other categories stay
    EXPECT_DOUBLE_EQ(c.rules[0].messagePrice, 0.01);
    // The defaults are 0 for contacts, 0.03 for followers and 0.1 for other, the same prices the
    // fixture text started with.
    c.enablePremiumRateDefault();
    EXPECT_EQ(c.contactsAcl().callPrice, 0);
    EXPECT_DOUBLE_EQ(c.followersAcl().callPrice, 0.03);
    EXPECT_DOUBLE_EQ(c.otherAcl().callPrice, 0.1);

    // With no rules there is nothing to price, and enabling the defaults adds none.
    AccessControlConfig none = read(R"({"join_policy":"open"})");
    none.enablePremiumRateDefault();
    EXPECT_TRUE(none.rules.empty());
}

// The clone is the saved state: deep, and compared by value; the schedule's days by their list
// object, which every edit of the days replaces.
TEST(AccessControlConfigTest, CloneIsDeepAndEqualityIsByValue)
{
    AccessControlConfig working = read(kThreeRules);
    working.schedule.weekdays = {"mon"};
    const AccessControlConfig saved = working.clone();
    EXPECT_TRUE(working.equals(&saved));
    EXPECT_FALSE(working.equals(nullptr));

    // Appending replaces the working copy's list, so the saved clone keeps its single day.
    working.schedule.weekdays << "tue";
    EXPECT_EQ(saved.schedule.weekdays.size(), 1u);
    EXPECT_FALSE(working.equals(&saved));
    working.schedule.weekdays = {"mon"};
    EXPECT_FALSE(working.equals(&saved)) << "the same days in a new list";
    // Taking over the saved list object itself, not equal days, restores equality.
    working.schedule.weekdays = saved.schedule.weekdays;
    EXPECT_TRUE(working.equals(&saved));

    // Setting "other" to its old price moves it last: changed unless it was last already.
    working.setOtherAclCallPrice(0.1);
    EXPECT_FALSE(working.equals(&saved));
    AccessControlConfig lastOther =
        read(R"({"join_policy":"open","access_control_lists":[{"category":"other","call_price":"0.1"}]})");
    const AccessControlConfig before = lastOther.clone();
    // A single rule is already last, so the same call changes nothing.
    lastOther.setOtherAclCallPrice(0.1);
    EXPECT_TRUE(lastOther.equals(&before));
}

namespace {

class AccessControlRequestTest : public RestSupport::RestFixture {};

} // namespace

TEST_F(AccessControlRequestTest, GetAndSetSendTheirPathsHeadersAndBody)
{
    const AccessControlConfig config = read(kThreeRules);
    // The get request carries persona 34; the set request is made without one, so its persona
    // header must be empty.
    auto get = std::make_shared<TSRGetAccessControl>(
        ctx(), [] { return QString("tok"); }, "https://api.test/v4", 12, 34);
    auto set = std::make_shared<TSRSetAccessControl>(
        ctx(), [] { return QString("tok"); }, config, "https://api.test/v4/", 12);
    int ok = 0;
    get->start([&](TKL::TallikServerRequest&) { ++ok; });
    set->start([&](TKL::TallikServerRequest&) { ++ok; });
    // Both requests go out at once, since no token renewal is open in this window.
    ASSERT_EQ(http().sent.size(), 2u);
    auto& g = *http().sent[0];
    EXPECT_EQ(g.request.method, "GET");
    EXPECT_EQ(g.request.url, "https://api.test/v4/tallik/subscriptions/12/access_controls");
    EXPECT_EQ(g.header("X-Persona-Id"), "34");
    auto& s = *http().sent[1];
    EXPECT_EQ(s.request.method, "PUT");
    EXPECT_EQ(s.header("Content-Type"), "application/json");
    EXPECT_TRUE(s.header("X-Persona-Id").isEmpty());
    // The body is the configuration's own JSON, with prices as numbers, unlike the texts that the
    // service answers with.
    EXPECT_EQ(s.request.body.toStdString(), config.toJson().dump());

    // The service answers with prices as texts.
    Json answer = Json::parse(kThreeRules);
    answer["retcode"] = 0;
    g.answer(200, answer.dump());
    // Just the get request has been answered; the set request stays open until the end of the
    // test.
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(std::any_cast<AccessControlConfig>(get->result()).toJson(), config.toJson());

    // A numeric price is not the service's form: unexpected answer, no result.
    std::vector<TKL::TSRError> errors;
    auto again = std::make_shared<TSRGetAccessControl>(
        ctx(), [] { return QString("tok"); }, "https://api.test/v4", 12);
    again->start(nullptr, [&](TKL::TallikServerRequest&, const TKL::TSRError& e) { errors.push_back(e); });
    // The answer has no "retcode", which passes the code check, so the failure comes from reading
    // the price.
    http().sent.back()->answer(
        200, R"({"join_policy":"open","access_control_lists":[{"category":"other","call_price":0.05}]})");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].type, 4);
    EXPECT_EQ(errors[0].code, 100);
    EXPECT_EQ(errors[0].mess.value_or(""), "Unexpected server response");
    EXPECT_FALSE(again->result().has_value());

    // HTTP status 200 with a nonzero "retcode" is still a failure: the success count stays 1, and
    // the error text "forbidden" starts no token refresh.
    s.answer(200, R"({"retcode":11,"error":"forbidden"})");
    EXPECT_EQ(ok, 1);
    EXPECT_TRUE(set->error()->isForbidden());
}
