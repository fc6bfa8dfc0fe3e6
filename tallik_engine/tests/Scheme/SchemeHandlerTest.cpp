// The scheme handler's reading of link texts and shared configurations, the tasks it makes, and
// what the tasks do on the main thread; no service involved (tel links need none).
#include "AppTestUtil/EngineTestUtil.h"
#include "SessionTestUtil/SessionApp.h"

#include "TKE/DecimalId.h"
#include "TKE/SchemeHandler.h"
#include "TKE/Settings.h"
#include "TKE/UI/OpenPhonetabWithNumber.h"
#include "TKE/UI/OpenUserCard.h"
#include "TKE/UI/StartCallTask.h"
#include "TKE/UI/StartPrivateChatTask.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace SessionTest;
using TKE::SchemeHandler;

namespace {

// Follows a link from its text to its effect. The first tests call the parsers directly with
// tables of input and expected output: link kinds, configuration URLs, decimal ids, shared
// configurations and the tasks made from them. The fixture tests then schedule tasks on a recorded
// session, run the main thread and compare the lines that the fake window, call starter and
// session wrote to one journal. Tasks that arrive before a session is current wait on the engine
// side, so those tests set the session on the engine thread.
TEST(SchemeLinks, TextsBecomeNumbersOrConfigurationIds)
{
    // Slashes around a number are dropped, while a configuration id loses only its leading ones:
    // "///abc/def?x" gives "abc/def?x". A "-- " prefix is skipped only with its space, and schemes
    // are case-sensitive. A chat identifier is exactly 48 hex digits standing alone; 47, 49, a "g"
    // or a scheme in front make it no link.
    struct Case {
        const char* text;
        SchemeHandler::Link::Kind kind;
        const char* value;
    } cases[] = {
        {"tel:+15551234", SchemeHandler::Link::Tel, "+15551234"},
        {"tel:+15551234//", SchemeHandler::Link::Tel, "+15551234"},
        {"tel:///+15551234/", SchemeHandler::Link::Tel, "+15551234"},
        {"tallik://tel:+15551234/", SchemeHandler::Link::Tel, "+15551234"},
        {"tallik://-t%20abc", SchemeHandler::Link::Config, "abc"},
        {"-- tallik://-t%20abc", SchemeHandler::Link::Config, "abc"},
        {"-- tel:+15551234", SchemeHandler::Link::Tel, "+15551234"},
        {"--tel:+15551234", SchemeHandler::Link::None, ""},
        {"tallik://-t%20///abc/def?x", SchemeHandler::Link::Config, "abc/def?x"},
        {"tallik://-t%20", SchemeHandler::Link::Config, ""},
        {"tallik://-t abc", SchemeHandler::Link::None, ""},
        {"tallik://other", SchemeHandler::Link::None, ""},
        {"-t%20abc", SchemeHandler::Link::None, ""},
        {"mailto:a@b", SchemeHandler::Link::None, ""},
        {"TEL:+1555", SchemeHandler::Link::None, ""},
        {"", SchemeHandler::Link::None, ""},
        {"0123456789abcdef0123456789ABCDEF0123456789abcdef", SchemeHandler::Link::Chat,
         "0123456789abcdef0123456789ABCDEF0123456789abcdef"},
        {"0123456789abcdef0123456789ABCDEF0123456789abcde", SchemeHandler::Link::None, ""},
        {"0123456789abcdef0123456789ABCDEF0123456789abcdeg", SchemeHandler::Link::None, ""},
        {"0123456789abcdef0123456789ABCDEF0123456789abcdef0", SchemeHandler::Link::None, ""},
        {"tallik://0123456789abcdef0123456789ABCDEF0123456789abcdef", SchemeHandler::Link::None, ""},
        {"-- tallik://0123456789abcdef0123456789ABCDEF0123456789abcdef", SchemeHandler::Link::None, ""},
    };
    for (const Case& c : cases) {
        SchemeHandler::Link link = SchemeHandler::parseLink(c.text);
        EXPECT_EQ(link.kind, c.kind) << c.text;
        EXPECT_EQ(link.value, c.value) << c.text;
    }
}

TEST(SchemeLinks, ConfigurationIdIsOneEncodedSegmentOrRefused)
{
    // The settings are shared by the process, so they are put back at the end. The checks between
    // are EXPECTs, which do not return early and skip that.
    TKE::Settings saved = TKE::Settings::current();
    TKE::Settings::current().webHost = "api.test";
    // An id must stay one path segment. Separators are encoded, and so is the percent sign, so
    // "a%2Fb" becomes "a%252Fb" and cannot turn back into a slash. "." and ".." need no encoding
    // but would be read as path steps, so they give no URL; "..." is an ordinary name.
    struct Case {
        const char* id;
        const char* url;
    } cases[] = {
        {"abc-1_2.~", "https://api.test/api/v4/shared_configs/abc-1_2.~"},
        {"a/b", "https://api.test/api/v4/shared_configs/a%2Fb"},
        {"a?b#c", "https://api.test/api/v4/shared_configs/a%3Fb%23c"},
        {"../time", "https://api.test/api/v4/shared_configs/..%2Ftime"},
        {"a%2Fb", "https://api.test/api/v4/shared_configs/a%252Fb"},
        {"...", "https://api.test/api/v4/shared_configs/..."},
        {"", ""},
        {".", ""},
        {"..", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(SchemeHandler::configURL(c.id), c.url) << c.id;
    TKE::Settings::current() = saved;
}

TEST(DecimalIds, WholeAndLeadingDigitsWithoutWrapping)
{
    // The two readers differ on text without leading digits: parseAll gives nothing, parseLeading
    // gives 0. Both give nothing on overflow, so 18446744073709551616, one above the 64-bit
    // maximum, does not wrap to 0.
    struct Case {
        const char* text;
        std::optional<uint64_t> all;
        std::optional<uint64_t> leading;
    } cases[] = {
        {"42", 42, 42},
        {"0042", 42, 42},
        {"0", 0, 0},
        {"", std::nullopt, 0},
        {"42abc", std::nullopt, 42},
        {"abc", std::nullopt, 0},
        {"-1", std::nullopt, 0},
        {"18446744073709551615", UINT64_MAX, UINT64_MAX},
        {"18446744073709551616", std::nullopt, std::nullopt},
        {"99999999999999999999x", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TKE::DecimalId::parseAll(c.text), c.all) << c.text;
        EXPECT_EQ(TKE::DecimalId::parseLeading(c.text), c.leading) << c.text;
    }
}

TEST(SharedConfigs, MembersAreReadFromTheSharedConfigObject)
{
    // One id is a JSON number and the other a string; both come out as text.
    TKE::SharedConfig c = TKE::SharedConfig::parse(
        R"({"retcode":0,"shared_config":{"phone_action":"meet","phone":"ac:5","subscription_id":7,"target_subscription_id":"9"}})");
    EXPECT_EQ(c.phoneAction, "meet");
    EXPECT_EQ(c.phone, "ac:5");
    EXPECT_EQ(c.subscriptionId, "7");
    EXPECT_EQ(c.targetSubscriptionId, "9");

    TKE::SharedConfig empty = TKE::SharedConfig::parse(R"({"phone_action":"call"})");
    EXPECT_EQ(empty.phoneAction, "") << "only the nested object counts";
    // A root that is not an object and a text cut off in the middle both throw, so callers have to
    // be ready for an exception.
    EXPECT_THROW(TKE::SharedConfig::parse("[1]"), std::exception);
    EXPECT_THROW(TKE::SharedConfig::parse(R"({"shared_config":{"phone_action":)"), std::exception);
}

TEST(SharedConfigs, ActionsBecomeTasks)
{
    // The fields are action, phone, subscription id and target id. Calls take the target id's
    // leading digits, so "42x7" gives 42, while an empty or overflowing one gives 0. Chats take
    // the subscription id and cards the target id, both unparsed, so "0042" stays as it is. The
    // final digit of a call line is the meeting flag.
    struct Case {
        TKE::SharedConfig config;
        const char* expected;
    } cases[] = {
        {{"call", "+1555", "", "42"}, "call +1555 42 0"},
        {{"videocall", "+1555", "", "42"}, "call +1555 42 0"},
        {{"meet", "ac:9", "", "42"}, "call ac:9 42 1"},
        {{"call", "+1555", "", "42x7"}, "call +1555 42 0"},
        {{"call", "+1555", "", ""}, "call +1555 0 0"},
        {{"call", "+1555", "", "18446744073709551616"}, "call +1555 0 0"},
        {{"chat", "", "0042", "1"}, "chat 0042"},
        {{"show_user_card", "", "", "42x"}, "card 42x"},
        {{"Call", "+1555", "", "42"}, "none"},
        {{"", "+1555", "", "42"}, "none"},
    };
    for (const Case& c : cases) {
        std::unique_ptr<TKE::UI::UserSessionTask> task = SchemeHandler::taskFor(c.config);
        std::string got = "none";
        // A dynamic_cast of a null pointer gives null, so an action without a task falls through
        // all three branches and stays "none".
        if (auto* call = dynamic_cast<TKE::UI::StartCallTask*>(task.get()))
            got = "call " + call->number() + " " + std::to_string(call->targetSubscription()) + " " +
                  (call->isMeeting() ? "1" : "0");
        else if (auto* chat = dynamic_cast<TKE::UI::StartPrivateChatTask*>(task.get()))
            got = "chat " + chat->subscriptionId();
        else if (auto* card = dynamic_cast<TKE::UI::OpenUserCard*>(task.get()))
            got = "card " + card->payload() + (card->request() == 3 ? "" : " bad request");
        EXPECT_EQ(got, c.expected) << c.config.phoneAction << " " << c.config.targetSubscriptionId;
    }
}

// Owns the application, the recorders and a session that is not yet current; a test passes the
// session to a task or sets it itself.
class SchemeTasks : public ::testing::Test {
protected:
    void SetUp() override
    {
        TKE::Application::resetRunningForTests();
        app.start();
        // The hooks hold plain pointers to members of this fixture. TearDown clears them after the
        // application has stopped and before the members are destroyed.
        TKE::Hooks::MainWindow::setInstance(&window);
        TKE::Hooks::CallStarter::setInstance(&starter);
        session = makeRef<RecSession>(journal);
    }
    void TearDown() override
    {
        app.stop();
        TKE::Hooks::MainWindow::setInstance(nullptr);
        TKE::Hooks::CallStarter::setInstance(nullptr);
        TKE::Application::resetRunningForTests();
    }
    // Schedules the task against the session and runs the main thread until n lines are journaled
    // (and what the engine then does).
    std::vector<std::string> runTask(std::unique_ptr<TKE::UI::UserSessionTask> task, size_t n)
    {
        // release() gives up the test's ownership, so the task must not be touched after this
        // call.
        task.release()->schedule(session);
        // With n of 0 the condition holds at once and there is no time to wait. The empty engine
        // call that follows lets work already handed to that thread finish before the journal is
        // read.
        app.runMainUntil([&] { return journal.size() >= n; }, n ? 20s : 0s);
        app.onEngine([] {});
        return journal.lines();
    }

    SessionApp app;
    // Declared before the window and the starter, which keep references to it.
    Journal journal;
    RecWindow window{journal};
    RecCallStarter starter{journal};
    RefObj::Ptr<RecSession> session;
};

TEST_F(SchemeTasks, WindowRequestsThenShow)
{
    EXPECT_EQ(runTask(std::make_unique<TKE::UI::OpenPhonetabWithNumber>("+15551234"), 2),
              (std::vector<std::string>{"window 1 11 0 +15551234", "show"}));
    journal.clear();
    EXPECT_EQ(runTask(std::make_unique<TKE::UI::OpenUserCard>("42"), 2),
              (std::vector<std::string>{"window 1 3 0 42", "show"}));
    journal.clear();
    // Without a main window the task has nowhere to send its request and must leave the journal
    // empty.
    TKE::Hooks::MainWindow::setInstance(nullptr);
    EXPECT_TRUE(runTask(std::make_unique<TKE::UI::OpenUserCard>("42"), 0).empty());
}

TEST_F(SchemeTasks, CallsGoToTheStarterOnTheEngineThreadWithCallerAndCallee)
{
    TestUtil::LogCapture::get().clear();
    EXPECT_EQ(runTask(std::make_unique<TKE::UI::StartCallTask>("+15551234", 42, false), 1),
              (std::vector<std::string>{
                  "call +15551234 meet=0 caller=77|+15550077|+15550077||av77 callee=42|+15551234|+15551234||"}));
    // Own and called numbers reach the log masked to their last digits.
    EXPECT_TRUE(TestUtil::LogCapture::get().has(Log::INF, "start call from +******77 to +******34 is meeting = 0"));
    // The masked form keeps two digits, so "+15551234" is logged as "+******34"; this makes sure
    // that the full number is not logged beside it.
    EXPECT_FALSE(TestUtil::LogCapture::get().has(Log::INF, "5551234"));
    journal.clear();
    // An "ac:" number with target 0 reaches the starter unchanged, as a callee with id 0 and no
    // plain phone number.
    EXPECT_EQ(runTask(std::make_unique<TKE::UI::StartCallTask>("ac:5551", 0, true), 1),
              (std::vector<std::string>{
                  "call ac:5551 meet=1 caller=77|+15550077|+15550077||av77 callee=0||ac:5551||"}));
}

TEST_F(SchemeTasks, PrivateChatNeedsAllDigitsAndANonZeroId)
{
    // The whole text must be digits, so "42a" and " 42" are refused, as are zero and overflow.
    // Leading zeros are dropped here, in the task: "0042" opens chat 42. A null expectation means
    // that nothing may be journaled.
    struct Case {
        const char* id;
        const char* expected;
    } cases[] = {
        {"42", "chat 42"},
        {"0042", "chat 42"},
        {"18446744073709551615", "chat 18446744073709551615"},
        {"0", nullptr},
        {"", nullptr},
        {"42a", nullptr},
        {" 42", nullptr},
        {"18446744073709551616", nullptr},
    };
    for (const Case& c : cases) {
        journal.clear();
        std::vector<std::string> got =
            runTask(std::make_unique<TKE::UI::StartPrivateChatTask>(c.id), c.expected ? 1 : 0);
        if (c.expected)
            EXPECT_EQ(got, (std::vector<std::string>{c.expected})) << c.id;
        else
            EXPECT_TRUE(got.empty()) << c.id;
    }
}

TEST_F(SchemeTasks, ARefusedPeerIdIsLoggedEscapedOnOneLine)
{
    // The id is the service's text: a line break in it must not start a forged log line.
    TestUtil::LogCapture::get().clear();
    EXPECT_TRUE(runTask(std::make_unique<TKE::UI::StartPrivateChatTask>("4\r\n[INF] forged"), 0).empty());
    EXPECT_TRUE(TestUtil::LogCapture::get().has(Log::WRN, "StartPrivateChatTask bad peer id [4\\r\\n[INF] forged]"));
    // The escaped form holds a backslash and a letter, so a real line break in a warning would
    // mean that the raw id got through.
    EXPECT_FALSE(TestUtil::LogCapture::get().has(Log::WRN, "\n"));
}

TEST_F(SchemeTasks, TelLinksWaitForASessionThenOpenThePhoneTab)
{
    auto handler = SchemeHandler::bindInstance();
    EXPECT_EQ(SchemeHandler::bindInstance(), handler) << "one handler per process";
    TestUtil::LogCapture::get().clear();
    // The first text is 17 bytes long, the length expected in the log below. The second is no
    // link, so three command lines leave two tasks pending.
    for (const char* text : {"tel://+15551234//", "tallik://other", "tallik://tel:+15559876"})
        handler->processCommandLine(text);
    // The command line is outside text: its length alone is logged.
    EXPECT_TRUE(TestUtil::LogCapture::get().has(Log::DBG, "TKE:: SchemeHandler process command line [<17 bytes>] ..."));
    EXPECT_FALSE(TestUtil::LogCapture::get().has(Log::DBG, "5551234"));
    size_t pending = 0;
    app.onEngine([&] { pending = app.pendingSessionTaskCount(); });
    EXPECT_EQ(pending, 2u);
    // Running the main queue without a session must not open anything: the tasks wait instead of
    // being dropped or run early.
    app.queue->runAll();
    EXPECT_EQ(journal.size(), 0u);

    app.onEngine([&] { app.setUserSession(session); });
    // Each link writes two lines, the window request and the show, so two links make four, in the
    // order in which they were given.
    ASSERT_TRUE(app.runMainUntil([&] { return journal.size() >= 4; }));
    EXPECT_EQ(journal.lines(),
              (std::vector<std::string>{"window 1 11 0 +15551234", "show", "window 1 11 0 +15559876", "show"}));
    handler->stop();
    SchemeHandler::releaseInstance();
    EXPECT_EQ(SchemeHandler::instance(), nullptr);
}

// A chat notification's payload (the chat's identifier) handed over as a command line opens that chat
// once a session is current.
TEST_F(SchemeTasks, AChatIdentifierOpensItsChat)
{
    auto handler = SchemeHandler::bindInstance();
    const std::string chat = "0123456789abcdef0123456789ABCDEF0123456789abcdef";
    // The session is current before the text arrives, so this task has nothing to wait for.
    app.onEngine([&] { app.setUserSession(session); });
    handler->processCommandLine(chat);
    ASSERT_TRUE(app.runMainUntil([&] { return journal.size() >= 1; }));
    // The session gets the identifier the text spells (its own text form is upper case).
    EXPECT_EQ(journal.lines(), (std::vector<std::string>{"open 0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF"}));
    handler->stop();
    SchemeHandler::releaseInstance();
}

TEST_F(SchemeTasks, NothingIsHandledOnceTheApplicationStops)
{
    auto handler = SchemeHandler::bindInstance();
    app.onEngine([&] { app.setUserSession(session); });
    // Only the running flag changes; the engine and the session are still there, so the flag alone
    // must keep the link from being handled.
    TKE::Application::setRunningForTests(false);
    handler->processCommandLine("tel:+15551234");
    // Both threads get a turn before the check, so a task that had slipped through would show in
    // the journal.
    app.onEngine([] {});
    app.queue->runAll();
    EXPECT_EQ(journal.size(), 0u);
    TKE::Application::resetRunningForTests();
    SchemeHandler::releaseInstance();
}

} // namespace
