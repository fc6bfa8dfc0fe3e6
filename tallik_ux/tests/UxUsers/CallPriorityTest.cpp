// A persona's call history as the C interface makes it raises the peer's activity score in the
// client's priority manager for every new outgoing call, and for no incoming one.
#include "ClientSupport/ClientHarness.h"
#include "ZAZ/UI/Calls/ACallHistory.h"
#include "ZAZ/UI/Calls/CallPeerInfo.h"
#include "ZAZ/UI/Contacts/CntUserPriorityManager.h"
#include "ZAZ/UI/Session/NetClient.h"
#include "ZAZ/UxPersona.h"

#include <gtest/gtest.h>

#include <ctime>

namespace {

// Feeds one outgoing and one incoming record to the call history of a client's main persona and
// compares the scores of the two peers in the net client's priority manager. The client is
// created, initialised and given its records on the UI queue's thread, and the scores are read
// after the world has settled. Teardown closes the client through the same world that lends it its
// loop, queue and clock.
class UxPersonaClient : public ClientTest::RecordingClient {
public:
    using RecordingClient::RecordingClient;
    ZAZ::UI::APersona* createPersona(uint64_t uid) override { return new ZAZ::UxPersona(netClient(), uid); }
};

class CallPriorityTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        w.ui.run([&] {
            client = std::make_unique<UxPersonaClient>(w.io.loop, w.ui, w.clock, 1);
            client->init(0);
        });
    }
    void TearDown() override
    {
        w.close(client);
    }
    static ZAZ::UI::CallPeerInfo call(uint64_t peer, uint64_t ts, uint32_t direction)
    {
        ZAZ::UI::CallPeerInfo record;
        record.peerId = peer;
        record.ts = ts;
        // Sixty seconds before now, so the call is recent and does not lie in the future; ts is
        // only a small number that differs between the records.
        record.time = static_cast<uint64_t>(std::time(nullptr)) - 60;
        record.direction = direction;
        return record;
    }

    ClientTest::World w;
    std::unique_ptr<UxPersonaClient> client;
};

TEST_F(CallPriorityTest, OutgoingCallsRaiseThePeersScore)
{
    w.ui.run([&] {
        ZAZ::UI::ACallHistory* history = client->mainPersona()->callHistory();
        // A failed ASSERT leaves this lambda only, which keeps a null history from being used
        // below; the test body goes on after run().
        ASSERT_NE(history, nullptr);
        // Direction 2 is the outgoing call and 1 the incoming one. The peers differ, so each score
        // stems from a single record.
        history->applyRecord(call(31, 1000, 2), false);
        history->applyRecord(call(32, 1001, 1), false);
    });
    w.settle();
    ZAZ::UI::CntUserPriorityManager* priorities = client->netClient()->priorityManager();
    ASSERT_NE(priorities, nullptr);
    EXPECT_EQ(priorities->priority(31), 5u) << "an outgoing call adds 5";
    EXPECT_EQ(priorities->priority(32), 0u) << "an incoming call adds nothing";
}

} // namespace
