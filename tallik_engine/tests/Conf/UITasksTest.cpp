// The call session's UI tasks, posted straight to one window's bridge: each writes the bridge's
// mirror and calls its notification when it runs on the window's queue, holds the bridge while
// queued, and leaves a destroyed bridge alone (an InitBridge sends it back for removal).
#include "ConfFixture.h"
#include "TKE/Conf/CallSession.h"
#include "TKE/UITask/AddParticipant.h"
#include "TKE/UITask/DelParticipant.h"
#include "TKE/UITask/InitBridge.h"
#include "TKE/UITask/SyncParticipantState.h"
#include "TKE/UITask/SyncState.h"
#include "TKE/UITask/UpdateCallInfo.h"
#include "TKE/UITask/UpdateParticipant.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace ConfTest;
namespace UT = TKE::UITask;

namespace {

ParticipantCopy participant(uint32_t id, const std::string& name)
{
    ParticipantCopy p;
    p.participantId = id;
    p.displayName = name;
    return p;
}

class UITasksTest : public ::testing::Test, public CallEnvFixture {
protected:
    UITasksTest()
    {
        session = CallSession::Ptr::adopt(new CallSession(31));
        bridge = RefObj::Ptr<RecordingBridge>::adopt(new RecordingBridge(window.queue.get(), events));
    }

    void post(UT::BridgeTask* task) { UT::BridgeTask::post(UT::BridgeTask::Ptr::adopt(task)); }

    void init(std::vector<ParticipantCopy> snapshot = {})
    {
        SessionState s;
        s.status = 2;
        post(new UT::InitBridge(bridge.get(), session.get(), session->info(), s, snapshot));
        window.queue->runAll();
    }

    Window window;
    std::vector<std::string> events;
    CallSession::Ptr session;
    RefObj::Ptr<RecordingBridge> bridge;
};

TEST_F(UITasksTest, EachTaskWritesTheMirrorAndNotifiesOnItsQueue)
{
    init({participant(4, "Ann"), participant(2, "Bo")});
    EXPECT_EQ(bridge->session(), session.get());
    EXPECT_EQ(bridge->state().status, 2u);
    ASSERT_EQ(bridge->participants().size(), 2u);
    EXPECT_EQ(bridge->participants().at(0)->displayName, "Ann") << "the snapshot keeps its order";
    EXPECT_EQ(window.queue->wakes(), 1) << "InitBridge goes through post";
    EXPECT_EQ(window.queue->syncWakes(), 0);

    SessionState st;
    st.status = 5;
    st.sessionFlags = 0x400;
    CallInfo info;
    info.meetingId = 0x99;
    struct Case {
        std::function<UT::BridgeTask*()> make;
        std::string event;
        std::function<bool()> mirrored;
    };
    const Case cases[] = {
        {[&] { return new UT::SyncState(bridge.get(), st); }, "state 5",
         [&] { return bridge->state().sessionFlags == 0x400; }},
        {[&] { return new UT::UpdateCallInfo(bridge.get(), info); }, "info",
         [&] { return bridge->info().meetingId == 0x99; }},
        {[&] { return new UT::AddParticipant(bridge.get(), participant(9, "Cy")); }, "added 9",
         [&] { return bridge->participants().find(9) && bridge->participants().at(2)->displayName == "Cy"; }},
        {[&] { return new UT::UpdateParticipant(bridge.get(), participant(9, "Cyd")); }, "changed 9",
         [&] { return bridge->participants().find(9)->displayName == "Cyd"; }},
        {[&] { return new UT::SyncParticipantState(bridge.get(), 9, 3, 7, 2); }, "pstate 9",
         [&] {
             const ParticipantCopy* p = bridge->participants().find(9);
             return p->state == 3 && p->reaction == 7 && p->memberState == 2;
         }},
        {[&] { return new UT::DelParticipant(bridge.get(), 4); }, "removed 4",
         [&] { return !bridge->participants().find(4) && bridge->participants().at(0)->participantId == 2; }},
    };
    for (const Case& c : cases) {
        events.clear();
        const int syncWakes = window.queue->syncWakes();
        const auto refs = bridge->refCount();
        post(c.make());
        EXPECT_EQ(bridge->refCount(), refs + 1) << c.event << ": the queued task holds the bridge";
        EXPECT_EQ(window.queue->syncWakes(), syncWakes + 1) << c.event << " goes through postSync";
        EXPECT_TRUE(events.empty()) << c.event << " runs on the queue, not at the post";
        window.queue->runAll();
        EXPECT_EQ(bridge->refCount(), refs) << c.event;
        EXPECT_EQ(events, std::vector<std::string>{Utils::format("b%u ", bridge->objectId()) + c.event});
        EXPECT_TRUE(c.mirrored()) << c.event;
    }
}

TEST_F(UITasksTest, ADestroyedBridgeIsLeftAloneAndALateInitSendsItBackForRemoval)
{
    session->addBridge(bridge.get());
    ASSERT_EQ(session->bridges().size(), 1u);
    bridge->destroy();
    post(new UT::SyncState(bridge.get(), SessionState{}));
    post(new UT::AddParticipant(bridge.get(), participant(5, "Di")));
    window.queue->runAll();
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(bridge->session(), nullptr);
    EXPECT_EQ(bridge->participants().size(), 0u);
    engine.drain();
    EXPECT_TRUE(session->bridges().empty());
}

TEST_F(UITasksTest, AParticipantTheBridgeNeverReceivedIsLoggedAndNothingChanges)
{
    TestSupport::LogCapture& log = logStart();
    init({participant(1, "Ed")});
    events.clear();
    post(new UT::UpdateParticipant(bridge.get(), participant(8, "Fay")));
    post(new UT::SyncParticipantState(bridge.get(), 8, 1, 1, 1));
    post(new UT::DelParticipant(bridge.get(), 8));
    window.queue->runAll();
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(bridge->participants().size(), 1u);
    EXPECT_TRUE(log.has("TKE:: particiopant 8 not found for update"));
    EXPECT_TRUE(log.has("TKE:: participant 8 not found for new state"));
    EXPECT_TRUE(log.has("TKE:: participant 8 not found for remove"));
}

} // namespace
