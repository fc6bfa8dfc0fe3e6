/*
 * Checks how the JSON of a call step becomes an IvrResponse, what the command requests post for a
 * call, and when the poller asks for the next step. The reading tests go through step and read and
 * use no transport. The tests on VisualIvrTest start requests against a fake transport, answer
 * them by hand and move the clock themselves. The menu request and the poller meet in the
 * context's one VisualIvr, which holds the current call id and the last response, so the order of
 * the setCallId calls matters in the poller tests.
 */
#include "TKL/Ivr/IvrResponse.h"

#include "RestSupport/RestFixture.h"
#include "TKL/Ivr/TSRVisualIvrCallRequest.h"
#include "TKL/Ivr/TSRVisualIvrCommand.h"
#include "TKL/Ivr/TSRVisualIvrMenu.h"
#include "TKL/Ivr/TSRVisualIvrNavigateBack.h"
#include "TKL/Ivr/TSRVisualIvrSetPayment.h"
#include "TKL/Ivr/VisualIvr.h"
#include "TKL/Ivr/VisualIvrPoller.h"

#include <string>
#include <vector>

using namespace TKL;
using namespace TKL::Ivr;
using TallikRest::Json;

namespace {

// Both values make Monday today, so a test can switch between 24-hour and 12-hour times without
// moving the day.
const IvrResponse::Local k24{true, "Monday"};
const IvrResponse::Local k12{false, "Monday"};

// A minimal real response of type; extra members are merged over it.
Json step(const char* type, const char* extraConfig = "{}", const char* extraTop = "{}")
{
    // session, chain and view are present even when empty, because a read without them fails. The
    // single "ivr" entry in the chain makes an ivr step the root menu, and detached true keeps a
    // poll going.
    Json j = Json::parse(R"({"type":"","detached":true,"serial":"s7","session":{},"config":{},
        "chain":[{"act":"ivr"}],"view":{}})");
    j["type"] = type;
    // Both are named objects because items() refers to the object it is called on, which has to
    // outlive the loop.
    const Json config = Json::parse(extraConfig), top = Json::parse(extraTop);
    for (const auto& [k, v] : config.items()) j["config"][k] = v;
    // Unlike the config members, a top member replaces the whole default:
    // {"session":{"amount":"1"}} drops the empty session, and a "config" given here would discard
    // what was merged just before.
    for (const auto& [k, v] : top.items()) j[k] = v;
    return j;
}

IvrResponse read(const Json& j, const IvrResponse::Local& local = k24)
{
    return IvrResponse::fromJson(j, local);
}

// Any std::exception counts, so the caller learns that the read threw but not which member caused
// it. A case is therefore useful only when it is wrong in a single place.
bool fails(const Json& j)
{
    try {
        (void)read(j);
        return false;
    } catch (const std::exception&) {
        return true;
    }
}

} // namespace

// The object holds nothing but its type, while a say without session, view or chain fails. The
// type thus has to be looked at before the other members are required.
TEST(IvrResponseTest, InitAndBackGiveThePlaceholderWithoutReadingMore)
{
    for (const char* type : {"init", "back"}) {
        const IvrResponse r = read(Json{{"type", type}});
        EXPECT_EQ(r, IvrResponse::empty()) << type;
        // The comparison with empty() would still hold if the placeholder itself changed; these
        // literals pin its values.
        EXPECT_TRUE(r.isPlaceholder);
        EXPECT_EQ(r.serial, "0");
        EXPECT_EQ(r.type, "dial");
        EXPECT_EQ(r.street1, "address");
        EXPECT_FALSE(r.isUISupported());
    }
}

TEST(IvrResponseTest, AMissingOrMistypedMemberFailsTheRead)
{
    // Each row starts from a step that reads well and breaks one thing. The steps are chosen to
    // match: curr_matches needs a discover step, and the short day name comes with a street1 so
    // that only the day is left to fail.
    struct Case {
        const char* what;
        Json json;
    } cases[] = {
        {"no session",
         [] {
             Json j = step("say");
             j.erase("session");
             return j;
         }()},
        {"no view",
         [] {
             Json j = step("say");
             j.erase("view");
             return j;
         }()},
        {"no chain",
         [] {
             Json j = step("say");
             j.erase("chain");
             return j;
         }()},
        {"detached as text", step("say", "{}", R"({"detached":"yes"})")},
        {"serial as number", step("say", "{}", R"({"serial":7})")},
        {"client_secret as number", step("charge", "{}", R"({"session":{"client_secret":5}})")},
        {"curr_matches dtmf as text",
         step("discover", "{}", R"({"view":{"curr_matches":[{"subscription_id":1,"dtmf":"2"}]}})")},
        {"curr_matches subscription_id real",
         step("discover", "{}", R"({"view":{"curr_matches":[{"subscription_id":1.5,"dtmf":2}]}})")},
        {"directions without street1", step("directions", R"({"working_hours_enabled":true,"working_hours":[]})")},
        {"an option without type", step("ivr", R"({"extensions":{"1":{"name":"Sales"}}})")},
        {"a short day name",
         step("directions",
              R"({"working_hours_enabled":true,"street1":"x","working_hours":[{"day_of_week":"Mo","intervals":[]}]})")},
    };
    for (const Case& c : cases) EXPECT_TRUE(fails(c.json)) << c.what;
    // curr_matches is checked for the directory only.
    EXPECT_FALSE(fails(step("say", "{}", R"({"view":{"curr_matches":[{"dtmf":"x"}]}})")));
}

// The options arrive as #, 2, x, 0, 1, auto, and plain character order would be #, 0, 1, 2, auto,
// x. The expected order is neither, so the sort shows whichever way the JSON object iterates.
TEST(IvrResponseTest, MenuActionsAreSortedByKeyAndTheRootMenuHidesBack)
{
    const IvrResponse r = read(step("ivr", R"({"extensions":{
        "#":{"type":"dial","name":"Hash"},"2":{"type":"dial","name":"Two"},"x":{"type":"dial"},
        "0":{"type":"voicemail","name":"Zero"},"1":{"type":"dial","name":"One"},"auto":{"type":"dial","name":"A"}},
        "prompts":{"welcome":{"prefer":"text","text":"Hi"}}})"));
    std::vector<QString> keys;
    for (const IvrActionItem& a : r.actions) keys.push_back(a.key);
    EXPECT_EQ(keys, (std::vector<QString>{"x", "1", "2", "0", "#", "auto"}));
    // Each action carries the serial of its response, here the default s7, because a command posts
    // that serial back together with the key as its digits.
    EXPECT_EQ(r.actions[1], (IvrActionItem{"s7", "1", "dial", "One"}));
    EXPECT_EQ(r.actions[0].name, "") << "a missing name is empty";
    EXPECT_TRUE(r.isRootMenu);
    EXPECT_TRUE(r.isUISupported());
    ASSERT_TRUE(r.welcome);
    EXPECT_EQ(r.welcome->text, "Hi");
    ASSERT_TRUE(r.extensionItems);
    // Of the six options only x has no name. It stays in actions with an empty name but gets no
    // extension item, so the two lists can differ in length.
    EXPECT_EQ(r.extensionItems->size(), 5u) << "the nameless dial is left out";

    // One ivr entry in the chain is the root. A second entry means a submenu, and a chain with
    // only another act is no root either.
    EXPECT_FALSE(read(step("ivr", "{}", R"({"chain":[{"act":"ivr"},{"act":"ivr"}]})")).isRootMenu);
    EXPECT_FALSE(read(step("ivr", "{}", R"({"chain":[{"act":"discover"}]})")).isRootMenu);

    // Without options, extensionItems is unset rather than an empty list, so it must be tested
    // before it is dereferenced.
    const IvrResponse none = read(step("ivr", R"({"extensions":{}})"));
    EXPECT_TRUE(none.actions.empty());
    EXPECT_FALSE(none.extensionItems);
    EXPECT_FALSE(none.isUISupported());
}

TEST(IvrResponseTest, ConfigurationMembersFillTheirFields)
{
    // The curr_matches entry holds whole numbers and is the readable counterpart of the failing
    // rows above. The amounts mix whole and real JSON numbers, and both have to arrive as doubles.
    const IvrResponse r = read(step("discover", R"({"template":{"type":"persona"},"key_type":"hub_id","key":"g9",
        "message":{"prefer":"text_auto","text_auto":"Bye"},"app_data":{"map_url":"https://m/1.png","map_zoom":3,
        "donate_min":100,"donate_max":5000.5,"donate_optimal":250}})",
                                    R"({"view":{"prompts":{"welcome":{"text":"From view"}},
        "curr_matches":[{"subscription_id":4,"dtmf":1}]}})"));
    EXPECT_TRUE(r.isPersona);
    EXPECT_TRUE(r.isCompany());
    EXPECT_EQ(r.hubId, "g9");
    ASSERT_TRUE(r.message);
    EXPECT_EQ(r.message->textAuto, "Bye");
    ASSERT_TRUE(r.welcome);
    EXPECT_EQ(r.welcome->text, "From view") << "the view's greeting when the configuration has none";
    EXPECT_EQ(r.mapUrl, "https://m/1.png");
    EXPECT_EQ(r.donateMin, 100.0);
    EXPECT_EQ(r.donateMax, 5000.5);
    EXPECT_EQ(r.donateOptimal, 250.0);
    // The key is the same g9, but it becomes a hub id only under key_type hub_id.
    EXPECT_EQ(read(step("discover", R"({"key_type":"subscription_id","key":"g9"})")).hubId, "");
}

TEST(IvrResponseTest, SessionAmountAndPaymentLink)
{
    // The amount comes as text and the link as any string; a value that cannot be used leaves its
    // field unset and does not fail the read. "inf" is listed because strtod and its like accept
    // it as a number, yet it must be dropped just as "abc" is. The https and HTTP links are kept
    // exactly as written, so the scheme is compared without regard to case.
    struct Case {
        const char* session;
        std::optional<double> amount;
        std::optional<QString> url;
    } cases[] = {
        {R"({"amount":"12.5","url":"https://pay.test/r/1"})", 12.5, QString("https://pay.test/r/1")},
        {R"({"amount":"abc","url":""})", std::nullopt, std::nullopt},
        {R"({"url":"HTTP://pay.test/x"})", std::nullopt, QString("HTTP://pay.test/x")},
        {R"({"url":"javascript:void"})", std::nullopt, std::nullopt},
        {R"({"url":"file:///etc/passwd"})", std::nullopt, std::nullopt},
        {R"({"amount":"inf"})", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        // The joined text is a temporary that lives until the end of this full expression, so the
        // pointer from c_str() is valid while step parses it. The session it holds replaces the
        // default empty one.
        const IvrResponse r = read(step("charge", "{}", (std::string(R"({"session":)") + c.session + "}").c_str()));
        EXPECT_EQ(r.amount, c.amount) << c.session;
        EXPECT_EQ(r.paymentUrl, c.url) << c.session;
        EXPECT_TRUE(r.isCharge());
        EXPECT_TRUE(r.isUISupported());
    }
}

// Text that is no number, such as "abc", only leaves the amount unset; a JSON number in its place
// breaks the read with this exact exception type.
TEST(IvrResponseTest, ASessionAmountThatIsNoTextGivesThePlaceholder)
{
    // The menu request turns the read error into the placeholder.
    EXPECT_THROW(read(step("charge", "{}", R"({"session":{"amount":12.5}})")), TallikRest::JsonTypeError);
}

TEST(IvrResponseTest, WorkingHoursListTodayFirstThenTheWeek)
{
    // Day names are matched without regard to case, since "monday" has to be found for the local
    // "Monday". The end time "9:5" is deliberately not in hh:mm form.
    const char* week = R"({"working_hours_enabled":true,"street1":"1 Main St","working_hours":[
        {"day_of_week":"monday","intervals":[{"start_time":"09:00","end_time":"18:00"}]},
        {"day_of_week":"Tuesday","intervals":[{"start_time":"09:00","end_time":"9:5"},
                                              {"start_time":"13:30","end_time":"17:00"}]}]})";
    // Today's hours come first, then one line per interval of the week, with the day cut to three
    // letters as written: monday gives "mon", Tuesday gives "Tue". Monday therefore appears twice
    // when it is today. In the 12-hour format 13:30 - 17:00 becomes 1:30pm - 5:00pm, but 09:00 -
    // 9:5 stays as it came. Sunday has no entry, which gives "Today: closed" and no line in the
    // week.
    struct Case {
        IvrResponse::Local local;
        QStringList lines;
    } cases[] = {
        {k24, {"Today: 09:00 - 18:00", "mon: 09:00 - 18:00", "Tue: 09:00 - 9:5", "Tue: 13:30 - 17:00"}},
        {k12, {"Today: 9:00am - 6:00pm", "mon: 9:00am - 6:00pm", "Tue: 09:00 - 9:5", "Tue: 1:30pm - 5:00pm"}},
        {{true, "Sunday"}, {"Today: closed", "mon: 09:00 - 18:00", "Tue: 09:00 - 9:5", "Tue: 13:30 - 17:00"}},
    };
    for (const Case& c : cases) {
        const IvrResponse r = read(step("directions", week), c.local);
        EXPECT_EQ(r.workingHours, c.lines) << c.local.weekday.toStdString() << c.local.is24H;
        EXPECT_TRUE(r.workingHoursEnabled);
        EXPECT_EQ(r.street1, "1 Main St");
    }
    // With the hours switched off and no days given, not even a "Today: closed" line is made. The
    // empty street1 reads well, unlike the missing one in the failing rows.
    const IvrResponse empty = read(step("directions", R"({"working_hours_enabled":false,"street1":"",
        "working_hours":[]})"));
    EXPECT_TRUE(empty.workingHours.isEmpty());
    // Other steps keep no address.
    const IvrResponse say = read(step("say", week));
    EXPECT_FALSE(say.workingHoursEnabled);
    EXPECT_EQ(say.street1, "");
    EXPECT_TRUE(say.workingHours.isEmpty());
}

TEST(IvrResponseTest, ExtensionItemsOfAPersonsFlow)
{
    // The first option has a number besides voicemail and stays a dial; the second has only
    // voicemail numbers and becomes one. The chat keeps its key and needs no name. The conference
    // gets no item, and neither does the option without a type, which would fail the read in an
    // ivr step.
    const Json options = Json::parse(R"({
        "1":{"type":"dial","name":"Two numbers","numbers":[{"category":"voicemail"},{"category":"mobile"}]},
        "2":{"type":"dial","name":"Box","numbers":[{"category":"voicemail"}]},
        "3":{"type":"chat","key":"u42"},
        "4":{"type":"conference"},
        "5":{"name":"No type"}})");
    const IvrResponse r = read(step("say", (R"({"extensions":)" + options.dump() + "}").c_str()));
    ASSERT_TRUE(r.extensionItems);
    EXPECT_EQ(*r.extensionItems, (std::vector<IvrExtensionItem>{{"1", "dial", std::nullopt},
                                                                {"2", "voicemail", std::nullopt},
                                                                {"3", "chat", QString("u42")}}));
    EXPECT_TRUE(r.actions.empty()) << "actions belong to a menu step";
}

namespace {

// Gathers the outcomes of all requests of one test. The success count and the errors are not reset
// between requests, so expectations on them are totals for the test so far.
class VisualIvrTest : public RestSupport::RestFixture {
protected:
    static constexpr const char* kHost = "https://api.test/";
    TallikWsServerRequest::TokenSource tokens()
    {
        return [] { return QString("tok"); };
    }
    // Starts r; the number of successes and the failures are kept.
    void start(const std::shared_ptr<TallikServerRequest>& r)
    {
        r->start([this](TallikServerRequest&) { ++successes; },
                 [this](TallikServerRequest&, const TSRError& e) { errors.push_back(e); });
    }
    // Needs at least one sent request, since back() on an empty vector is undefined. It is looked
    // up on each call, so after the next poll it names that newer request.
    RestSupport::FakeTransport::Sent& last() { return *http().sent.back(); }

    int successes = 0;
    std::vector<TSRError> errors;
};

} // namespace

// The request URLs are this base followed directly by ivr/api/calls/ and the id, so the result has
// to end in a slash whether or not the input did.
TEST_F(VisualIvrTest, HostBaseDropsTheApiPart)
{
    EXPECT_EQ(VisualIvr::hostBase("https://h.test/api/v4/"), "https://h.test/");
    EXPECT_EQ(VisualIvr::hostBase("https://h.test/api/v4"), "https://h.test/");
    EXPECT_EQ(VisualIvr::hostBase("https://h.test/"), "https://h.test/");
}

TEST_F(VisualIvrTest, CommandsPostTheirBodiesToTheCall)
{
    // The bodies are compared as text, so the order of the members counts as well as their values.
    // The payment is given as 1250 and posted as "12.5".
    struct Case {
        std::shared_ptr<TallikServerRequest> request;
        std::string body;
    } cases[] = {
        {std::make_shared<TSRVisualIvrCommand>(ctx(), tokens(), IvrActionItem{"s1", "#", "dial", "x"}, kHost, "41"),
         R"({"serial":"s1","digits":"#"})"},
        {std::make_shared<TSRVisualIvrNavigateBack>(ctx(), tokens(), kHost, "41", "s2"),
         R"({"serial":"s2","type":"action","direction":"back"})"},
        {std::make_shared<TSRVisualIvrCallRequest>(ctx(), tokens(), kHost, "41", "s3", "77"),
         R"({"key":"77","serial":"s3","type":"redirect","key_type":"subscription_id"})"},
        {std::make_shared<TSRVisualIvrSetPayment>(ctx(), tokens(), 1250, kHost, "41", "For lunch", "s4"),
         R"({"serial":"s4","type":"data","data":{"amount":"12.5","payer_description":"For lunch"}})"},
    };
    for (const Case& c : cases) {
        start(c.request);
        EXPECT_EQ(last().request.method, "POST");
        EXPECT_EQ(last().request.url, "https://api.test/ivr/api/calls/41");
        EXPECT_EQ(last().request.body.toStdString(), c.body);
        EXPECT_EQ(last().header("Content-Type"), "application/json");
        EXPECT_EQ(last().header("Authorization"), "Bearer tok");
        // The answer comes before the next request starts, while last() still names this one. A
        // retcode of 0 counts as success.
        last().answer(200, R"({"retcode":0})");
    }
    EXPECT_EQ(successes, 4);
    // The amount is in hundredths. Trailing zeros are dropped, but one decimal stays: 1200 gives
    // 12.0 and 1205 gives 12.05. A fraction of a hundredth is kept, so 1250.5 gives 12.505.
    EXPECT_EQ(TSRVisualIvrSetPayment::amountText(1200), "12.0");
    EXPECT_EQ(TSRVisualIvrSetPayment::amountText(29), "0.29");
    EXPECT_EQ(TSRVisualIvrSetPayment::amountText(2500), "25.0");
    EXPECT_EQ(TSRVisualIvrSetPayment::amountText(1999), "19.99");
    EXPECT_EQ(TSRVisualIvrSetPayment::amountText(1205), "12.05");
    EXPECT_EQ(TSRVisualIvrSetPayment::amountText(1250.5), "12.505");
    EXPECT_EQ(TSRVisualIvrSetPayment::amountText(-5), "-0.05");
    EXPECT_EQ(TSRVisualIvrSetPayment::amountText(0), "0.0");
}

// The id becomes part of the URL path, where a slash, dots or a question mark would address
// something else. The check runs inside start, so the request has already failed when start
// returns.
TEST_F(VisualIvrTest, ACallIdOfOtherThanDigitsSendsNothing)
{
    for (const QString& id : std::initializer_list<QString>{"c/1", "../1", "12 3", "", "1?x=2"}) {
        const size_t sent = http().sent.size();
        auto command =
            std::make_shared<TSRVisualIvrCommand>(ctx(), tokens(), IvrActionItem{"s1", "1", "", ""}, kHost, id);
        start(command);
        EXPECT_EQ(http().sent.size(), sent) << id.toStdString();
        EXPECT_TRUE(command->isFailed()) << id.toStdString();
    }
    EXPECT_TRUE(VisualIvr::isCallId("901"));
    // The first character is the full-width nine, which QChar::isDigit accepts, so the check has
    // to compare with 0 to 9 itself.
    EXPECT_FALSE(VisualIvr::isCallId("９01")) << "digits of other scripts are no call id";
}

TEST_F(VisualIvrTest, ARefusedPaymentIsAFailureNotAPayment)
{
    auto refused = std::make_shared<TSRVisualIvrSetPayment>(ctx(), tokens(), 500, kHost, "41", "", "s1");
    start(refused);
    // HTTP status 200 is not enough: a retcode other than 0 in the body makes the request fail,
    // and that number becomes the error's code.
    last().answer(200, R"({"retcode":12,"error":"card_declined","error_description":"Declined"})");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].type, 4);
    EXPECT_EQ(errors[0].code, 12);
    EXPECT_FALSE(refused->result().has_value());

    auto paid = std::make_shared<TSRVisualIvrSetPayment>(ctx(), tokens(), 500, kHost, "41", "", "s1");
    start(paid);
    // A body without a retcode counts as success, and only then does the result hold a value.
    last().answer(200, "{}");
    EXPECT_EQ(successes, 1);
    EXPECT_TRUE(std::any_cast<bool>(paid->result()));
}

TEST_F(VisualIvrTest, MenuFallsBackToThePlaceholderAndKeepsTheLastResponse)
{
    // A body that cannot be read still ends in success, with the placeholder as its result. The
    // readable step is last so that its serial s9 is what remains in lastResponse after the loop.
    struct Case {
        std::string body;
        bool placeholder;
    } cases[] = {
        {"not json", true},
        {"[1,2]", true},
        {R"({"type":"say"})", true},
        {step("say", "{}", R"({"serial":"s9"})").dump(), false},
    };
    for (const Case& c : cases) {
        auto menu = std::make_shared<TSRVisualIvrMenu>(ctx(), tokens(), kHost, "71");
        start(menu);
        EXPECT_EQ(last().request.method, "GET");
        EXPECT_EQ(last().request.url, "https://api.test/ivr/api/calls/71");
        last().answer(200, c.body);
        EXPECT_TRUE(errors.empty()) << c.body;
        const auto r = std::any_cast<IvrResponse>(menu->result());
        EXPECT_EQ(r.isPlaceholder, c.placeholder) << c.body;
        EXPECT_EQ(ctx().single<VisualIvr>().lastResponse, r);
    }
    EXPECT_EQ(ctx().single<VisualIvr>().lastResponse.serial, "s9");
    EXPECT_EQ(allLogs().find("TSRVisualIvrMenu"), std::string::npos) << "the menu request logs nothing";

    auto refused = std::make_shared<TSRVisualIvrMenu>(ctx(), tokens(), kHost, "71");
    start(refused);
    // Although this body also lacks the members of a step, its retcode makes it a failure and not
    // a placeholder.
    last().answer(200, R"({"retcode":5})");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].code, 5);
}

TEST_F(VisualIvrTest, PollerPollsEverySecondUntilARealResponseIsAttached)
{
    std::vector<IvrResponse> shown;
    // The callback refers to shown, which is declared first and therefore outlives the poller.
    VisualIvrPoller poller(ctx(), tokens(), kHost, [&](const IvrResponse& r) { shown.push_back(r); });
    poller.setCallId("0");
    EXPECT_FALSE(poller.isPolling());
    poller.setCallId("71");
    EXPECT_TRUE(poller.isPolling());
    EXPECT_EQ(ctx().single<VisualIvr>().callId, "71");
    EXPECT_NE(allLogs().find("Change IVR call id from  to 71"), std::string::npos);
    // Setting the id only starts the timer; the first request goes out one full second later.
    EXPECT_TRUE(http().sent.empty());

    clock().advance(1000);
    ASSERT_EQ(http().sent.size(), 1u);
    clock().advance(1000);
    EXPECT_EQ(http().sent.size(), 1u) << "no tick while the menu request is out";
    last().answer(200, R"({"type":"init"})");
    EXPECT_TRUE(shown.empty()) << "a placeholder changes nothing";

    clock().advance(1000);
    ASSERT_EQ(http().sent.size(), 2u);
    last().answer(500, "{}");
    EXPECT_TRUE(shown.empty());
    EXPECT_TRUE(poller.isPolling()) << "a failed poll is tried again";

    clock().advance(1000);
    // The step helper sets detached to true, so this menu is shown and the poll goes on. The say
    // below sets it to false, which shows the step and ends the poll at four requests.
    last().answer(200, step("ivr", R"({"extensions":{"1":{"type":"dial","name":"Sales"}}})").dump());
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(poller.isPolling());

    clock().advance(1000);
    ASSERT_EQ(http().sent.size(), 4u);
    last().answer(200, step("say", "{}", R"({"detached":false})").dump());
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_TRUE(shown[1].isSay());
    EXPECT_FALSE(poller.isPolling());
    clock().advance(5000);
    EXPECT_EQ(http().sent.size(), 4u);

    poller.setCallId("72");
    EXPECT_TRUE(poller.isPolling());
    poller.setCallId("");
    EXPECT_FALSE(poller.isPolling());
    poller.setCallId("7/2");
    EXPECT_FALSE(poller.isPolling()) << "a call id of other than digits is none";
}

// The current id lives in the context's VisualIvr and outlives the first poller. The second one is
// thus given an id equal to the current one and must start all the same, since it has not polled
// yet.
TEST_F(VisualIvrTest, ANewPollerOfTheWindowsCurrentCallPollsItAgain)
{
    auto noop = [](const IvrResponse&) {};
    {
        VisualIvrPoller first(ctx(), tokens(), kHost, noop);
        first.setCallId("71");
        ASSERT_TRUE(first.isPolling());
    }
    ASSERT_EQ(ctx().single<VisualIvr>().callId, "71");
    VisualIvrPoller second(ctx(), tokens(), kHost, noop);
    second.setCallId("71");
    EXPECT_TRUE(second.isPolling()) << "the screen that came after the first one polls its call";
    clock().advance(1000);
    // Exactly one request in this second shows that the first poller's timer is gone.
    EXPECT_EQ(http().sent.size(), 1u);
    EXPECT_EQ(allLogs().find("Change IVR call id from 71 to 71"), std::string::npos);
}

TEST_F(VisualIvrTest, TheCurrentIdAfterZeroDoesNotStartTheEndedPollAgain)
{
    VisualIvrPoller poller(ctx(), tokens(), kHost, [](const IvrResponse&) {});
    poller.setCallId("81");
    ASSERT_TRUE(poller.isPolling());
    poller.setCallId("0");
    EXPECT_FALSE(poller.isPolling());
    poller.setCallId("0");
    // A 0 ends the poll but does not replace the current id. That is why the second 0 is logged
    // again, and why 81 further down is taken as no change.
    EXPECT_EQ(ctx().single<VisualIvr>().callId, "81");
    const std::string logs = allLogs();
    size_t logged = 0;
    for (size_t at = logs.find("Change IVR call id from 81 to 0"); at != std::string::npos;
         at = logs.find("Change IVR call id from 81 to 0", at + 1))
        ++logged;
    EXPECT_EQ(logged, 2u) << "each 0 differs from the current id";
    poller.setCallId("81");
    EXPECT_FALSE(poller.isPolling()) << "the id equals the current one: nothing changes";
    // Three seconds would be three ticks if the poll had started again.
    clock().advance(3000);
    EXPECT_TRUE(http().sent.empty());
    poller.setCallId("82");
    EXPECT_TRUE(poller.isPolling()) << "another id starts it";
}

TEST_F(VisualIvrTest, APollerGoneBeforeItsAnswerHearsNothing)
{
    std::vector<IvrResponse> shown;
    {
        VisualIvrPoller poller(ctx(), tokens(), kHost, [&](const IvrResponse& r) { shown.push_back(r); });
        poller.setCallId("71");
        clock().advance(1000);
        ASSERT_EQ(http().sent.size(), 1u);
    }
    // This step would be shown if the poller still existed, so an empty list proves that the
    // answer was dropped.
    last().answer(200, step("say", "{}", R"({"detached":false})").dump());
    EXPECT_TRUE(shown.empty());
    clock().advance(3000);
    EXPECT_EQ(http().sent.size(), 1u) << "its timer ended with it";
}
