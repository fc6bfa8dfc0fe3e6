// The subscription list, its loaders and the account requests against the local service: the
// list fills from the service, request results apply, and announcements reload what changed.
#include "TKE/UI/SubscriptionList.h"

#include "DevService/Server.h"
#include "DevService/WebApi/Module.h"
#include "TestSupport/DevWebApi.h"
#include "SSL/SSLEngine.h"
#include "SubscriptionsTestUtil/EngineHarness.h"
#include "TKE/IdentitySection.h"
#include "TKE/REST/Account.h"
#include "TKE/REST/DeviceSessionsLoader.h"
#include "TKE/REST/Request.h"
#include "TKE/REST/SubscriptionLoader.h"

#include <gtest/gtest.h>

#include <algorithm>

using TestUtil::CountingQueue;
using TestUtil::LogCapture;
using namespace TKE::REST;

namespace {

// A list whose delayed steps run at the next drain, recording the announcements.
class TestList : public TKE::UI::SubscriptionList {
public:
    using Ptr = RefObj::Ptr<TestList>;
    explicit TestList(TKE::UIQueue* q) : queue(q) {}
    void onChanged(uint64_t id) override { changed.push_back(id); }

    TKE::UIQueue* queue;
    std::vector<uint64_t> changed;
    std::vector<uint32_t> delays;

protected:
    void postDelayed(uint32_t ms, std::function<void()> task) override
    {
        delays.push_back(ms);
        queue->post(std::move(task));
    }
};

class Outcome : public UIDelegate {
public:
    using Ptr = RefObj::Ptr<Outcome>;
    explicit Outcome(TKE::UIQueue::Ptr q) : UIDelegate(std::move(q)) {}
    void onCompleted(Request*) override { ++completed; }
    void onFailed(int32_t type, int32_t code, const std::string& d, const std::string&) override
    {
        ++failed;
        error = ErrorInfo{type, code, d, ""};
    }
    bool done() const { return completed + failed > 0; }
    int completed = 0;
    int failed = 0;
    ErrorInfo error;
};

class SubscriptionFlow : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestUtil::StderrLog::installFromEnv();
        ASSERT_TRUE(TestSupport::startQuietWebApi(server, module, dir.file("service")));
        auto& env = Environment::get();
        env = Environment();
        env.loop = &loop;
        env.mainQueue = queue.get();
        env.apiBaseURL = server->baseUrl() + "/api/v4/";
        env.clientId = module->settings().clientId;
        env.clientSecret = module->settings().clientSecret;
        Request::resetStateForTests();
        mainId = static_cast<uint64_t>(module->demoSubscriptionId());
        auto tokens = module->issueTokens(module->demoSubscriptionId(), "dev-e3");
        TKE::IdentitySection id;
        config.loadSection(id);
        id.access_token = tokens.accessToken;
        config.saveSection(id, 0);
        Request::postRestartWaiting();
        list = makeRef<TestList>(queue.get());
    }
    void TearDown() override
    {
        list->clear();
        pump([] { return false; }, std::chrono::milliseconds(50));
        Request::resetStateForTests();
        queue->runAll();
        Environment::get() = Environment();
        server->stop();
        module.reset();
        server.reset();
    }

    // Runs the request loop and the main UI queue on this thread until cond holds.
    bool pump(const std::function<bool()>& cond, std::chrono::milliseconds limit = std::chrono::seconds(15))
    {
        return TestUtil::pumpUntil(
            loop,
            [&] {
                queue->runAll();
                return cond();
            },
            limit);
    }
    Outcome::Ptr outcome() { return makeRef<Outcome>(TKE::UIQueue::Ptr(queue.get())); }
    // Starts a request with the list attached and waits for its outcome.
    template <class R>
    Outcome::Ptr run(RefObj::Ptr<R> request, const Outcome::Ptr& o, bool attach = true)
    {
        if (attach) request->setSubscriptionList(list.get());
        request->start();
        EXPECT_TRUE(pump([&] { return o->done(); }));
        queue->runAll();
        return o;
    }
    bool idle() const
    {
        return (list->flags() & (TKE::UI::SubscriptionList::mainPending | TKE::UI::SubscriptionList::widgetsPending)) ==
               0;
    }
    const TKE::UI::SubscriptionList::Entry* entry(uint64_t id) const
    {
        int32_t pos = list->findPos(id);
        return pos < 0 ? nullptr : &list->at(size_t(pos));
    }
    uint64_t createWidget(int32_t templateId, const std::string& first, const std::string& last)
    {
        auto o = outcome();
        auto r = makeRef<WidgetCreateRequest>(o, templateId);
        r->data.firstName = first;
        r->data.lastName = last;
        r->data.messengers = {{"tg", "Work", "@w"}};
        run(r, o);
        EXPECT_EQ(o->completed, 1) << o->error.description;
        return r->data.id;
    }
    size_t logged(const std::string& line) const
    {
        auto log = module->requestLog();
        return static_cast<size_t>(std::count(log.begin(), log.end(), line));
    }

    TestUtil::TempDir dir;
    TestUtil::MemConfig config;
    ASIO::EventLoop loop{true};
    CountingQueue::Ptr queue = makeRef<CountingQueue>();
    std::unique_ptr<DevService::Server> server;
    std::shared_ptr<DevService::WebApi::Module> module;
    uint64_t mainId = 0;
    TestList::Ptr list;
};

TEST_F(SubscriptionFlow, LoadersFillTheListAndRequestsApply)
{
    list->load(mainId);
    ASSERT_TRUE(pump([&] { return idle(); }));
    EXPECT_EQ(list->delays, (std::vector<uint32_t>{5000}));
    // The demo account comes with its own widgets.
    const size_t base = list->size();
    ASSERT_GE(base, 1u);
    EXPECT_FALSE(list->at(0).ready);
    for (size_t i = 1; i < base; ++i) EXPECT_TRUE(list->at(i).ready);
    list->changed.clear();

    // The main record arrives when it is announced.
    list->updateSubscription(mainId, 0);
    ASSERT_TRUE(pump([&] { return idle(); }));
    ASSERT_TRUE(list->at(0).ready);
    EXPECT_EQ(list->at(0).info.id, mainId);
    EXPECT_EQ(list->at(0).info.category, 1);
    EXPECT_EQ(logged("GET /api/v4/subscription"), 1u);

    uint64_t persona = createWidget(1, "Sales", "Bot");
    uint64_t flow = createWidget(7, "Menu", "");
    ASSERT_NE(persona, 0u);
    ASSERT_NE(flow, 0u);
    ASSERT_TRUE(entry(persona) && entry(flow));
    EXPECT_EQ(entry(persona)->info.category, 1);
    EXPECT_EQ(entry(persona)->info.firstName, "Sales");
    EXPECT_EQ(entry(persona)->info.lastName, "Bot");
    ASSERT_EQ(entry(persona)->info.messengers.size(), 1u);
    EXPECT_EQ(entry(flow)->info.category, 2);
    EXPECT_EQ(list->changed, (std::vector<uint64_t>{mainId, persona, flow}));

    // A new configuration applies to the list; the service's copy agrees after a reload.
    {
        auto o = outcome();
        auto r = makeRef<WidgetUpdateConfigurationRequest>(o, flow);
        r->configuration = R"({"steps":[{"say":"hi"},2]})";
        run(r, o);
        EXPECT_EQ(o->completed, 1) << o->error.description;
        EXPECT_EQ(entry(flow)->info.configuration, R"({"steps":[{"say":"hi"},2]})");
    }
    list->updateSubscription(flow, 3);
    ASSERT_TRUE(pump([&] { return idle() && entry(flow)->ready; }));
    EXPECT_EQ(entry(flow)->info.configuration, R"({"steps":[{"say":"hi"},2]})");

    // Profile and country of the main subscription.
    {
        auto o = outcome();
        auto r = makeRef<ProfileUpdateRequest>(o, mainId);
        r->data.firstName = "Renamed";
        r->data.lastName = "User";
        r->data.denySearchByName = true;
        r->data.messengers = {{"tg", "a", "1"}, {"wa", "b", "2"}};
        run(r, o);
        EXPECT_EQ(o->completed, 1) << o->error.description;
        EXPECT_EQ(list->at(0).info.firstName, "Renamed");
        EXPECT_TRUE(list->at(0).info.denySearchByName);
    }
    {
        auto o = outcome();
        auto r = makeRef<SubscriptionUpdateRequest>(o, mainId);
        r->data.countryId = "FR";
        run(r, o);
        EXPECT_EQ(o->completed, 1) << o->error.description;
        EXPECT_EQ(list->at(0).info.countryId, "FR");
    }
    size_t changes = list->changed.size();
    list->updateSubscription(mainId, 9);
    ASSERT_TRUE(pump([&] { return idle(); }));
    // The service stored what the requests sent: the reload changes nothing.
    EXPECT_EQ(list->changed.size(), changes);
    ASSERT_EQ(list->at(0).info.messengers.size(), 2u);
    EXPECT_EQ(list->at(0).info.messengers[1].identifier, "2");

    // Removal of a persona, and of the main subscription (refused by the list, not the service).
    {
        auto o = outcome();
        run(makeRef<SubscriptionRemoveRequest>(o, persona), o);
        EXPECT_EQ(o->completed, 1);
        EXPECT_EQ(entry(persona), nullptr);
        EXPECT_EQ(list->changed.back(), persona);
    }
    LogCapture::get().clear();
    {
        auto o = outcome();
        run(makeRef<SubscriptionRemoveRequest>(o, mainId), o);
        EXPECT_EQ(o->completed, 1);
        EXPECT_NE(entry(mainId), nullptr);
        EXPECT_TRUE(LogCapture::get().has(Log::WRN, "not found (0) or main"));
    }

    // A fresh list of the same account sees the remaining flow.
    auto second = makeRef<TestList>(queue.get());
    second->load(mainId);
    ASSERT_TRUE(pump([&] { return !(second->flags() & TKE::UI::SubscriptionList::widgetsPending); }));
    ASSERT_EQ(second->size(), base + 1);
    ASSERT_GE(second->findPos(flow), 1);
    EXPECT_EQ(second->findPos(persona), -1);
    EXPECT_EQ(second->at(size_t(second->findPos(flow))).info.configuration, R"({"steps":[{"say":"hi"},2]})");
    second->clear();
}

TEST_F(SubscriptionFlow, WidgetGoneAtTheServiceReloadsTheWidgetList)
{
    list->load(mainId);
    ASSERT_TRUE(pump([&] { return idle(); }));
    uint64_t persona = createWidget(1, "Gone", "Soon");
    ASSERT_NE(entry(persona), nullptr);
    {
        // Removed without the list knowing.
        auto o = outcome();
        run(makeRef<SubscriptionRemoveRequest>(o, persona), o, false);
        EXPECT_EQ(o->completed, 1);
    }
    ASSERT_NE(entry(persona), nullptr);
    LogCapture::get().clear();
    list->updateSubscription(persona, 2);
    ASSERT_TRUE(pump([&] { return idle() && !entry(persona); }));
    EXPECT_TRUE(LogCapture::get().has(Log::WRN, "not found, reload widgets"));
    EXPECT_EQ(list->changed.back(), persona);
}

TEST_F(SubscriptionFlow, ServerErrorsAreRetriedByTheListAfterTheLoadersRetries)
{
    Environment::get().retryDelayMs = 1;
    list->retryDelayMs = 1;
    list->load(mainId);
    // Four 503s exhaust the loader's three retries; the list's own retry then succeeds.
    module->failNext503(4);
    ASSERT_TRUE(pump([&] { return idle(); }));
    EXPECT_EQ(logged("GET /api/v4/tallik/subscription/widgets"), 5u);
    EXPECT_EQ(list->delays, (std::vector<uint32_t>{5000, 1}));
}

TEST_F(SubscriptionFlow, RefusedRequestLeavesTheList)
{
    list->load(mainId);
    ASSERT_TRUE(pump([&] { return idle(); }));
    const size_t before = list->size();
    list->changed.clear();
    auto o = outcome();
    run(makeRef<SubscriptionRemoveRequest>(o, 987654321), o);
    EXPECT_EQ(o->failed, 1);
    EXPECT_EQ(o->error.type, 4);
    EXPECT_EQ(o->error.code, 1);
    EXPECT_EQ(list->size(), before);
    EXPECT_TRUE(list->changed.empty());
}

TEST_F(SubscriptionFlow, LoaderRefusesASecondLoadWhileRunning)
{
    int calls = 0;
    const SubscriptionInfo* got = nullptr;
    uint64_t gotId = 0;
    auto loader = makeRef<SubscriptionLoader>([&](const ErrorInfo* e, const SubscriptionInfo* s) {
        ++calls;
        got = e ? nullptr : s;
        gotId = s ? s->id : 0;
    });
    LogCapture::get().clear();
    loader->load(0, 1);
    loader->load(0, 1);
    EXPECT_TRUE(LogCapture::get().has(Log::PNC, "SubscriptionLoader already have request"));
    ASSERT_TRUE(pump([&] { return calls > 0; }));
    EXPECT_EQ(calls, 1);
    EXPECT_NE(got, nullptr);
    EXPECT_EQ(gotId, mainId);
    EXPECT_EQ(logged("GET /api/v4/subscription"), 1u);
}

TEST_F(SubscriptionFlow, DeviceSessionsLoaderDeliversTheList)
{
    std::vector<std::string> devices;
    int calls = 0;
    auto loader = makeRef<DeviceSessionsLoader>([&](const ErrorInfo* e, const std::vector<DeviceSession>* s) {
        ++calls;
        if (!e && s)
            for (const auto& d : *s) devices.push_back(d.deviceId);
    });
    loader->load();
    loader = nullptr; // the request keeps it alive
    ASSERT_TRUE(pump([&] { return calls > 0; }));
    EXPECT_NE(std::find(devices.begin(), devices.end(), "dev-e3"), devices.end());
}

} // namespace
