/*
 * Checks the IVR preset and company directory models, the service and map requests that deliver
 * such data, and the address field that chains the map requests. The model tests parse JSON text
 * directly. The request tests use run(), which starts a request and answers it at once, and then
 * look at the last request sent and at result(). The address field test answers its exchanges by
 * hand, because the order of the answers is what it examines.
 */
#include "TKL/Ivr/IvrPreset.h"

#include "TKL/Ivr/IvrAddressLookup.h"

#include "RestSupport/RestFixture.h"
#include "TKL/Ivr/TSRConvertTextToSpeech.h"
#include "TKL/Ivr/TSRGetCompanyTeam.h"
#include "TKL/Ivr/TSRGetIvrPreset.h"
#include "TKL/Ivr/TSRGetTemplateDescription.h"
#include "TKL/Ivr/TSRGoogleGeoCode.h"
#include "TKL/Ivr/TSRGooglePlaceSearch.h"
#include "TKL/Ivr/TSRGoogleTimezone.h"
#include "TKL/Ivr/TSRSetIvrPreset.h"
#include "TKL/Ivr/TSRUserIdByMeetingUrl.h"
#include "TKL/Pair.h"

#include <gtest/gtest.h>

using namespace TKL;
using namespace TKL::Ivr;
using TallikRest::Json;
using Place = TKL::Pair<QString, QString>;

TEST(IvrPresetTest, ReadAndWrite)
{
    // The written form is compared as text, so member order and null versus absent both count.
    // Reading and writing are not symmetrical: redirect_to_subscription_id is read from the text
    // "42" but written as the number 42, which parse() refuses. The category "detect" yields
    // neither number nor subscription and is written as pstn with a null number. Redirect text
    // that is not a number, such as "abc", reads as no subscription and the member is left out.
    struct Case {
        const char* answer;
        const char* id;
        std::optional<int64_t> subscription;
        std::optional<QString> number;
        const char* written;
    } cases[] = {
        {R"({"ivr":{}})", "0", {}, {}, R"({"ivr":{"id":"0"}})"},
        {R"({"ivr":{"id":"forward","numbers":[{"category":"pstn","number":"+15550123"},{"category":"softphone","subscription_id":9}]}})",
         "forward",
         {},
         QString("+15550123"),
         R"({"ivr":{"id":"forward","numbers":[{"priority":1,"category":"pstn","number":"+15550123"}]}})"},
        {R"({"ivr":{"id":"forward","numbers":[{"category":"softphone","subscription_id":9}]}})",
         "forward",
         9,
         {},
         R"({"ivr":{"id":"forward","numbers":[{"priority":1,"category":"softphone","subscription_id":9}]}})"},
        {R"({"ivr":{"id":"forward","numbers":[{"category":"detect","number":"1"}]}})",
         "forward",
         {},
         {},
         R"({"ivr":{"id":"forward","numbers":[{"priority":1,"category":"pstn","number":null}]}})"},
        {R"({"ivr":{"id":"custom","redirect_to_subscription_id":"42"}})",
         "custom",
         42,
         {},
         R"({"ivr":{"id":"custom","redirect_to_subscription_id":42}})"},
        {R"({"ivr":{"id":"one_by_one","redirect_to_subscription_id":"abc"}})",
         "one_by_one",
         {},
         {},
         R"({"ivr":{"id":"one_by_one"}})"},
    };
    for (const Case& c : cases) {
        const IvrPreset p = IvrPreset::parse(c.answer);
        EXPECT_EQ(p.id, c.id) << c.answer;
        EXPECT_EQ(p.subscriptionId, c.subscription) << c.answer;
        EXPECT_EQ(p.number, c.number) << c.answer;
        EXPECT_EQ(p.toJson().dump(), c.written) << c.answer;
        EXPECT_TRUE(p.equals(p.clone()));
    }
    // An empty "ivr" object reads as preset "0", but a missing one or an array throws, as do a
    // numeric id and a numeric redirect.
    for (const char* bad : {R"({})", R"({"ivr":[]})", R"({"ivr":{"id":"custom","redirect_to_subscription_id":4.5}})",
                            R"({"ivr":{"id":"custom","redirect_to_subscription_id":42}})", R"({"ivr":{"id":5}})"})
        EXPECT_THROW(IvrPreset::parse(bad), TallikRest::JsonTypeError) << bad;
}

TEST(IvrDiscoverTeamTest, SortedByFullNameAndFiltered)
{
    // A full name is first name, space, last name, and a missing part leaves the space in place,
    // so the entry without names becomes " ". Sorting is case-sensitive: the space comes first and
    // "bob " lands after "Dan Brown", because lower-case letters follow all capitals.
    const IvrDiscoverTeam team = IvrDiscoverTeam::fromJson(Json::parse(R"({"subscriptions":[
        {"id":"3","first_name":"Dan","last_name":"Brown"},
        {"id":"1","first_name":"Anna","last_name":"Smith","avatar_url":"https://a.test/1.png"},
        {"id":"4","first_name":"bob"},
        {"id":"2"},
        {"id":"5","first_name":"Bob"}]})"));
    std::vector<QString> names;
    for (const auto& a : team.attendees) names.push_back(a.fullName);
    EXPECT_EQ(names, (std::vector<QString>{" ", "Anna Smith", "Bob ", "Dan Brown", "bob "}));
    EXPECT_EQ(team.attendees[1].avatarUrl, "https://a.test/1.png");
    // The filter ignores case and matches inside the name, so "AN" finds both Anna and Dan.
    // Matches keep the sorted order, and an empty filter keeps everyone.
    const auto an = team.filter("AN");
    ASSERT_EQ(an.size(), 2u);
    EXPECT_EQ(an[0].fullName, "Anna Smith");
    EXPECT_EQ(an[1].fullName, "Dan Brown");
    EXPECT_EQ(team.filter("").size(), 5u);
    // A missing list is an empty team, but one entry with a numeric id fails the whole read.
    EXPECT_TRUE(IvrDiscoverTeam::fromJson(Json::parse("{}")).attendees.empty());
    EXPECT_THROW(IvrDiscoverTeam::fromJson(Json::parse(R"({"subscriptions":[{"id":3}]})")), TallikRest::JsonTypeError);
}

namespace {

class IvrLookupsTest : public RestSupport::RestFixture {
protected:
    void SetUp() override
    {
        RestFixture::SetUp();
        // These two values end up in the map URLs checked below, and the log check searches for
        // the same key text.
        ctx().setHostSetting([](const std::string& name) -> std::optional<std::string> {
            if (name == "TK_MAPS_HOST") return "https://maps.test";
            if (name == "TK_MAPS_KEY") return "k3y";
            return std::nullopt;
        });
    }
    // Supplies the context, token source and base address that the service requests take first;
    // the remaining arguments are the request's own. The base address has no trailing slash, so
    // the expected URLs also show that the separator gets added.
    template <class R, class... A>
    std::shared_ptr<R> ws(A&&... args)
    {
        return std::make_shared<R>(
            ctx(), [] { return QString("tok"); }, "https://api.test/v4", std::forward<A>(args)...);
    }
    // Starts r, answers its exchange with body and gives the failure, if any.
    std::optional<TSRError> run(const std::shared_ptr<TallikServerRequest>& r, const std::string& body)
    {
        std::optional<TSRError> failure;
        r->start(nullptr, [&](TallikServerRequest&, const TSRError& e) { failure = e; });
        http().sent.back()->answer(200, body);
        return failure;
    }
    // The cast is there because http() is called on a non-const fixture. The result refers to the
    // newest exchange, so read it before another request starts.
    const TallikRest::HttpRequest& last() const
    {
        return const_cast<IvrLookupsTest*>(this)->http().sent.back()->request;
    }
};

} // namespace

TEST_F(IvrLookupsTest, ServiceRequestsSendTheirPathsAndReadTheirResults)
{
    IvrPreset preset;
    preset.id = "custom";
    preset.subscriptionId = 42;
    // The preset goes out with the subscription as a number and comes back with it as text, yet
    // the result equals what was sent. The arguments 7 and 5 are easy to swap: 7 ends up in the
    // persona header and 5 in the path.
    auto set = ws<TSRSetIvrPreset>(preset, 7, 5);
    EXPECT_FALSE(run(set, R"({"retcode":0,"ivr":{"id":"custom","redirect_to_subscription_id":"42"}})"));
    EXPECT_EQ(last().method, "PATCH");
    EXPECT_EQ(last().url, "https://api.test/v4/tallik/widgets/5/ivr");
    EXPECT_EQ(last().body.toStdString(), preset.toJson().dump());
    EXPECT_EQ(http().sent.back()->header("X-Persona-Id"), "7");
    EXPECT_EQ(std::any_cast<IvrPreset>(set->result()), preset);

    // No persona is passed here, and the header must then stay empty.
    auto get = ws<TSRGetIvrPreset>(5);
    EXPECT_FALSE(run(get, R"({"ivr":{}})"));
    EXPECT_TRUE(http().sent.back()->header("X-Persona-Id").isEmpty());

    // The description wins when both texts are present, giving "D". Without it the
    // template_description "T" is used, and with neither the request fails.
    auto tmpl = ws<TSRGetTemplateDescription>(3);
    EXPECT_FALSE(run(tmpl, R"({"configuration_template":{"name":"N","description":"D","template_description":"T"}})"));
    EXPECT_EQ(last().url, "https://api.test/v4/tallik/subscription/widgets/configuration_templates/3");
    EXPECT_EQ(std::any_cast<Place>(tmpl->result()).second(), "D");
    auto tmpl2 = ws<TSRGetTemplateDescription>(3);
    EXPECT_FALSE(run(tmpl2, R"({"configuration_template":{"name":"N","template_description":"T"}})"));
    EXPECT_EQ(std::any_cast<Place>(tmpl2->result()).second(), "T");
    EXPECT_TRUE(run(ws<TSRGetTemplateDescription>(3), R"({"configuration_template":{"name":"N"}})"));

    // The quotes in the text must be escaped in the body, or the JSON would end early.
    auto tts = ws<TSRConvertTextToSpeech>("Hello \"you\"");
    EXPECT_FALSE(run(tts, R"({"publish_uri":"https://cdn.test/a.mp3"})"));
    EXPECT_EQ(last().url, "https://api.test/v4/text_to_speech");
    EXPECT_EQ(last().body, R"({"text":"Hello \"you\""})");
    EXPECT_EQ(std::any_cast<QString>(tts->result()), "https://cdn.test/a.mp3");

    // The slash in the group id is sent as %2F; left as it is, it would split the id into two path
    // segments.
    auto team = ws<TSRGetCompanyTeam>("g/1");
    EXPECT_FALSE(run(team, R"({"subscriptions":[{"id":"1"}]})"));
    EXPECT_EQ(last().url, "https://api.test/v4/tallik/groups/g%2F1/company_directory");
    // A model that cannot be read from a 200 answer is reported through the failure callback with
    // code 100 and does not escape as an exception.
    auto badTeam = run(ws<TSRGetCompanyTeam>("g"), R"({"subscriptions":[{"id":1}]})");
    ASSERT_TRUE(badTeam);
    EXPECT_EQ(badTeam->code, 100);

    // The whole meeting link is encoded into one path segment, with a space as %20. The id arrives
    // as text and must be a number, so "abc" fails.
    auto owner = ws<TSRUserIdByMeetingUrl>("https://meet.test/a b");
    EXPECT_FALSE(run(owner, R"({"subscription":{"id":"88"}})"));
    EXPECT_EQ(last().url, "https://api.test/v4/meeting_url/https%3A%2F%2Fmeet.test%2Fa%20b/subscription");
    EXPECT_EQ(std::any_cast<int64_t>(owner->result()), 88);
    EXPECT_TRUE(run(ws<TSRUserIdByMeetingUrl>("x"), R"({"subscription":{"id":"abc"}})"));
}

TEST_F(IvrLookupsTest, MapRequestsCarryTheKeyButNoToken)
{
    // In the query a space becomes + and & becomes %26; an unescaped & would start a new
    // parameter.
    auto search = std::make_shared<TSRGooglePlaceSearch>(ctx(), "1 Main St&x", "sess-1");
    EXPECT_FALSE(
        run(search,
            R"({"predictions":[{"description":"1 Main St","place_id":"p1"},{"description":"2","place_id":"p2"}]})"));
    EXPECT_EQ(
        last().url,
        "https://maps.test/maps/api/place/autocomplete/json?input=1+Main+St%26x&types=address&key=k3y&sessiontoken=sess-1");
    EXPECT_TRUE(http().sent.back()->header("Authorization").isEmpty());
    // The pair holds the place id first and the description second, the reverse of their order in
    // the answer.
    const auto places = std::any_cast<std::vector<Place>>(search->result());
    ASSERT_EQ(places.size(), 2u);
    EXPECT_EQ(places[0].first(), "p1");
    EXPECT_EQ(places[0].second(), "1 Main St");
    // The key is part of the URL, so logging that URL unmasked would fail here.
    EXPECT_FALSE(allLogs().find("k3y") != std::string::npos) << "the maps key reached the log";

    auto geo = std::make_shared<TSRGoogleGeoCode>(ctx(), "p1");
    EXPECT_FALSE(run(geo, R"({"results":[{"geometry":{"location":{"lat":41.5,"lng":-87}}}]})"));
    EXPECT_EQ(last().url, "https://maps.test/maps/api/geocode/json?place_id=p1&key=k3y");
    EXPECT_EQ(std::any_cast<GeoCode>(geo->result()), (GeoCode{41.5, -87}));

    // The time is given in milliseconds and sent in seconds: 1700000000123 becomes 1700000000.123,
    // and a whole second keeps its ".0". Likewise the longitude -87 is written as -87.0.
    auto zone = std::make_shared<TSRGoogleTimezone>(ctx(), GeoCode{41.5, -87}, 1700000000123);
    EXPECT_FALSE(run(zone, R"({"timeZoneId":"America/Chicago"})"));
    EXPECT_EQ(last().url,
              "https://maps.test/maps/api/timezone/json?location=41.5,-87.0&timestamp=1700000000.123&key=k3y");
    EXPECT_EQ(std::any_cast<QString>(zone->result()), "America/Chicago");
    EXPECT_TRUE(std::make_shared<TSRGoogleTimezone>(ctx(), GeoCode{}, 1700000000000)
                    ->url()
                    .contains("timestamp=1700000000.0&"));

    // Each body is unusable for both requests. An empty result list gives no location to read, and
    // a prediction without place_id fails the search.
    const char* bad[] = {R"({})", R"({"results":[]})", R"({"predictions":[{"description":"x"}]})", R"([])"};
    for (const char* body : bad) {
        auto failure = run(std::make_shared<TSRGoogleGeoCode>(ctx(), "p"), body);
        auto failure2 = run(std::make_shared<TSRGooglePlaceSearch>(ctx(), "x", "s"), body);
        EXPECT_TRUE(failure && failure->code == 100) << body;
        EXPECT_TRUE(failure2 && failure2->code == 100) << body;
    }
    // A 200 answer without timeZoneId counts as a failure, whatever its status text says.
    EXPECT_TRUE(run(std::make_shared<TSRGoogleTimezone>(ctx(), GeoCode{}, 0), R"({"status":"ZERO_RESULTS"})"));
}

TEST_F(IvrLookupsTest, AddressFieldDisposesReplacedRequestsAndClearsOnFailure)
{
    // The callbacks write to these locals by reference. They are declared before the lookup and so
    // are destroyed after it.
    std::vector<std::vector<Place>> lists;
    int cleared = 0;
    std::vector<std::pair<QString, QString>> chosen;
    IvrAddressLookup lookup(ctx(), {.suggestions = [&](const std::vector<Place>& l) { lists.push_back(l); },
                                    .chosen = [&](const QString& s, const QString& z) { chosen.emplace_back(s, z); },
                                    .cleared = [&] { ++cleared; }});
    lookup.textChanged("ma");
    lookup.textChanged("mai");
    ASSERT_EQ(http().sent.size(), 2u);
    // One session token for both searches.
    const QString first = http().sent[0]->request.url, second = http().sent[1]->request.url;
    EXPECT_EQ(first.mid(first.indexOf("sessiontoken=")), second.mid(second.indexOf("sessiontoken=")));
    // The first search is answered only after the second has been sent, as happens when a slow
    // answer arrives late.
    http().sent[0]->answer(200, R"({"predictions":[{"description":"old","place_id":"o"}]})");
    EXPECT_TRUE(lists.empty()); // the replaced search reports nothing
    http().sent[1]->answer(200, R"({"predictions":[{"description":"1 Main St","place_id":"p1"}]})");
    ASSERT_EQ(lists.size(), 1u);
    // Empty text sends no request, but still reports an empty list so that old suggestions go
    // away.
    lookup.textChanged("");
    ASSERT_EQ(lists.size(), 2u);
    EXPECT_TRUE(lists[1].empty());
    EXPECT_EQ(http().sent.size(), 2u);

    // Picking starts a chain: the geocode answer makes the lookup send the time zone request
    // before answer() returns. The last exchange is therefore a different one on each of the
    // following lines. Only the second answer completes the choice.
    lookup.pick({"p1", "1 Main St"});
    http().sent.back()->answer(200, R"({"results":[{"geometry":{"location":{"lat":1.5,"lng":2}}}]})");
    EXPECT_TRUE(http().sent.back()->request.url.contains("location=1.5,2.0&"));
    http().sent.back()->answer(200, R"({"timeZoneId":"Europe/Paris"})");
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen[0], (std::pair<QString, QString>{"1 Main St", "Europe/Paris"}));

    // With no location the chain stops at its first step: cleared fires and chosen does not. The
    // count of 1 also shows that neither emptying the text nor the successful pick fired it.
    lookup.pick({"p2", "2"});
    http().sent.back()->answer(200, R"({"results":[]})");
    EXPECT_EQ(cleared, 1);
    EXPECT_EQ(chosen.size(), 1u);

    IvrExtension option("directions");
    IvrAddressLookup::apply(option, "1 Main St", "Europe/Paris");
    EXPECT_EQ(option.toJson()["street1"], "1 Main St");
    EXPECT_EQ(option.toJson()["timezone"], "Europe/Paris");
}
