#include "DP/Net/EventMgr.h"

#include "DPTest/RecordingListener.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

using DPTest::RecordingListener;

bool waitFor(const std::function<bool()>& cond)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!cond()) {
        if (std::chrono::steady_clock::now() >= deadline) return cond();
        std::this_thread::yield();
    }
    return true;
}

TEST(EventMgrTest, ForwardsEveryEventInTheOrderRaised)
{
    DP::Net::EventMgr mgr;
    RecordingListener l;
    EXPECT_EQ(mgr.setListener(&l), nullptr);
    const uint8_t bytes[] = {'h', 'i'};
    mgr.onSrvConnectionChanged(1);
    mgr.onSrvConnectionChanged(3);
    mgr.onCnfJoined(7);
    mgr.onAddNewNode(11, 7);
    mgr.onGetNodeInfo(11, 7);
    mgr.onStrmStarted(7, 2);
    mgr.onStrmJoined(7, 2);
    mgr.onStrmData(7, 2);
    mgr.onStrmRData(7, 2);
    mgr.onNodeData(11, nullptr);
    mgr.onDCNodeData("bob", bytes, 2);
    mgr.onStrmStoped(7, 2);
    mgr.onStrmDeclined(7, "screen", "budget");
    mgr.onNodeLeave(11, 7);
    mgr.onCnfKicked(7);
    mgr.onCnfDeclined("VOIP_1", "full");
    const std::vector<std::string> want = {"srv 1",
                                           "srv 3",
                                           "cnfJoined 7",
                                           "addNode 11 7",
                                           "nodeInfo 11 7",
                                           "strmStarted 7 2",
                                           "strmJoined 7 2",
                                           "strmData 7 2",
                                           "strmRData 7 2",
                                           "nodeData 11 none",
                                           "dcNodeData bob hi",
                                           "strmStoped 7 2",
                                           "strmDeclined 7 screen budget",
                                           "nodeLeave 11 7",
                                           "cnfKicked 7",
                                           "cnfDeclined VOIP_1 full"};
    EXPECT_EQ(l.events(), want);
}

TEST(EventMgrTest, AfterDetachEventsAreDroppedAndTheListenerToldOnce)
{
    DP::Net::EventMgr mgr;
    RecordingListener l;
    mgr.setListener(&l);
    mgr.onCnfJoined(1);
    EXPECT_FALSE(mgr.detach());
    mgr.onCnfJoined(2);
    EXPECT_FALSE(mgr.detach());
    EXPECT_EQ(l.events(), (std::vector<std::string>{"cnfJoined 1", "destroyed"}));
    EXPECT_EQ(l.destroyed(), 1);
    EXPECT_EQ(mgr.busy(), 0);
}

TEST(EventMgrTest, AThrowingListenerKeepsLaterEventsFlowing)
{
    DP::Net::EventMgr mgr;
    RecordingListener l;
    l.hook = [](const std::string& what) {
        if (what == "strmStarted") throw std::runtime_error("listener failed");
    };
    mgr.setListener(&l);
    mgr.onStrmStarted(1, 2);
    mgr.onStrmData(1, 2);
    EXPECT_EQ(l.events(), (std::vector<std::string>{"strmStarted 1 2", "strmData 1 2"}));
    EXPECT_EQ(mgr.busy(), 0);
    EXPECT_FALSE(mgr.inDelivery());
}

TEST(EventMgrTest, DetachWaitsForADeliveryOnAnotherThread)
{
    DP::Net::EventMgr mgr;
    RecordingListener l;
    std::promise<void> entered, proceed;
    std::shared_future<void> go = proceed.get_future().share();
    l.hook = [&](const std::string& what) {
        if (what != "strmStarted") return;
        entered.set_value();
        go.wait();
    };
    mgr.setListener(&l);
    std::thread deliverer([&] { mgr.onStrmStarted(1, 2); });
    entered.get_future().wait();
    auto detached = std::async(std::launch::async, [&] { return mgr.detach(); });
    ASSERT_TRUE(waitFor([&] { return !mgr.hasListener(); }));
    EXPECT_EQ(l.destroyed(), 0);
    proceed.set_value();
    deliverer.join();
    EXPECT_FALSE(detached.get());
    EXPECT_EQ(l.events(), (std::vector<std::string>{"strmStarted 1 2", "destroyed"}));
}

TEST(EventMgrTest, DetachFromInsideADeliveryDefersTheNoticeInsteadOfWaitingOnItself)
{
    DP::Net::EventMgr mgr;
    RecordingListener l;
    std::function<void()> deferred;
    bool wasDeferred = false;
    l.hook = [&](const std::string& what) {
        if (what != "cnfKicked") return;
        wasDeferred = mgr.detach([&](std::function<void()> task) { deferred = std::move(task); });
    };
    mgr.setListener(&l);
    mgr.onCnfKicked(4);
    EXPECT_TRUE(wasDeferred);
    EXPECT_FALSE(mgr.hasListener());
    EXPECT_EQ(l.destroyed(), 0);
    mgr.onCnfJoined(5);
    ASSERT_TRUE(deferred);
    deferred();
    EXPECT_EQ(l.events(), (std::vector<std::string>{"cnfKicked 4", "destroyed"}));
}

TEST(EventMgrTest, AnEventNobodyHearsIsDroppedAndPausesTheRaisingThread)
{
    std::vector<std::chrono::milliseconds> pauses;
    DP::Net::EventMgr mgr([&](std::chrono::milliseconds d) { pauses.push_back(d); });
    RecordingListener l;
    mgr.onStrmData(1, 2);
    mgr.onSrvConnectionChanged(4);
    EXPECT_EQ(pauses, (std::vector<std::chrono::milliseconds>{std::chrono::milliseconds(50),
                                                                std::chrono::milliseconds(50)}));
    EXPECT_EQ(mgr.busy(), 0);
    // A heard event costs no pause.
    mgr.setListener(&l);
    mgr.onStrmData(1, 3);
    EXPECT_EQ(pauses.size(), 2u);
    EXPECT_EQ(l.events(), (std::vector<std::string>{"strmData 1 3"}));
}

TEST(EventMgrTest, DetachWaitsInStepsOf25MsUntilTheOtherDeliveryReturned)
{
    std::promise<void> entered, proceed;
    std::shared_future<void> go = proceed.get_future().share();
    std::vector<std::chrono::milliseconds> steps;
    DP::Net::EventMgr mgr([&](std::chrono::milliseconds d) {
        steps.push_back(d);
        if (steps.size() == 2) proceed.set_value();
        std::this_thread::yield();
    });
    RecordingListener l;
    l.hook = [&](const std::string& what) {
        if (what != "strmStarted") return;
        entered.set_value();
        go.wait();
    };
    mgr.setListener(&l);
    std::thread deliverer([&] { mgr.onStrmStarted(1, 2); });
    entered.get_future().wait();
    EXPECT_FALSE(mgr.detach());
    deliverer.join();
    ASSERT_GE(steps.size(), 2u);
    for (auto d : steps) EXPECT_EQ(d, std::chrono::milliseconds(25));
    EXPECT_EQ(l.events(), (std::vector<std::string>{"strmStarted 1 2", "destroyed"}));
    EXPECT_EQ(l.destroyed(), 1);
}

} // namespace
