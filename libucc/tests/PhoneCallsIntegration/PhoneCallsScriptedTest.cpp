// Phone calls of a client against the local service's scripted call engine over TLS: an outgoing
// call from start to close, a start the client never asked for, the reconciliation after a lost
// session, and a transfer.
#include "ServiceSupport/DevServiceFixture.h"
#include "ZAZ/UI/Calls/APhoneCallManager.h"
#include "ZAZ/UI/Calls/PhoneCall.h"
#include "ZAZ/UI/Calls/PhoneCallInfo.h"
#include "ZAZ/UI/Calls/PhoneCallParams.h"

#include <gtest/gtest.h>

#include <mutex>
#include <tuple>
#include <string>
#include <vector>

using namespace ClientTest;
using DevService::Chat::PhoneCalls;
using ZAZ::UI::PhoneCall;

namespace {

// The base manager telling its notification slots in order (its thread is the UI queue).
class SlotManager : public ZAZ::UI::APhoneCallManager {
public:
    using APhoneCallManager::APhoneCallManager;
    std::vector<std::string> slots() const
    {
        // The test thread reads while the UI queue appends, so it gets a copy made under the lock.
        std::lock_guard<std::mutex> g(m_mutex);
        return m_slots;
    }

protected:
    void onCallClosed(PhoneCall* c) override { add("closed", c); }
    void onCallCreated(PhoneCall* c) override { add("created", c); }
    // The flag selects the word, so a change that came with a call record can be told from a plain
    // change.
    void onCallChanged(PhoneCall* c, bool record) override { add(record ? "record" : "changed", c); }
    void onMemberAdded(PhoneCall* c, ZAZ::UI::PCMember*) override { add("member added", c); }
    void onMemberChanged(PhoneCall* c, ZAZ::UI::PCMember*) override { add("member changed", c); }
    void onMemberRemoved(PhoneCall* c, ZAZ::UI::PCMember*) override { add("member removed", c); }

private:
    void add(const char* what, PhoneCall* c)
    {
        std::lock_guard<std::mutex> g(m_mutex);
        // The state is read at the moment of the notification: "closed 7 s5" means call 7 was
        // already in state 5 when the slot ran.
        m_slots.push_back(std::string(what) + " " + std::to_string(c->callId()) + " s" + std::to_string(c->state()));
    }
    mutable std::mutex m_mutex;
    std::vector<std::string> m_slots;
};

class CallingClient : public RecordingClient {
public:
    using RecordingClient::RecordingClient;
    ZAZ::UI::APhoneCallManager* createPhoneCallManager() override
    {
        manager = new SlotManager(netClient());
        return manager;
    }
    SlotManager* manager = nullptr;
};

using Session = DevChatSession<CallingClient>;

class ScriptedCalls : public DevServiceTest {
protected:
    // Requests of this command the service got for the call.
    size_t requests(uint16_t command, uint64_t callId)
    {
        size_t n = 0;
        // The conditional binds more loosely than == and &&, so a request counts 1 only when
        // command and call id both match.
        for (const auto& r : chat->phoneCalls().requests()) n += r.command == command && r.callId == callId ? 1 : 0;
        return n;
    }
    // The manager's call (from the test thread; inside until() use the manager directly).
    PhoneCall* find(Session& s, uint64_t id)
    {
        PhoneCall* c = nullptr;
        // The manager belongs to the UI queue, so the lookup runs there and the result comes back
        // through c. It is a plain pointer that does not keep the call alive, and null when the
        // manager has no such call.
        s.w.ui.run([&] { c = s.client->manager->findCall(id); });
        return c;
    }
    // Must produce the same text as SlotManager::add(), because the expected lists are built with
    // it.
    std::string slot(const char* what, uint64_t id, uint32_t state) const
    {
        return std::string(what) + " " + std::to_string(id) + " s" + std::to_string(state);
    }
};

} // namespace

TEST_F(ScriptedCalls, AnOutgoingCallRunsFromStartToClose)
{
    Session s;
    startAlice(s);
    // Held by a Ptr because the test still reads its state after the close, when the manager no
    // longer finds the call.
    PhoneCall::Ptr call;
    s.w.ui.run([&] {
        ZAZ::UI::PhoneCallParams p;
        p.personaId = alice.id;
        p.ownNumber = "+15550001";
        p.peerNumber = "+15550002";
        call = PhoneCall::Ptr(s.client->manager->startCall(p, 0));
    });
    // The call id is 0 until the service has answered the start, so both conditions together wait
    // for the whole opening exchange.
    ASSERT_TRUE(s.until([&] { return call->callId() != 0 && call->status() == 2; })) << "START, INFO, then STATUS 2";
    const uint64_t id = call->callId();
    const auto reqs = chat->phoneCalls().requests();
    // Up to here the client must have sent nothing but the start request.
    ASSERT_EQ(reqs.size(), 1u);
    EXPECT_EQ(reqs[0].command, PhoneCalls::Start);
    EXPECT_EQ(reqs[0].number, std::to_string(call->number())) << "the call number goes as decimal text";

    // An ordinary outgoing call follows its callee's leg.
    chat->phoneCalls().member(id, 9, bob.id, "+15550002", "Bob", 3);
    chat->phoneCalls().connected(id); // connected here already: nothing to tell
    chat->phoneCalls().close(id);
    ASSERT_TRUE(s.until([&] { return call->state() == 5; }));
    // The repeated connected() leaves no line between "changed" and "closed". The states run 0, 0,
    // 3, 5.
    EXPECT_EQ(s.client->manager->slots(), (std::vector<std::string>{slot("record", id, 0), slot("member added", id, 0),
                                                                    slot("changed", id, 3), slot("closed", id, 5)}));
    EXPECT_EQ(find(s, id), nullptr);
}

TEST_F(ScriptedCalls, AStartTheClientNeverAskedForIsHungUp)
{
    Session s;
    startAlice(s);
    // 4242 is a call number this client never handed out, so the announced start matches no call
    // of its own.
    chat->phoneCalls().announceStart(alice.id, 0x77, 4242);
    // Any first request ends the wait; the check below then demands that it is the hang-up for
    // this very call.
    ASSERT_TRUE(chat->phoneCalls().waitRequests(1));
    EXPECT_EQ(requests(PhoneCalls::Hungup, 0x77), 1u);
}

TEST_F(ScriptedCalls, AfterALostSessionConfirmedCallsStayUnconfirmedCloseAndAHangupGoesAgain)
{
    Session s;
    startAlice(s);
    // The names tell the three fates: Kept is accepted and connected, Gone is never accepted and
    // the service forgets it, Hung is accepted and then hung up while the session is down.
    const uint64_t kept = chat->phoneCalls().incoming(alice.id, "+15550010", "Kept");
    const uint64_t gone = chat->phoneCalls().incoming(alice.id, "+15550011", "Gone");
    const uint64_t hung = chat->phoneCalls().incoming(alice.id, "+15550012", "Hung");
    ASSERT_TRUE(s.until([&] {
        // Inside until() the manager is used directly. Waiting for the three calls here makes the
        // unchecked findCall() dereferences below valid.
        ZAZ::UI::APhoneCallManager* m = s.client->manager;
        return m->findCall(kept) && m->findCall(gone) && m->findCall(hung);
    }));
    s.w.ui.run([&] {
        s.client->manager->findCall(kept)->accept(false);
        s.client->manager->findCall(hung)->accept(false);
    });
    // The sum reaches 2 with one accept for either call, in whichever order they arrive.
    ASSERT_TRUE(s.until([&] { return requests(PhoneCalls::Accept, kept) + requests(PhoneCalls::Accept, hung) == 2; }));
    ASSERT_TRUE(s.until([&] { return s.client->manager->findCall(kept)->has(PhoneCall::PCF_CONNECTED); }));

    chat->phoneCalls().forget(gone); // the service no longer has it
    chat->dropAll();
    // The predicate runs repeatedly, so this flag makes sure the call is hung up once only.
    bool hungHere = false;
    ASSERT_TRUE(s.until([&] {
        // Polled until the session is seen as not ready. A hang-up made earlier would go out at
        // once and would not test the repeat after the reconnect.
        if (!s.client->netClient()->isReady(0) && !hungHere) {
            s.client->manager->findCall(hung)->hungup(); // made while the session is down
            hungHere = true;
        }
        return hungHere;
    }));
    // The first ready came from the initial login, so the second shows that the client is logged
    // in again.
    ASSERT_TRUE(s.until([&] { return readyCount(*s.client) >= 2; }));
    // Exactly one: the hang-up made offline was neither lost nor sent twice.
    ASSERT_TRUE(s.until([&] { return requests(PhoneCalls::Hungup, hung) == 1; }))
        << "the hang-up goes when the record returns";
    ASSERT_TRUE(s.until([&] { return s.client->manager->findCall(hung) == nullptr; })) << "and the service closes it";
    // One accept from before the drop and one from the reconciliation.
    ASSERT_TRUE(s.until([&] { return requests(PhoneCalls::Accept, kept) == 2; }))
        << "the confirmed call is accepted again";
    ASSERT_TRUE(s.until([&] { return s.client->manager->findCall(gone) == nullptr; }))
        << "the unconfirmed call is closed";
    PhoneCall* k = find(s, kept);
    ASSERT_NE(k, nullptr);
    // Having been confirmed by the service, the kept call must no longer carry the unconfirmed
    // action.
    s.w.ui.run([&] { EXPECT_FALSE(k->hasAction(PhoneCall::PCA_UNCONFIRMED)); });
    const auto slots = s.client->manager->slots();
    // Finding no call could also mean it silently disappeared, so the slot proves that the close
    // was announced, with state 5.
    EXPECT_NE(std::find(slots.begin(), slots.end(), slot("closed", gone, 5)), slots.end());
}

TEST_F(ScriptedCalls, ATransferToANumberIsSentAndAnswered)
{
    Session s;
    startAlice(s);
    const uint64_t id = chat->phoneCalls().incoming(alice.id, "+15550020", "Caller");
    ASSERT_TRUE(s.until([&] { return s.client->manager->findCall(id) != nullptr; }));
    s.w.ui.run([&] {
        PhoneCall* c = s.client->manager->findCall(id);
        // Accept and transfer are made in one UI task, so the transfer cannot rely on the service
        // having answered the accept.
        c->accept(false);
        c->transferToNumber("+15550099");
    });
    ASSERT_TRUE(s.until([&] { return requests(PhoneCalls::Transfer, id) == 1; }));
    // The transfer was asked for last, so it is the last request in the list, behind the accept.
    const auto reqs = chat->phoneCalls().requests();
    EXPECT_EQ(reqs.back().number, "+15550099");
}

TEST_F(ScriptedCalls, MergeDecisionsAsATable)
{
    Session s;
    startAlice(s);
    struct Case {
        const char* name;
        // In this table 3 stands for an established call and 2 for one that is not yet.
        uint32_t aStatus, bStatus;
        // The first two turn a call into a group before the merge; same passes call a as both
        // arguments.
        bool aGroup, bGroup, same;
        // Requests in order: command, the call ('a' or 'b'), the value's call ('a', 'b' or 0).
        std::vector<std::tuple<uint16_t, char, char>> sent;
    };
    // One call survives: it is accepted with value 0 and upgraded, then the other is accepted with
    // the survivor's id as value. The first call survives unless only the second is established or
    // a group. With statuses 2 and 3 that gives Accept b, Upgrade b, Accept a with b. A survivor
    // that is a group already needs no Upgrade, a call merged with itself has no second Accept,
    // and two groups send nothing.
    const std::vector<Case> cases = {
        {"a call with itself", 3, 3, false, false, true, {{PhoneCalls::Accept, 'a', 0}, {PhoneCalls::Upgrade, 'a', 0}}},
        {"keep the established first call",
         3,
         2,
         false,
         false,
         false,
         {{PhoneCalls::Accept, 'a', 0}, {PhoneCalls::Upgrade, 'a', 0}, {PhoneCalls::Accept, 'b', 'a'}}},
        {"swap for an established second call",
         2,
         3,
         false,
         false,
         false,
         {{PhoneCalls::Accept, 'b', 0}, {PhoneCalls::Upgrade, 'b', 0}, {PhoneCalls::Accept, 'a', 'b'}}},
        {"swap for a group second call",
         3,
         3,
         false,
         true,
         false,
         {{PhoneCalls::Accept, 'b', 0}, {PhoneCalls::Accept, 'a', 'b'}}},
        {"two group calls are not merged", 3, 3, true, true, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const uint64_t a = chat->phoneCalls().incoming(alice.id, "+15550030", "A");
        const uint64_t b = chat->phoneCalls().incoming(alice.id, "+15550031", "B");
        chat->phoneCalls().status(a, c.aStatus);
        chat->phoneCalls().status(b, c.bStatus);
        // The merge decides by the statuses, so both must have reached the client's calls first.
        ASSERT_TRUE(s.until([&] {
            PhoneCall* x = s.client->manager->findCall(a);
            PhoneCall* y = s.client->manager->findCall(b);
            return x && y && x->status() == c.aStatus && y->status() == c.bStatus;
        }));
        s.w.ui.run([&] {
            if (c.aGroup) s.client->manager->findCall(a)->upgradeToGroup(0);
            if (c.bGroup) s.client->manager->findCall(b)->upgradeToGroup(0);
        });
        // An upgrade made by this setup sends a request of its own, and the number expected is
        // waited for so that none of them is counted as part of the merge.
        const size_t groups = (c.aGroup ? 1 : 0) + (c.bGroup ? 1 : 0);
        ASSERT_TRUE(s.until([&] {
            return requests(PhoneCalls::Upgrade, a) + requests(PhoneCalls::Upgrade, b) == groups;
        }));
        s.w.settle();
        // Requests pile up over the whole test; those from this index on belong to the merge.
        const size_t mark = chat->phoneCalls().requests().size();
        s.w.ui.run([&] {
            PhoneCall* x = s.client->manager->findCall(a);
            PhoneCall::merge(x, c.same ? x : s.client->manager->findCall(b), 0);
        });
        ASSERT_TRUE(s.until([&] { return chat->phoneCalls().requests().size() >= mark + c.sent.size(); }));
        // The wait above is met at once when no request is expected, so this pause is what would
        // bring an unwanted one to light.
        s.w.settle();
        const auto all = chat->phoneCalls().requests();
        std::vector<std::tuple<uint16_t, char, char>> got;
        // Turns ids, which are new for every case, into the letters of the table; a value that is
        // neither call, such as 0, becomes 0.
        auto which = [&](uint64_t id) -> char { return id == a ? 'a' : id == b ? 'b' : 0; };
        for (size_t i = mark; i < all.size(); ++i)
            got.emplace_back(all[i].command, which(all[i].callId), which(all[i].value));
        EXPECT_EQ(got, c.sent);
        // Both calls are closed and seen to be gone before the next case, so no case finds calls
        // of the one before.
        chat->phoneCalls().close(a);
        chat->phoneCalls().close(b);
        ASSERT_TRUE(s.until([&] { return !s.client->manager->findCall(a) && !s.client->manager->findCall(b); }));
    }
}
