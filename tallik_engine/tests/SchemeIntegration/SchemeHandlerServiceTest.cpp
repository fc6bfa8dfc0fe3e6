// Links of the program's scheme against the local service over TLS: shared configurations fetched
// from the web API become calls, meeting calls, private chats and user cards of the session; one
// fetch at a time; failed fetches free the slot; ids stay one path segment; stop closes the fetch
// before the engine thread ends.
#include "SessionTestUtil/SessionApp.h"

#include "DevService/Server.h"
#include "DevService/WebApi/Module.h"
#include "TestSupport/DevWebApi.h"
#include "TKE/SchemeHandler.h"
#include "TKE/Settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

using namespace SessionTest;
using TestUtil::LogCapture;
using TKE::SchemeHandler;

namespace {

// The recorders write what the handler causes into one journal as text lines, so a test compares
// strings instead of watching calls. The running application, captured log, settings, hooks and
// handler instance are process-wide, so each test puts them in a known state at both ends.
class SchemeService : public ::testing::Test {
protected:
    void SetUp() override
    {
        TKE::Application::resetRunningForTests();
        LogCapture::get().clear();
        // Copied before webHost is changed, so TearDown can put the settings back for the tests
        // that follow.
        saved = TKE::Settings::current();
        // A failure here leaves SetUp at once, but gtest still runs TearDown. That is why TearDown
        // checks handler and server before using them.
        ASSERT_TRUE(TestSupport::startQuietWebApi(server, module, dir.file("service")));
        TKE::Settings::current().webHost = server->baseUrl().substr(std::string("https://").size());
        app.start();
        TKE::Hooks::MainWindow::setInstance(&window);
        TKE::Hooks::CallStarter::setInstance(&starter);
        handler = SchemeHandler::bindInstance();
        session = makeRef<RecSession>(journal);
        // The session is installed on the engine thread. The fixture keeps its own reference as
        // well, so a test can unset it and set the same object again.
        app.onEngine([&] { app.setUserSession(session); });
    }
    void TearDown() override
    {
        // The C interface's stop order: the handler's stop step, the application's stop, release.
        if (handler) handler->stop();
        app.stop();
        SchemeHandler::releaseInstance();
        handler.reset();
        // The hooks point at members of this fixture, so they are cleared before those members are
        // destroyed.
        TKE::Hooks::MainWindow::setInstance(nullptr);
        TKE::Hooks::CallStarter::setInstance(nullptr);
        if (server) server->stop();
        module.reset();
        server.reset();
        TKE::Settings::current() = saved;
        TKE::Application::resetRunningForTests();
    }

    bool fetching()
    {
        bool busy = false;
        // The flag is read on the engine thread, which changes it. The local is captured by
        // reference, so this relies on onEngine returning only after the lambda has run.
        app.onEngine([&] { busy = handler->isFetching(); });
        return busy;
    }
    // Until the fetch in flight ended and its task (if any) ran.
    bool settle()
    {
        // Only this wait decides the result; the two steps below just give late work time to run.
        bool ended = app.runMainUntil([&] { return !fetching(); });
        // The predicate never holds, so this keeps serving the main side for the whole 50 ms and
        // lets an action that should not have come show up in the journal.
        app.runMainUntil([] { return false; }, 50ms);
        // An empty step works as a barrier: once it returns, engine work queued before it has run.
        app.onEngine([] {});
        return ended;
    }
    size_t logged(const std::string& line)
    {
        auto log = module->requestLog();
        // Compares whole lines, so a request with a longer path or a query is not counted.
        return static_cast<size_t>(std::count(log.begin(), log.end(), line));
    }
    // Returns what one link caused. The first wait ends once the expected number of lines is
    // there, and settle then catches surplus ones. With lines at 0 the first wait is over at once
    // and settle alone covers the fetch. A wait that times out is not reported here; the caller
    // sees it as missing lines.
    std::vector<std::string> follow(const std::string& link, size_t lines)
    {
        journal.clear();
        handler->processCommandLine(link);
        app.runMainUntil([&] { return journal.size() >= lines; });
        settle();
        return journal.lines();
    }

    TestUtil::TempDir dir;
    TKE::Settings saved;
    std::unique_ptr<DevService::Server> server;
    std::shared_ptr<DevService::WebApi::Module> module;
    SessionApp app;
    // Declared before window, starter and session because they are built on it: it must exist
    // before them and outlive them.
    Journal journal;
    RecWindow window{journal};
    RecCallStarter starter{journal};
    RefObj::Ptr<RecSession> session;
    std::shared_ptr<SchemeHandler> handler;
};

TEST_F(SchemeService, SharedConfigsStartTheirActions)
{
    // The size of expected is also the number of lines to wait for; an empty list means the link
    // must do nothing. Ids are read differently by action: a chat turns "0044" into 44 and refuses
    // "44a", while a meeting's callee "43x" keeps its leading digits and becomes 43.
    struct Case {
        const char* json;
        std::vector<std::string> expected;
    } cases[] = {
        {R"({"phone_action":"call","phone":"+15550100","target_subscription_id":"42"})",
         {"call +15550100 meet=0 caller=77|+15550077|+15550077||av77 callee=42|+15550100|+15550100||"}},
        {R"({"phone_action":"videocall","phone":"+15550100","target_subscription_id":"42"})",
         {"call +15550100 meet=0 caller=77|+15550077|+15550077||av77 callee=42|+15550100|+15550100||"}},
        {R"({"phone_action":"meet","phone":"ac:8812","target_subscription_id":"43x"})",
         {"call ac:8812 meet=1 caller=77|+15550077|+15550077||av77 callee=43||ac:8812||"}},
        {R"({"phone_action":"chat","subscription_id":"0044"})", {"chat 44"}},
        {R"({"phone_action":"chat","subscription_id":"44a"})", {}},
        {R"({"phone_action":"show_user_card","target_subscription_id":"45"})", {"window 1 3 0 45", "show"}},
        {R"({"phone_action":"dial","phone":"+15550100"})", {}},
    };
    int n = 0;
    for (const Case& c : cases) {
        // A fresh id per case keeps the request count below to that case. The configurations that
        // lead to no action are still fetched exactly once, such as the unknown "dial" as cfg-7.
        const std::string id = "cfg-" + std::to_string(++n);
        module->addSharedConfig(id, c.json);
        // The link carries two slashes before the id, yet the request must name the bare id.
        EXPECT_EQ(follow("tallik://-t%20//" + id, c.expected.size()), c.expected) << c.json;
        EXPECT_EQ(logged("GET /api/v4/shared_configs/" + id), 1u) << c.json;
    }
}

TEST_F(SchemeService, ASecondLinkWhileFetchingIsDroppedAndStopFreesTheSlot)
{
    module->addSharedConfig("a", R"({"phone_action":"chat","subscription_id":"7"})");
    // One request is left without a reply, which keeps the slot taken for as long as the test
    // needs it.
    module->silenceNext(1);
    handler->processCommandLine("tallik://-t%20a");
    // Waiting for the service's own log line shows that the request really went out, not merely
    // that it was queued.
    ASSERT_TRUE(app.runMainUntil([&] { return logged("GET /api/v4/shared_configs/a") == 1; }));
    ASSERT_TRUE(fetching());
    handler->processCommandLine("tallik://-t%20a");
    // Lets the engine thread deal with the second link before the log is searched for its warning.
    app.onEngine([] {});
    EXPECT_TRUE(LogCapture::get().has(Log::WRN, "TKE:: shared config already in progress"));

    handler->stop();
    EXPECT_FALSE(fetching());
    EXPECT_EQ(logged("GET /api/v4/shared_configs/a"), 1u) << "the dropped link was never fetched";
    // The handler still takes links after stop, and since only one reply was held back, this fetch
    // completes.
    EXPECT_EQ(follow("tallik://-t%20a", 1), (std::vector<std::string>{"chat 7"}));
}

TEST_F(SchemeService, FailedFetchesLogAndFreeTheSlot)
{
    module->addSharedConfig("b", R"({"phone_action":"chat","subscription_id":"8"})");
    struct Case {
        int status; // 0: a body that is not JSON
        const char* line;
        const char* body; // how the line goes on with the reply's body
    } cases[] = {{404, "TKE:: check shared config failed: ", "shared configuration refused"},
                 {500, "TKE:: check shared config failed: ", "shared configuration refused"},
                 {401, "TKE:: check shared config failed: ", "shared configuration refused"},
                 // The parser's error, then the body on a line of its own.
                 {0, "TKE:: check shared config failed, fail parse response: JSON error",
                  "]\r\n{\"retcode\":0,\"shared_config\":{\"phone_action\":"}};
    for (const Case& c : cases) {
        // Several cases expect the same text, so an old entry would satisfy the next case.
        LogCapture::get().clear();
        if (c.status)
            module->failNextSharedConfig(c.status);
        else
            module->malformNextSharedConfig();
        EXPECT_TRUE(follow("tallik://-t%20b", 0).empty()) << c.status;
        EXPECT_TRUE(LogCapture::get().has(Log::FLT, c.line)) << c.status;
        EXPECT_TRUE(LogCapture::get().has(Log::FLT, c.body)) << c.status << "\n" << LogCapture::get().lines();
        // The same id again, now with a normal reply: it can only give the chat if the failed
        // fetch let go of the slot.
        EXPECT_EQ(follow("tallik://-t%20b", 1), (std::vector<std::string>{"chat 8"})) << c.status;
    }
    // An id the service does not know.
    LogCapture::get().clear();
    EXPECT_TRUE(follow("tallik://-t%20missing", 0).empty());
    EXPECT_TRUE(LogCapture::get().has(Log::FLT, "TKE:: check shared config failed: "));
}

TEST_F(SchemeService, IdsStayOnePathSegment)
{
    // Sent raw, the slash would split the path and the question mark would begin a query. The
    // service finds this id only if both arrive as part of one segment.
    module->addSharedConfig("a/b?c", R"({"phone_action":"chat","subscription_id":"9"})");
    EXPECT_EQ(follow("tallik://-t%20a/b?c", 1), (std::vector<std::string>{"chat 9"}));

    // ".." is refused before any request; inside a longer id it is only text.
    for (const char* link : {"tallik://-t%20..", "tallik://-t%20.", "tallik://-t%20//"}) {
        // The third link is refused for another reason than the dots: with its leading slashes
        // taken off, no id is left.
        LogCapture::get().clear();
        EXPECT_TRUE(follow(link, 0).empty()) << link;
        EXPECT_TRUE(LogCapture::get().has(Log::WRN, "TKE:: refused shared config id")) << link;
    }
    EXPECT_TRUE(follow("tallik://-t%20../time", 0).empty());
    // Had the dots been resolved as a path, shared_configs/../time would have become this request.
    EXPECT_EQ(logged("GET /api/v4/time"), 0u);
    auto log = module->requestLog();
    // Two requests in all, for "a/b?c" and "../time"; the three refused links sent none. The rfind
    // from position 0 is a prefix test.
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [](const std::string& l) { return l.rfind("GET /api/v4/shared_configs/", 0) == 0; }),
              2);
}

TEST_F(SchemeService, TasksWaitForASession)
{
    module->addSharedConfig("c", R"({"phone_action":"show_user_card","target_subscription_id":"46"})");
    app.onEngine([&] { app.unsetUserSession(session.get()); });
    EXPECT_TRUE(follow("tallik://-t%20c", 0).empty());
    size_t pending = 0;
    app.onEngine([&] { pending = app.pendingSessionTaskCount(); });
    // The fetch is over and its card task is parked in the application, not lost for want of a
    // session.
    EXPECT_EQ(pending, 1u);

    app.onEngine([&] { app.setUserSession(session); });
    // No second link is sent: setting the session is what releases the parked task.
    ASSERT_TRUE(app.runMainUntil([&] { return journal.size() >= 2; }));
    EXPECT_EQ(journal.lines(), (std::vector<std::string>{"window 1 3 0 46", "show"}));
}

// With a confirmation hook, calls and meeting calls wait for its yes; a no drops them; chats and
// cards are not asked about.
TEST_F(SchemeService, CallsWaitForTheUsersYes)
{
    // Guards both lists, because the hook may be called on another thread than the one that reads
    // the count.
    std::mutex lock;
    std::vector<std::string> questions;
    std::vector<std::function<void(bool)>> answers;
    // The hook stores the answer function instead of calling it, so the action stays open until
    // the test decides, as with a user who takes time.
    handler->setConfirm([&](const std::string& question, std::function<void(bool)> answer) {
        std::lock_guard<std::mutex> g(lock);
        questions.push_back(question);
        answers.push_back(std::move(answer));
    });
    auto asked = [&] {
        std::lock_guard<std::mutex> g(lock);
        return answers.size();
    };
    module->addSharedConfig("call", R"({"phone_action":"call","phone":"+15550100","target_subscription_id":"42"})");
    module->addSharedConfig("meet", R"({"phone_action":"meet","phone":"ac:8812","target_subscription_id":"43"})");
    module->addSharedConfig("chat", R"({"phone_action":"chat","subscription_id":"44"})");

    EXPECT_TRUE(follow("tallik://-t%20call", 0).empty());
    ASSERT_EQ(asked(), 1u);
    EXPECT_EQ(questions[0], "Call +15550100?");
    answers[0](true);
    // The yes is given on the test's thread and the call follows later, so the journal has to be
    // waited for.
    ASSERT_TRUE(app.runMainUntil([&] { return journal.size() >= 1; }));
    EXPECT_EQ(journal.lines(),
              (std::vector<std::string>{
                  "call +15550100 meet=0 caller=77|+15550077|+15550077||av77 callee=42|+15550100|+15550100||"}));

    EXPECT_TRUE(follow("tallik://-t%20meet", 0).empty());
    ASSERT_EQ(asked(), 2u);
    EXPECT_EQ(questions[1], "Join the meeting call ac:8812?");
    answers[1](false);
    // A call started in spite of the no would need time to appear, so the engine and main side
    // both get a turn before the journal is checked. It holds nothing from the first call, because
    // follow cleared it.
    app.onEngine([] {});
    settle();
    EXPECT_TRUE(journal.lines().empty());

    // Text in front of the link does not keep it from being found.
    EXPECT_EQ(follow("-- tallik://-t%20chat", 1), (std::vector<std::string>{"chat 44"}));
    EXPECT_EQ(asked(), 2u);
}

TEST_F(SchemeService, StopClosesTheFetchBeforeTheEngineThreadEnds)
{
    module->silenceNext(1);
    handler->processCommandLine("tallik://-t%20never");
    ASSERT_TRUE(app.runMainUntil([&] { return logged("GET /api/v4/shared_configs/never") == 1; }));
    ASSERT_TRUE(fetching());
    handler->stop();
    app.stop();
    // The engine thread has ended: its step ran before, or the slot would still hold the request.
    EXPECT_FALSE(handler->isFetching());
    SchemeHandler::releaseInstance();
    // With handler null, TearDown leaves out its own stop step.
    handler.reset();
}

} // namespace
