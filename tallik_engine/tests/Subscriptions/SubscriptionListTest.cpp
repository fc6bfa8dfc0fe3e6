#include "TKE/UI/SubscriptionList.h"

#include "AppTestUtil/EngineTestUtil.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using TestUtil::LogCapture;
using TKE::REST::ErrorInfo;
using TKE::REST::SubscriptionInfo;
using TKE::UI::SubscriptionList;

namespace {

// Records the loads it is asked for, the delayed tasks and the announcements, in order.
class RecList : public SubscriptionList {
public:
    using Ptr = RefObj::Ptr<RecList>;

    void onChanged(uint64_t id) override
    {
        // The entry is still readable while it is announced.
        events.push_back("changed " + std::to_string(id) + (findPos(id) < 0 ? " (out)" : ""));
    }

    struct Delayed {
        uint32_t ms;
        std::function<void()> task;
    };
    std::vector<std::string> events;
    std::vector<Delayed> delayed;

    // Runs the delayed tasks posted so far.
    void fireDelayed()
    {
        auto tasks = std::move(delayed);
        delayed.clear();
        for (auto& d : tasks) d.task();
    }

protected:
    void startMainLoad() override { events.push_back("load main"); }
    void startWidgetsLoad() override { events.push_back("load widgets"); }
    void startWidgetLoad(uint64_t id, int32_t category) override
    {
        events.push_back("load widget " + std::to_string(id) + "/" + std::to_string(category));
    }
    void postDelayed(uint32_t ms, std::function<void()> task) override
    {
        events.push_back("delay " + std::to_string(ms));
        delayed.push_back({ms, std::move(task)});
    }
};

SubscriptionInfo rec(uint64_t id, int32_t category = 1, const std::string& name = "n")
{
    SubscriptionInfo s;
    s.id = id;
    s.category = category;
    s.firstName = name;
    return s;
}

class SubscriptionListTest : public ::testing::Test {
protected:
    void SetUp() override { LogCapture::get().clear(); }

    // load(100) and a widget list of 101 and 102 applied.
    void loaded()
    {
        list->load(100);
        list->fireDelayed();
        std::vector<SubscriptionInfo> w{rec(101, 1), rec(102, 2)};
        list->onWidgets(nullptr, &w);
        list->events.clear();
    }
    std::vector<uint64_t> ids() const
    {
        std::vector<uint64_t> out;
        for (size_t i = 0; i < list->size(); ++i) out.push_back(list->at(i).info.id);
        return out;
    }

    RecList::Ptr list = makeRef<RecList>();
};

TEST_F(SubscriptionListTest, LoadStartsWidgetListAfterTheDelay)
{
    list->load(100);
    ASSERT_EQ(list->size(), 1u);
    EXPECT_EQ(list->at(0).info.id, 100u);
    EXPECT_EQ(list->at(0).info.category, 1);
    EXPECT_FALSE(list->at(0).ready);
    EXPECT_EQ(list->events, (std::vector<std::string>{"delay 5000"}));
    EXPECT_EQ(list->flags(), uint32_t(SubscriptionList::widgetsPending));
    list->fireDelayed();
    EXPECT_EQ(list->events.back(), "load widgets");
}

TEST_F(SubscriptionListTest, WidgetListAddsRemovesAndSkipsBadIds)
{
    loaded();
    EXPECT_EQ(ids(), (std::vector<uint64_t>{100, 101, 102}));
    EXPECT_TRUE(list->at(1).ready);
    EXPECT_EQ(list->flags(), 0u);

    std::vector<SubscriptionInfo> w{rec(0), rec(100), rec(102, 2), rec(103, 1)};
    list->onWidgets(nullptr, &w);
    // 102 unchanged, 103 added, 101 announced while still in the list... then gone.
    EXPECT_EQ(ids(), (std::vector<uint64_t>{100, 102, 103}));
    EXPECT_EQ(list->events, (std::vector<std::string>{"changed 103", "changed 101 (out)"}));
    EXPECT_TRUE(LogCapture::get().has(Log::PNC, "bad widget id 0 for account 100"));
    EXPECT_TRUE(LogCapture::get().has(Log::PNC, "bad widget id 100 for account 100"));
    EXPECT_TRUE(LogCapture::get().has(Log::DBG, "TKE:: subscription 102 unchanged"));
    EXPECT_TRUE(LogCapture::get().has(Log::DBG, "all widgets is ready"));
}

TEST_F(SubscriptionListTest, UpdateReloadsOnlyWhatChanged)
{
    loaded();
    list->updateSubscription(102, 7);
    EXPECT_EQ(list->events, (std::vector<std::string>{"load widget 102/2"}));
    EXPECT_FALSE(list->at(2).ready);
    SubscriptionInfo r = rec(102, 2, "renamed");
    list->onWidgetInfo(102, 2, nullptr, &r);
    EXPECT_EQ(list->at(2).info.firstName, "renamed");
    EXPECT_TRUE(list->at(2).ready);

    list->events.clear();
    list->updateSubscription(555, 0);
    EXPECT_EQ(list->events, (std::vector<std::string>{"load widgets"}));

    // The main id reloads the main record; a second announcement while it runs waits.
    list->events.clear();
    std::vector<SubscriptionInfo> none;
    list->onWidgets(nullptr, &none);
    list->events.clear();
    list->updateSubscription(100, 1);
    list->updateSubscription(100, 2);
    EXPECT_EQ(list->events, (std::vector<std::string>{"load main"}));
    EXPECT_TRUE(LogCapture::get().has(Log::DBG, "main subscription need updata, but already have pending request"));
    SubscriptionInfo main = rec(100, 1, "me");
    list->onMainInfo(nullptr, &main);
    // The waiting announcement runs now.
    EXPECT_EQ(list->events, (std::vector<std::string>{"load main", "changed 100", "load main"}));
    EXPECT_TRUE(list->at(0).ready);
}

TEST_F(SubscriptionListTest, AProfileAppliedWhileTheMainLoadRunsLoadsTheMainRecordAgain)
{
    loaded();
    std::vector<SubscriptionInfo> none;
    list->onWidgets(nullptr, &none);
    list->events.clear();
    list->updateSubscription(100, 1);
    SubscriptionInfo renamed = rec(100, 1, "new name");
    list->applyProfile(renamed);
    EXPECT_EQ(list->at(0).info.firstName, "new name");
    // The answer read before the change reached the service; another load follows it.
    SubscriptionInfo stale = rec(100, 1, "old name");
    list->events.clear();
    list->onMainInfo(nullptr, &stale);
    EXPECT_EQ(list->events, (std::vector<std::string>{"changed 100", "load main"}));
    list->onMainInfo(nullptr, &renamed);
    EXPECT_EQ(list->at(0).info.firstName, "new name");
    // With no load running, a local change asks for none.
    list->events.clear();
    list->applyProfile(rec(100, 1, "again"));
    EXPECT_EQ(list->events, (std::vector<std::string>{"changed 100"}));
}

TEST_F(SubscriptionListTest, FailedLoadsRetryAfterAMinute)
{
    loaded();
    ErrorInfo transport{1, 0, "Server not respond", ""};
    struct Case {
        const char* what;
        std::function<void()> fail;
        std::string reload;
    };
    const Case cases[] = {
        {"main error",
         [&] {
             list->updateSubscription(100, 0);
             list->onMainInfo(&transport, nullptr);
         },
         "load main"},
        {"main of another id",
         [&] {
             SubscriptionInfo other = rec(999);
             list->updateSubscription(100, 0);
             list->onMainInfo(nullptr, &other);
         },
         "load main"},
        {"widget list",
         [&] {
             list->updateSubscription(777, 0);
             list->onWidgets(&transport, nullptr);
         },
         "load widgets"},
        {"one widget",
         [&] {
             list->updateSubscription(101, 0);
             list->onWidgetInfo(101, 1, &transport, nullptr);
         },
         "load widget 101/1"},
    };
    for (const Case& c : cases) {
        list->events.clear();
        c.fail();
        ASSERT_EQ(list->delayed.size(), 1u) << c.what;
        EXPECT_EQ(list->delayed[0].ms, 60000u) << c.what;
        uint32_t pending = list->flags() & (SubscriptionList::mainPending | SubscriptionList::widgetsPending);
        EXPECT_NE(pending, 0u) << c.what;
        list->events.clear();
        list->fireDelayed();
        EXPECT_EQ(list->events, (std::vector<std::string>{c.reload})) << c.what;
        // Settle: the retried load succeeds.
        if (c.reload == "load main") {
            SubscriptionInfo main = rec(100);
            list->onMainInfo(nullptr, &main);
        } else if (c.reload == "load widgets") {
            std::vector<SubscriptionInfo> w{rec(101, 1), rec(102, 2)};
            list->onWidgets(nullptr, &w);
        } else {
            SubscriptionInfo r = rec(101, 1);
            list->onWidgetInfo(101, 1, nullptr, &r);
        }
        EXPECT_EQ(list->flags(), 0u) << c.what;
    }
}

TEST_F(SubscriptionListTest, UnknownWidgetReloadsTheList)
{
    loaded();
    list->updateSubscription(101, 0);
    list->events.clear();
    ErrorInfo notFound{4, 1, "not found", ""};
    list->onWidgetInfo(101, 1, &notFound, nullptr);
    EXPECT_TRUE(list->delayed.empty());
    EXPECT_EQ(list->events, (std::vector<std::string>{"load widgets"}));
    EXPECT_TRUE(LogCapture::get().has(Log::WRN, "subscription 101 not found, reload widgets"));
}

TEST_F(SubscriptionListTest, ClearedListIgnoresResultsAndRetries)
{
    list->load(100);
    list->clear();
    list->fireDelayed();
    std::vector<SubscriptionInfo> w{rec(101)};
    list->onWidgets(nullptr, &w);
    SubscriptionInfo main = rec(100);
    list->onMainInfo(nullptr, &main);
    list->updateSubscription(100, 0);
    EXPECT_EQ(list->events, (std::vector<std::string>{"delay 5000"}));
    EXPECT_EQ(list->size(), 1u);
}

TEST_F(SubscriptionListTest, MeetingUrlOrCellOnlyChangeIsNotCopied)
{
    loaded();
    SubscriptionInfo r = list->at(1).info;
    r.meetingUrl = "https://m/new";
    r.cellPhone.internationalFormat = "+1";
    list->onWidgetInfo(101, 1, nullptr, &r);
    EXPECT_EQ(list->at(1).info.meetingUrl, "");
    EXPECT_TRUE(list->events.empty());
    EXPECT_TRUE(LogCapture::get().has(Log::DBG, "TKE:: subscription 101 unchanged"));
}

TEST_F(SubscriptionListTest, RequestHooks)
{
    loaded();
    // addCreated leaves an existing entry alone.
    list->addCreated(rec(101, 1, "other"));
    EXPECT_EQ(list->at(1).info.firstName, "n");
    list->addCreated(rec(104, 2, "new"));
    EXPECT_EQ(list->findPos(104), 3);

    SubscriptionInfo p = rec(101, 9, "First");
    p.messengers = {{"tg", "l", "@x"}};
    p.configuration = "{\"x\":1}";
    list->applyProfile(p);
    EXPECT_EQ(list->at(1).info.firstName, "First");
    EXPECT_EQ(list->at(1).info.messengers.size(), 1u);
    EXPECT_EQ(list->at(1).info.category, 1); // only the profile is taken
    EXPECT_EQ(list->at(1).info.configuration, "");

    SubscriptionInfo c;
    c.id = 102;
    c.countryId = "FR";
    c.cellPhone = {9, "", "", "fr", ""};
    list->applyCountryAndCell(c);
    EXPECT_EQ(list->at(2).info.countryId, "FR");
    EXPECT_EQ(list->at(2).info.cellPhone.id, 9u);
    SubscriptionInfo empty;
    empty.id = 102;
    list->applyCountryAndCell(empty); // nothing to take
    EXPECT_EQ(list->at(2).info.countryId, "FR");

    list->applyConfiguration(102, "{\"a\":[1]}");
    list->applyConfiguration(102, "{\"a\":[1]}");
    EXPECT_EQ(list->at(2).info.configuration, "{\"a\":[1]}");
    EXPECT_EQ(list->events, (std::vector<std::string>{"changed 104", "changed 101", "changed 102", "changed 102"}));

    list->events.clear();
    list->remove(100);
    list->remove(999);
    EXPECT_TRUE(LogCapture::get().has(Log::WRN, "Subscription 100 not found (0) or main"));
    EXPECT_TRUE(LogCapture::get().has(Log::WRN, "Subscription 999 not found (-1) or main"));
    list->remove(102);
    EXPECT_EQ(ids(), (std::vector<uint64_t>{100, 101, 104}));
    EXPECT_EQ(list->events, (std::vector<std::string>{"changed 102 (out)"}));

    for (auto [call, id] : {std::pair{"profile", 5}, {"cell", 6}, {"config", 7}}) {
        SubscriptionInfo missing = rec(uint64_t(id));
        missing.countryId = "X";
        if (std::string(call) == "profile")
            list->applyProfile(missing);
        else if (std::string(call) == "cell")
            list->applyCountryAndCell(missing);
        else
            list->applyConfiguration(uint64_t(id), "{}");
    }
    EXPECT_TRUE(LogCapture::get().has(Log::PNC, "TKE:: updated subscription 5 not found in list"));
    EXPECT_TRUE(LogCapture::get().has(Log::PNC, "TKE:: updated subscription 6 not found in list"));
    EXPECT_TRUE(LogCapture::get().has(Log::PNC, "TKE:: updated configuration for subscription 7 not found in list"));
}

TEST_F(SubscriptionListTest, Lookups)
{
    EXPECT_EQ(list->findPos(1), -1);
    EXPECT_EQ(list->findPosByMeetingUrl("x"), -1);
    loaded();
    SubscriptionInfo r = rec(102, 2, "x");
    r.meetingUrl = "https://m/a";
    list->onWidgetInfo(102, 2, nullptr, &r);
    EXPECT_EQ(list->findPosByMeetingUrl("https://m/a"), 2);
    EXPECT_EQ(list->findPosByMeetingUrl("https://m/A"), -1);
    // The main entry has no meeting URL; an empty text matches nothing.
    EXPECT_EQ(list->findPosByMeetingUrl(""), -1);
    EXPECT_EQ(list->findPos(101), 1);
}

TEST_F(SubscriptionListTest, PersonaRemovalReloadsWidgetsOnlyForKnownIds)
{
    loaded();
    list->onSubscriptionChanged(999);
    EXPECT_TRUE(list->events.empty());
    list->onSubscriptionChanged(101);
    EXPECT_EQ(list->events, (std::vector<std::string>{"load widgets"}));
}

} // namespace
