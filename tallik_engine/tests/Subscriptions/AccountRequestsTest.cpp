#include "TKE/REST/Account.h"

#include "AppTestUtil/EngineTestUtil.h"
#include "ASIO/EventLoop.h"
#include "TKE/REST/SubscriptionLoader.h"
#include "TKE/REST/WidgetsLoader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using TestUtil::CountingQueue;
using namespace TKE::REST;

namespace {

// Records the outcome it receives.
class RecDelegate : public UIDelegate {
public:
    explicit RecDelegate(TKE::UIQueue::Ptr q) : UIDelegate(std::move(q)) {}
    void onCompleted(Request*) override { outcomes.push_back("completed"); }
    void onFailed(int32_t type, int32_t code, const std::string& d, const std::string& m) override
    {
        outcomes.push_back("failed " + std::to_string(type) + " " + std::to_string(code) + " " + d + " " + m);
    }
    std::vector<std::string> outcomes;
};

class RecList : public TKE::UI::SubscriptionList {
public:
    void onChanged(uint64_t id) override { changed.push_back(id); }
    std::vector<uint64_t> changed;

protected:
    void startMainLoad() override {}
    void startWidgetsLoad() override {}
    void startWidgetLoad(uint64_t, int32_t) override {}
    void postDelayed(uint32_t, std::function<void()>) override {}
};

class AccountRequestsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Environment::get().loop = &loop;
        Environment::get().mainQueue = queue.get();
        resetList();
    }
    void resetList()
    {
        list = makeRef<RecList>();
        list->load(100);
        SubscriptionInfo w;
        w.id = 101;
        w.category = 1;
        std::vector<SubscriptionInfo> widgets{w};
        list->onWidgets(nullptr, &widgets);
        list->changed.clear();
    }
    void TearDown() override
    {
        queue->runAll();
        Environment::get().loop = nullptr;
        Environment::get().mainQueue = nullptr;
    }
    RefObj::Ptr<RecDelegate> delegate() { return makeRef<RecDelegate>(TKE::UIQueue::Ptr(queue.get())); }

    ASIO::EventLoop loop{false};
    CountingQueue::Ptr queue = makeRef<CountingQueue>();
    RefObj::Ptr<RecList> list = makeRef<RecList>();
};

TEST_F(AccountRequestsTest, Bodies)
{
    auto d = delegate();
    auto su = makeRef<SubscriptionUpdateRequest>(d, 7);
    EXPECT_EQ(su->body(), "{}");
    su->data.countryId = "D\"E";
    EXPECT_EQ(su->body(), R"({"country_id":"D\"E"})");

    auto wc = makeRef<WidgetCreateRequest>(d, -5);
    wc->data.firstName = "Bot";
    EXPECT_EQ(wc->body(), R"({"configuration_template_id":"-5","name":"Bot","bio":"","avatar_url":"",)"
                          R"("messengers":[],"deny_search_by_name":"off"})");

    auto pu = makeRef<ProfileUpdateRequest>(d, 8);
    pu->data.messengers = {{"tg", "a", "1"}, {"wa", "b", "2"}};
    std::string body = writeSubscriptionBody(pu->data, false);
    EXPECT_NE(body.find(R"("messengers":[{"protocol":"tg","type":"home","label":"a","identifier":"1"},)"
                        R"({"protocol":"wa","type":"home","label":"b","identifier":"2"}])"),
              std::string::npos)
        << body;

    auto pn = makeRef<SubscriptionPhoneNumberUpdateRequest>(d, "+15550100", "sig", 1700000000123ull);
    EXPECT_EQ(pn->body(), R"({"phone_number":"+15550100","signature":"sig","timestamp":"1700000000123"})");

    auto uc = makeRef<WidgetUpdateConfigurationRequest>(d, 101);
    uc->configuration = R"({ "steps": [1, {"a": "b"}] })";
    EXPECT_EQ(uc->body(), R"({"configuration":{ "steps": [1, {"a": "b"}] }})");
}

TEST_F(AccountRequestsTest, OnlyOneJsonObjectPassesAsConfiguration)
{
    const std::pair<const char*, bool> cases[] = {
        {"{}", true},
        {" {\"a\":[1,2]}\r\n", true},
        {"", false},
        {"[]", false},
        {"\"text\"", false},
        {"{\"a\":1},\"evil\":{", false},
        {"{\"a\":1} {\"b\":2}", false},
        {"{\"a\":", false},
        {"{\"a\":1}}", false},
    };
    for (const auto& [text, ok] : cases) EXPECT_EQ(isJsonObjectText(text), ok) << text;
}

TEST_F(AccountRequestsTest, NonObjectConfigurationIsRefusedBeforeSending)
{
    auto d = delegate();
    auto uc = makeRef<WidgetUpdateConfigurationRequest>(d, 101);
    uc->setSubscriptionList(list.get());
    uc->configuration = R"({"a":1},"configuration_template_id":"3")";
    uc->start();
    loop.poll(true);
    queue->runAll();
    ASSERT_EQ(d->outcomes.size(), 1u);
    EXPECT_EQ(d->outcomes[0], "failed 2 -1 Configuration is not a JSON object ");
    EXPECT_EQ(uc->getState(), 0u); // never ran
}

TEST_F(AccountRequestsTest, SuccessUpdatesTheListThenTellsTheDelegate)
{
    struct Case {
        const char* what;
        std::function<RefObj::Ptr<SubscriptionListRequest>(UIDelegate::Ptr)> make;
        const char* reply;
        std::vector<uint64_t> changed;
        std::function<void(RecList&)> check;
    };
    const Case cases[] = {
        {"country",
         [](UIDelegate::Ptr d) {
             auto r = makeRef<SubscriptionUpdateRequest>(d, 101);
             r->data.countryId = "FR";
             return RefObj::Ptr<SubscriptionListRequest>(r.get());
         },
         R"({"retcode":0})",
         {101},
         [](RecList& l) { EXPECT_EQ(l.at(1).info.countryId, "FR"); }},
        {"remove",
         [](UIDelegate::Ptr d) {
             return RefObj::Ptr<SubscriptionListRequest>(makeRef<SubscriptionRemoveRequest>(d, 101).get());
         },
         R"({"retcode":0})",
         {101},
         [](RecList& l) { EXPECT_EQ(l.size(), 1u); }},
        {"remove main",
         [](UIDelegate::Ptr d) {
             return RefObj::Ptr<SubscriptionListRequest>(makeRef<SubscriptionRemoveRequest>(d, 100).get());
         },
         R"({"retcode":0})",
         {},
         [](RecList& l) { EXPECT_EQ(l.size(), 2u); }},
        {"create",
         [](UIDelegate::Ptr d) {
             return RefObj::Ptr<SubscriptionListRequest>(makeRef<WidgetCreateRequest>(d, 3).get());
         },
         R"({"retcode":0,"widget":{"category":"flow","configuration":{"k":[1]},"subscription":{"id":105}}})",
         {105},
         [](RecList& l) {
             ASSERT_EQ(l.size(), 3u);
             EXPECT_EQ(l.at(2).info.category, 2);
             EXPECT_EQ(l.at(2).info.configuration, R"({"k":[1]})");
         }},
        {"phone without subscription",
         [](UIDelegate::Ptr d) {
             return RefObj::Ptr<SubscriptionListRequest>(
                 makeRef<SubscriptionPhoneNumberUpdateRequest>(d, "+1", "s", 1).get());
         },
         R"({"retcode":0,"ws_token":"w"})",
         {},
         [](RecList&) {}},
        {"phone",
         [](UIDelegate::Ptr d) {
             return RefObj::Ptr<SubscriptionListRequest>(
                 makeRef<SubscriptionPhoneNumberUpdateRequest>(d, "+1", "s", 1).get());
         },
         R"({"retcode":0,"subscription":{"id":101,"cell_phone":{"id":4,"international_format":"+1 555"}}})",
         {101},
         [](RecList& l) { EXPECT_EQ(l.at(1).info.cellPhone.internationalFormat, "+1 555"); }},
    };
    for (const Case& c : cases) {
        resetList();
        auto d = delegate();
        auto r = c.make(d);
        r->setSubscriptionList(list.get());
        r->onResponse(c.reply);
        EXPECT_TRUE(d->outcomes.empty()) << c.what;
        queue->runAll();
        EXPECT_EQ(d->outcomes, (std::vector<std::string>{"completed"})) << c.what;
        EXPECT_EQ(list->changed, c.changed) << c.what;
        c.check(*list);
    }
}

TEST_F(AccountRequestsTest, RefusedOrStoppedSessionLeavesTheListAlone)
{
    auto d = delegate();
    auto r = makeRef<SubscriptionRemoveRequest>(d, 101);
    r->setSubscriptionList(list.get());
    r->onResponse(R"({"retcode":17,"error_description":"no","errors":"e1"})");
    queue->runAll();
    EXPECT_EQ(d->outcomes, (std::vector<std::string>{"failed 4 17 no e1"}));
    EXPECT_EQ(list->size(), 2u);

    auto d2 = delegate();
    auto wc = makeRef<WidgetCreateRequest>(d2, 1);
    wc->setSubscriptionList(list.get());
    wc->onResponse(R"({"retcode":2,"widget":{"subscription":{"id":106}}})");
    queue->runAll();
    EXPECT_EQ(d2->outcomes, (std::vector<std::string>{"failed 4 2  "}));

    // A stopped session's list is not touched, the request still succeeds.
    list->clear();
    auto d3 = delegate();
    auto rm = makeRef<SubscriptionRemoveRequest>(d3, 101);
    rm->setSubscriptionList(list.get());
    rm->onResponse(R"({"retcode":0})");
    queue->runAll();
    EXPECT_EQ(d3->outcomes, (std::vector<std::string>{"completed"}));
    EXPECT_EQ(list->size(), 2u);
    EXPECT_TRUE(list->changed.empty());
}

TEST_F(AccountRequestsTest, WidgetsLoaderFailureCarriesTheWidgetsReadSoFar)
{
    std::vector<std::string> calls;
    auto loader = makeRef<WidgetsLoader>(
        [&](const ErrorInfo* e, const std::vector<SubscriptionInfo>* w) {
            calls.push_back((e ? "error " + std::to_string(e->type) + "/" + std::to_string(e->code) : "ok") + " " +
                            std::to_string(w ? w->size() : 99));
        },
        TKE::UIQueue::Ptr(queue.get()));
    auto request = makeRef<WidgetsLoader::Request>("Widgets", loader);
    loader->request = request;
    // A reply with a return code: read, then refused.
    request->onResponse(R"({"retcode":2,"error_description":"busy","widgets":[{"subscription":{"id":5}}]})");
    queue->runAll();
    EXPECT_EQ(calls, (std::vector<std::string>{"error 4/2 1"}));
    EXPECT_EQ(loader->request.get(), nullptr);
    // An outcome without a request in flight is only logged.
    TestUtil::LogCapture::get().clear();
    loader->onCompleted(nullptr);
    EXPECT_TRUE(TestUtil::LogCapture::get().has(Log::PNC, "onCompleted request is NULL"));
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(AccountRequestsTest, LoaderPaths)
{
    EXPECT_EQ(SubscriptionLoader::pathFor(0), "/subscription");
    EXPECT_EQ(SubscriptionLoader::pathFor(18446744073709551615ull),
              "/tallik/subscription/widgets/18446744073709551615");
}

} // namespace
