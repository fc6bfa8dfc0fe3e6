// Calls between signed-in users through the chat server: the callee's sessions ring, both records
// carry the same media line, an accept connects both, an upgrade, a transfer to a third user and
// a hang-up reach both parties.
#include "PhoneCallPackets.h"

#include "DevService/Chat/CallHistory.h"
#include "DevService/Chat/Numbers.h"
#include "DevService/Chat/PhoneCalls.h"

using namespace AreaTest;
using DevService::Chat::Numbers;
using DevService::Chat::PhoneCalls;

namespace {

// The service with a call line, alice and bob signed in.
struct AliceAndBob {
    AliceAndBob()
    {
        svc.chat->phoneCalls().setLine("wss://localhost:5061/");
        a.login("/chat", "alice", svc.token("alice"));
        b.login("/chat", "bob", svc.token("bob"));
    }
    TempDir dir;
    Service svc{dir.path};
    ChatClient a{svc.server}, b{svc.server};
};

} // namespace

TEST(PhoneCallsRouted, ACallToASignedInUserRingsItAndConnectsBothIntoOneRoom)
{
    TempDir dir;
    Service svc(dir.path);
    svc.chat->phoneCalls().setLine("wss://localhost:5061/");
    ChatClient a(svc.server), b(svc.server), c(svc.server);
    a.login("/chat", "alice", svc.token("alice"));
    b.login("/chat", "bob", svc.token("bob"));
    c.login("/chat", "carol", svc.token("carol"));

    a.write(phoneCall(2, PhoneCalls::Start, 0,
                      Body().u32(121, 1).str(40, "7").str(120, "+15550101").str(134, "+1 555 0102")));
    EXPECT_EQ(typeOf(answers(a, 2).at(0)), 1u);
    const Cmd start = next(a);
    ASSERT_EQ(start.command, PhoneCalls::Start);
    const Cmd aInfo = next(a);
    ASSERT_EQ(aInfo.command, PhoneCalls::Info);
    EXPECT_EQ(next(a).command, PhoneCalls::Status);
    const Cmd ringing = next(a);
    EXPECT_EQ(ringing.command, PhoneCalls::Member);

    const Cmd bInfo = next(b);
    ASSERT_EQ(bInfo.command, PhoneCalls::Info);
    EXPECT_EQ(find(entries(bInfo.bytes, 48), 48)->num() & 0xF, 1u) << "incoming";
    EXPECT_EQ(str(find(entries(bInfo.bytes, 48), 134)), "+15550101");
    EXPECT_EQ(ringing.value, bInfo.callId);
    const Line la = lineOf(aInfo), lb = lineOf(bInfo);
    EXPECT_EQ(la.sbc, "wss://localhost:5061/");
    EXPECT_FALSE(la.did.empty());
    EXPECT_EQ(la.did, lb.did) << "one room";
    EXPECT_EQ(la.ac.size(), 6u);
    EXPECT_EQ(la.key.size(), 32u);
    EXPECT_EQ(la.key, lb.key);
    // The SBC takes a media leg by the call's dial string and key, and only by both.
    PhoneCalls& calls = svc.chat->phoneCalls();
    EXPECT_TRUE(calls.isCallLine(la.dialString(), la.key));
    EXPECT_FALSE(calls.isCallLine(la.dialString(), std::string(32, '0')));
    EXPECT_FALSE(calls.isCallLine(la.did + "_000000" + la.ac, la.key));
    EXPECT_FALSE(calls.isCallLine(la.dialString(), ""));
    // And knows a leg's party by its own number: the user and the call id A's member line names.
    const PhoneCalls::Leg bobLeg = calls.callLeg(la.dialString(), la.key, "+1 555 0102");
    EXPECT_EQ(bobLeg.callId, bInfo.callId);
    const auto ringingEntries = entries(ringing.bytes, 48);
    const Entry* bobUser = find(ringingEntries, 65);
    ASSERT_NE(bobUser, nullptr);
    EXPECT_EQ(bobLeg.userId, bobUser->num());
    const PhoneCalls::Leg aliceLeg = calls.callLeg(la.dialString(), la.key, "+15550101");
    EXPECT_EQ(aliceLeg.callId, aInfo.callId);
    EXPECT_NE(aliceLeg.userId, 0u);
    EXPECT_NE(aliceLeg.userId, bobLeg.userId);
    EXPECT_EQ(calls.callLeg(la.dialString(), la.key, "+15550199").callId, 0u) << "no party with that number";
    EXPECT_EQ(calls.callLeg(la.dialString(), std::string(32, '0'), "+15550102").callId, 0u) << "another key";
    // A signed-in user's leg without the key enters only a room of a live call of its own.
    EXPECT_TRUE(calls.isParty(aliceLeg.userId, la.dialString()));
    EXPECT_TRUE(calls.isParty(bobLeg.userId, la.dialString()));
    EXPECT_FALSE(calls.isParty(bobLeg.userId, la.did + "_000000"));
    EXPECT_FALSE(calls.isParty(0, la.dialString()));

    b.write(phoneCall(3, PhoneCalls::Accept, bInfo.callId));
    EXPECT_EQ(typeOf(answers(b, 3).at(0)), 1u);
    EXPECT_EQ(next(b).command, PhoneCalls::Connected);
    EXPECT_EQ(next(b).value, 3u);
    const Cmd answered = next(a);
    EXPECT_EQ(answered.command, PhoneCalls::Member);
    EXPECT_EQ(get64(answered.bytes, 40), 3u) << "the callee's leg is established";
    EXPECT_EQ(next(a).value, 3u);

    a.write(phoneCall(4, PhoneCalls::Upgrade, start.callId));
    EXPECT_EQ(typeOf(answers(a, 4).at(0)), 1u);
    EXPECT_EQ((find(entries(next(a).bytes, 48), 48)->num() >> 8) & 0xF, 2u);
    EXPECT_EQ((find(entries(next(b).bytes, 48), 48)->num() >> 8) & 0xF, 2u);

    // Bob hands Alice over to Carol: Bob's call ends, Carol rings in the same room.
    b.write(phoneCall(5, PhoneCalls::Transfer, bInfo.callId, Body().str(71, "+15550103")));
    EXPECT_EQ(typeOf(answers(b, 5).at(0)), 1u);
    EXPECT_EQ(next(b).command, PhoneCalls::Close);
    EXPECT_FALSE(calls.isParty(bobLeg.userId, la.dialString())) << "Bob's call is over";
    const Cmd cInfo = next(c);
    ASSERT_EQ(cInfo.command, PhoneCalls::Info);
    EXPECT_EQ(lineOf(cInfo).did, la.did);
    EXPECT_EQ(next(a).command, PhoneCalls::Member);

    c.write(phoneCall(6, PhoneCalls::Hungup, cInfo.callId));
    EXPECT_EQ(typeOf(answers(c, 6).at(0)), 1u);
    EXPECT_EQ(next(c).command, PhoneCalls::Close);
    EXPECT_EQ(next(a).command, PhoneCalls::Close);
    EXPECT_TRUE(svc.chat->phoneCalls().calls(svc.id("alice")).empty());
    EXPECT_TRUE(svc.chat->phoneCalls().calls(svc.id("carol")).empty());
    EXPECT_FALSE(calls.isCallLine(la.dialString(), la.key)) << "an ended call's leg is refused";
}

TEST(PhoneCallsRouted, ACallToAUserWhoIsNotSignedInStaysScripted)
{
    TempDir dir;
    Service svc(dir.path);
    ChatClient a(svc.server);
    a.login("/chat", "alice", svc.token("alice"));
    a.write(phoneCall(2, PhoneCalls::Start, 0, Body().str(40, "8").str(134, "+15550102")));
    EXPECT_EQ(typeOf(answers(a, 2).at(0)), 1u);
    EXPECT_EQ(next(a).command, PhoneCalls::Start);
    const Cmd info = next(a);
    EXPECT_TRUE(lineOf(info).did.empty());
    EXPECT_EQ(next(a).command, PhoneCalls::Status);
}

// A number bought from the pool for the buyer's own persona rings that persona's user, dialled in
// any form; one bought for someone else's user is nobody's to ring.
TEST(PhoneCallsRouted, ACallToANumberBoughtForTheBuyersPersonaRingsItsUser)
{
    AliceAndBob run;
    Service& svc = run.svc;
    ChatClient &a = run.a, &b = run.b;
    a.write(pnm(2, Numbers::Add, Body().str(71, "+12125550132").u64(65, svc.id("alice"))));
    EXPECT_EQ(typeOf(answers(a, 2).at(0)), 1u);
    a.write(pnm(3, Numbers::Add, Body().str(71, "+12125550133").u64(65, svc.id("bob"))));
    EXPECT_EQ(typeOf(answers(a, 3).at(0)), 1u);

    b.write(phoneCall(4, PhoneCalls::Start, 0, Body().u32(121, 1).str(40, "7").str(134, "+1 212 555 0132")));
    EXPECT_EQ(typeOf(answers(b, 4).at(0)), 1u);
    EXPECT_EQ(next(b).command, PhoneCalls::Start);
    const Cmd bInfo = next(b);
    ASSERT_EQ(bInfo.command, PhoneCalls::Info);
    EXPECT_FALSE(lineOf(bInfo).did.empty()) << "routed, not announced";
    Cmd aInfo = next(a);
    while (aInfo.command != PhoneCalls::Info && aInfo.command != 0) aInfo = next(a);
    ASSERT_EQ(aInfo.command, PhoneCalls::Info) << "alice rings";
    EXPECT_EQ(find(entries(aInfo.bytes, 48), 48)->num() & 0xF, 1u) << "incoming";
    EXPECT_EQ(lineOf(aInfo).did, lineOf(bInfo).did) << "one room";
    b.write(phoneCall(5, PhoneCalls::Hungup, bInfo.callId));
    answers(b, 5);

    a.write(phoneCall(6, PhoneCalls::Start, 0, Body().u32(121, 1).str(40, "8").str(134, "+12125550133")));
    EXPECT_EQ(typeOf(answers(a, 6).at(0)), 1u);
    Cmd start = next(a);
    while (start.command != PhoneCalls::Start && start.command != 0) start = next(a);
    ASSERT_EQ(start.command, PhoneCalls::Start);
    EXPECT_TRUE(lineOf(next(a)).did.empty()) << "bob's number from alice rings nobody";
}

// A number of no signed-in user answered by its line: the line is the call's established member
// (an outgoing call follows its callee's leg, so its time runs), and the hang-up leaves an
// answered outgoing record in the caller's history.
TEST(PhoneCallsRouted, AnAnnouncedLineIsTheCallsAnsweredMemberAndLeavesARecord)
{
    TempDir dir;
    Service svc(dir.path);
    PhoneCalls& calls = svc.chat->phoneCalls();
    calls.setLine("wss://localhost:5061/");
    std::vector<bool> played;
    calls.setAnnouncer([&played](const std::string&, bool play) { played.push_back(play); });
    ChatClient a(svc.server);
    a.login("/chat", "alice", svc.token("alice"));
    a.write(phoneCall(2, PhoneCalls::Start, 0,
                      Body().u32(121, 1).str(40, "7").str(120, "+15550101").str(134, "+1 555 0199")));
    ASSERT_EQ(typeOf(answers(a, 2).at(0)), 1u);
    const Cmd start = next(a);
    ASSERT_EQ(start.command, PhoneCalls::Start);
    EXPECT_EQ(next(a).command, PhoneCalls::Info);
    EXPECT_EQ(next(a).value, uint64_t(PhoneCalls::Ringing));
    EXPECT_EQ(next(a).command, PhoneCalls::Connected);
    EXPECT_EQ(next(a).value, uint64_t(PhoneCalls::Established));
    const Cmd member = next(a);
    ASSERT_EQ(member.command, PhoneCalls::Member);
    EXPECT_EQ(member.callId, start.callId);
    EXPECT_NE(member.value, 0u) << "a member id, not a flush";
    EXPECT_EQ(get64(member.bytes, 40), uint64_t(PhoneCalls::Established));
    EXPECT_EQ(played, std::vector<bool>{true});

    a.write(phoneCall(3, PhoneCalls::Hungup, start.callId));
    ASSERT_EQ(typeOf(answers(a, 3).at(0)), 1u);
    EXPECT_EQ(next(a).command, PhoneCalls::Close);
    EXPECT_EQ(played, (std::vector<bool>{true, false}));
    const auto history = svc.chat->callHistory().calls(svc.id("alice"));
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history[0].direction, 2u);
    EXPECT_EQ(history[0].status, 1u) << "answered";
    EXPECT_EQ(history[0].peerNumber, "+1 555 0199");
    EXPECT_EQ(history[0].peerName, "Announcement");
}

// How a routed call ends, and the call-history record each party gets: the caller's outgoing
// record, the callee's incoming one (2 or 3: a missed call) with its alert. A call nobody answers
// ends at its ring limit for both.
TEST(PhoneCallsRouted, AnEndedCallLeavesARecordInTheCallHistoryOfBothParties)
{
    struct Case {
        const char* name;
        bool answered;
        bool calleeHangsUp;
        uint32_t callerStatus, calleeStatus;
        bool calleeAlert;
        bool ringsOut = false;
    };
    const Case cases[] = {
        {"answered, the caller hangs up", true, false, 1, 1, false},
        {"answered, the callee hangs up", true, true, 1, 1, false},
        {"the caller gives up while it rings", false, false, 2, 2, true},
        {"the callee declines", false, true, 2, 3, false},
        {"nobody answers before the ring limit", false, false, 2, 2, true, true},
    };
    constexpr uint32_t kCallMessage = 39;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TempDir dir;
        Service svc(dir.path);
        svc.chat->phoneCalls().setLine("wss://localhost:5061/");
        if (k.ringsOut) svc.chat->phoneCalls().setRingLimit(std::chrono::milliseconds(200));
        ChatClient a(svc.server), b(svc.server);
        a.login("/chat", "alice", svc.token("alice"));
        b.login("/chat", "bob", svc.token("bob"));
        const uint64_t alice = svc.id("alice"), bob = svc.id("bob");

        a.write(phoneCall(2, PhoneCalls::Start, 0,
                          Body().u32(121, 1).str(40, "7").str(120, "+15550101").str(134, "+1 555 0102")));
        ASSERT_EQ(typeOf(answers(a, 2).at(0)), 1u);
        const uint64_t outgoing = next(a).callId;
        const uint64_t incoming = next(b).callId;
        if (k.answered) {
            b.write(phoneCall(3, PhoneCalls::Accept, incoming));
            ASSERT_EQ(typeOf(answers(b, 3).at(0)), 1u);
        }
        if (k.ringsOut) {
            // Both sessions hear their call close: A's after its ringing member line.
            EXPECT_EQ(next(a).command, PhoneCalls::Info);
            EXPECT_EQ(next(a).command, PhoneCalls::Status);
            EXPECT_EQ(next(a).command, PhoneCalls::Member);
            EXPECT_EQ(next(a).command, PhoneCalls::Close);
            EXPECT_EQ(next(b).command, PhoneCalls::Close);
            EXPECT_TRUE(svc.chat->phoneCalls().calls(alice).empty());
            EXPECT_TRUE(svc.chat->phoneCalls().calls(bob).empty());
        } else {
            ChatClient& ender = k.calleeHangsUp ? b : a;
            ender.write(phoneCall(4, PhoneCalls::Hungup, k.calleeHangsUp ? incoming : outgoing));
            ASSERT_EQ(typeOf(answers(ender, 4).at(0)), 1u);
        }

        const auto aCalls = svc.chat->callHistory().calls(alice);
        const auto bCalls = svc.chat->callHistory().calls(bob);
        ASSERT_EQ(aCalls.size(), 1u);
        ASSERT_EQ(bCalls.size(), 1u);
        EXPECT_EQ(aCalls[0].direction, 2u);
        EXPECT_EQ(aCalls[0].peerId, bob);
        EXPECT_EQ(aCalls[0].peerNumber, "+1 555 0102");
        EXPECT_EQ(aCalls[0].localNumber, "+15550101");
        EXPECT_EQ(aCalls[0].status, k.callerStatus);
        EXPECT_EQ(aCalls[0].flags & DevService::Chat::CallHistory::kAlertFlag, 0u);
        EXPECT_EQ(bCalls[0].direction, 1u);
        EXPECT_EQ(bCalls[0].peerId, alice);
        EXPECT_EQ(bCalls[0].peerNumber, "+15550101");
        EXPECT_EQ(bCalls[0].status, k.calleeStatus);
        EXPECT_EQ((bCalls[0].flags & DevService::Chat::CallHistory::kAlertFlag) != 0, k.calleeAlert);
        EXPECT_GT(bCalls[0].time, 0u);
        // Each party's session gets its record pushed whole, as the history's pages serve it.
        for (auto [client, record] : {std::pair{&a, aCalls[0]}, std::pair{&b, bCalls[0]}}) {
            const auto pushed = client->take(kCallMessage);
            ASSERT_TRUE(pushed);
            EXPECT_EQ(get32(*pushed, 16) & 0xFFFF, 5u);
            const auto es = entries(*pushed, 64);
            EXPECT_EQ(find(es, 119)->num(), record.ts);
            EXPECT_EQ(find(es, 125)->num(), record.status);
            EXPECT_EQ(find(es, 122)->num(), record.direction);
        }
    }
}

namespace {

// Alice, Bob and Carol signed in; Alice calls the other two.
struct ThreeParties {
    ThreeParties() : svc(dir.path), a(svc.server), b(svc.server), c(svc.server)
    {
        svc.chat->phoneCalls().setLine("wss://localhost:5061/");
        a.login("/chat", "alice", svc.token("alice"));
        b.login("/chat", "bob", svc.token("bob"));
        c.login("/chat", "carol", svc.token("carol"));
    }
    // A's call to the number, answered: A's call id (mine), the callee's record.
    Cmd talk(ChatClient& callee, const char* number, uint64_t& mine)
    {
        a.write(phoneCall(rid, PhoneCalls::Start, 0, Body().u32(121, 1).str(40, "7").str(134, number)));
        EXPECT_EQ(typeOf(answers(a, rid++).at(0)), 1u);
        Cmd start;
        do start = next(a);
        while (start.command != PhoneCalls::Start && !start.bytes.empty());
        mine = start.callId;
        const Cmd info = next(callee);
        callee.write(phoneCall(rid, PhoneCalls::Accept, info.callId));
        EXPECT_EQ(typeOf(answers(callee, rid++).at(0)), 1u);
        return info;
    }
    // A accepts its call merged into the kept one.
    void merge(uint64_t merged, uint64_t kept)
    {
        Request into(kPhoneCall, 32, PhoneCalls::Accept);
        into.at(24, le64(merged)).at(32, le64(kept));
        a.write(into.bytes(rid));
        EXPECT_EQ(typeOf(answers(a, rid++).at(0)), 1u);
    }
    PhoneCalls& calls() { return svc.chat->phoneCalls(); }

    TempDir dir;
    Service svc;
    ChatClient a, b, c;
    uint32_t rid = 2;
};

} // namespace

// A talks with B and with C; accepting the call with C into the one with B merges them: C's call
// takes the room of A's call with B, A's call with C ends, and the room's calls end only once one
// party is left.
TEST(PhoneCallsRouted, AcceptingOneCallIntoAnotherMovesItsOtherPartyIntoThatRoom)
{
    ThreeParties p;
    ChatClient &b = p.b, &c = p.c;
    auto& svc = p.svc;
    uint32_t& rid = p.rid;
    PhoneCalls& calls = p.calls();
    uint64_t withBob = 0, withCarol = 0;
    const Cmd bInfo = p.talk(b, "+1 555 0102", withBob);
    const Cmd cInfo = p.talk(c, "+1 555 0103", withCarol);
    ASSERT_NE(lineOf(bInfo).did, lineOf(cInfo).did);

    p.merge(withCarol, withBob);
    Cmd kept;
    do kept = next(p.a);
    while (!(kept.command == PhoneCalls::Info && kept.callId == withBob) && !kept.bytes.empty());
    ASSERT_EQ(kept.command, PhoneCalls::Info) << "A's kept call is sent again";
    EXPECT_EQ((find(entries(kept.bytes, 48), 48)->num() >> 8) & 0xF, 2u) << "a group call, which A hosts";
    Cmd moved;
    do moved = next(c);
    while (moved.command != PhoneCalls::Info && !moved.bytes.empty());
    ASSERT_EQ(moved.command, PhoneCalls::Info);
    EXPECT_EQ(moved.callId, cInfo.callId);
    EXPECT_EQ(lineOf(moved).did, lineOf(bInfo).did) << "C's leg goes to the room of A's call with B";
    EXPECT_TRUE(calls.isCallLine(lineOf(bInfo).dialString(), lineOf(moved).key));
    EXPECT_FALSE(calls.call(withCarol).has_value()) << "A's call with C is merged away";

    // B leaves: A and C stay; C leaves: A is alone and its call ends.
    b.write(phoneCall(rid, PhoneCalls::Hungup, bInfo.callId));
    EXPECT_EQ(typeOf(answers(b, rid++).at(0)), 1u);
    EXPECT_TRUE(calls.call(withBob).has_value());
    EXPECT_EQ(calls.calls(svc.id("carol")).size(), 1u);
    c.write(phoneCall(rid, PhoneCalls::Hungup, cInfo.callId));
    EXPECT_EQ(typeOf(answers(c, rid++).at(0)), 1u);
    EXPECT_TRUE(calls.calls(svc.id("alice")).empty());
}

// In a call A merged from its calls with B and C, A hosts: A's drop of C ends C's call alone, and
// A's leaving ends the call for B and C; B's leaving leaves A and C talking.
TEST(PhoneCallsRouted, WhoMergedTheCallsDropsItsMembersAndEndsItForAllByLeaving)
{
    enum class Step { hostDropsC, hostLeaves, bLeaves };
    for (Step step : {Step::hostDropsC, Step::hostLeaves, Step::bLeaves}) {
        SCOPED_TRACE(int(step));
        ThreeParties p;
        ChatClient &a = p.a, &b = p.b, &c = p.c;
        auto& svc = p.svc;
        PhoneCalls& calls = p.calls();
        uint64_t withBob = 0, withCarol = 0;
        const Cmd bInfo = p.talk(b, "+1 555 0102", withBob);
        const Cmd cInfo = p.talk(c, "+1 555 0103", withCarol);
        p.merge(withCarol, withBob);
        ASSERT_TRUE(calls.call(cInfo.callId).has_value());
        const uint32_t rid = p.rid;

        switch (step) {
        case Step::hostDropsC: {
            Request drop(kPhoneCall, 32, PhoneCalls::DropMember);
            drop.at(24, le64(withBob)).at(32, le64(cInfo.callId));
            a.write(drop.bytes(rid));
            EXPECT_EQ(typeOf(answers(a, rid).at(0)), 1u);
            EXPECT_FALSE(calls.call(cInfo.callId).has_value()) << "C is out";
            EXPECT_TRUE(calls.call(withBob).has_value());
            EXPECT_TRUE(calls.call(bInfo.callId).has_value()) << "A and B talk on";
            break;
        }
        case Step::hostLeaves:
            a.write(phoneCall(rid, PhoneCalls::Hungup, withBob));
            EXPECT_EQ(typeOf(answers(a, rid).at(0)), 1u);
            EXPECT_TRUE(calls.calls(svc.id("bob")).empty()) << "the call ends for B";
            EXPECT_TRUE(calls.calls(svc.id("carol")).empty()) << "and for C";
            break;
        case Step::bLeaves:
            b.write(phoneCall(rid, PhoneCalls::Hungup, bInfo.callId));
            EXPECT_EQ(typeOf(answers(b, rid).at(0)), 1u);
            EXPECT_TRUE(calls.call(withBob).has_value());
            EXPECT_TRUE(calls.call(cInfo.callId).has_value()) << "A and C talk on";
            break;
        }
    }
}

namespace {

// The session's next CLOSE, the commands before it skipped; an empty command when none comes.
Cmd nextClose(ChatClient& c)
{
    Cmd closed;
    do closed = next(c);
    while (closed.command != PhoneCalls::Close && !closed.bytes.empty());
    EXPECT_EQ(closed.command, PhoneCalls::Close);
    return closed;
}

} // namespace

// A party whose media leg is lost for good hangs up as of the moment its link went: both calls
// close, the lost party's record runs from the answer to that moment, the other party's is an
// answered call too; a lost leg of a call that is over changes nothing.
TEST(PhoneCallsRouted, APartyWhoseLegIsLostHangsUpAsOfTheMomentItsLinkWent)
{
    AliceAndBob run;
    Service& svc = run.svc;
    ChatClient &a = run.a, &b = run.b;
    const uint64_t alice = svc.id("alice"), bob = svc.id("bob");
    PhoneCalls& calls = svc.chat->phoneCalls();

    a.write(phoneCall(2, PhoneCalls::Start, 0, Body().u32(121, 1).str(40, "7").str(134, "+1 555 0102")));
    ASSERT_EQ(typeOf(answers(a, 2).at(0)), 1u);
    const uint64_t outgoing = next(a).callId;
    const uint64_t incoming = next(b).callId;
    b.write(phoneCall(3, PhoneCalls::Accept, incoming));
    ASSERT_EQ(typeOf(answers(b, 3).at(0)), 1u);
    const auto answered = calls.call(outgoing);
    ASSERT_TRUE(answered.has_value());
    ASSERT_NE(answered->answeredAt, 0u);

    calls.legLost(outgoing, answered->answeredAt + 90);
    EXPECT_EQ(nextClose(b).callId, incoming);
    EXPECT_TRUE(calls.calls(alice).empty());
    EXPECT_TRUE(calls.calls(bob).empty());
    const auto aCalls = svc.chat->callHistory().calls(alice);
    const auto bCalls = svc.chat->callHistory().calls(bob);
    ASSERT_EQ(aCalls.size(), 1u);
    ASSERT_EQ(bCalls.size(), 1u);
    EXPECT_EQ(aCalls[0].status, 1u);
    EXPECT_EQ(aCalls[0].duration, 90u) << "from the answer to the moment the link went";
    EXPECT_EQ(bCalls[0].status, 1u);
    EXPECT_EQ(bCalls[0].duration, 90u) << "the other party's call ends where the lost one's did";
    EXPECT_EQ(bCalls[0].flags & DevService::Chat::CallHistory::kAlertFlag, 0u);

    calls.legLost(outgoing, answered->answeredAt + 95);
    calls.legLost(incoming, answered->answeredAt + 95);
    EXPECT_EQ(svc.chat->callHistory().calls(alice).size(), 1u);
    EXPECT_EQ(svc.chat->callHistory().calls(bob).size(), 1u);
}

// A party whose program quits or dies while its call rings (its only session ends, and no other
// comes within the gone wait) leaves the call: the callee's absence ends it as the ring limit
// does, the caller's as its giving up; the other side's call closes, and both records are unanswered
// calls, the callee's a missed call with its alert.
TEST(PhoneCallsRouted, APartyWhoseSessionsAllEndedLeavesItsRingingCall)
{
    for (const bool calleeGoes : {true, false}) {
        SCOPED_TRACE(calleeGoes ? "the callee goes" : "the caller goes");
        AliceAndBob run;
        Service& svc = run.svc;
        ChatClient &a = run.a, &b = run.b;
        const uint64_t alice = svc.id("alice"), bob = svc.id("bob");
        PhoneCalls& calls = svc.chat->phoneCalls();
        calls.setGoneWait(std::chrono::milliseconds(50));

        a.write(phoneCall(2, PhoneCalls::Start, 0, Body().u32(121, 1).str(40, "7").str(134, "+1 555 0102")));
        ASSERT_EQ(typeOf(answers(a, 2).at(0)), 1u);
        const uint64_t outgoing = next(a).callId;
        const uint64_t incoming = next(b).callId;
        ChatClient& gone = calleeGoes ? b : a;
        ChatClient& left = calleeGoes ? a : b;
        gone.stream.lowest_layer().close();

        EXPECT_EQ(nextClose(left).callId, calleeGoes ? outgoing : incoming);
        EXPECT_TRUE(calls.calls(alice).empty());
        EXPECT_TRUE(calls.calls(bob).empty());
        const auto aCalls = svc.chat->callHistory().calls(alice);
        const auto bCalls = svc.chat->callHistory().calls(bob);
        ASSERT_EQ(aCalls.size(), 1u);
        ASSERT_EQ(bCalls.size(), 1u);
        EXPECT_EQ(aCalls[0].status, 2u);
        EXPECT_EQ(bCalls[0].status, 2u);
        EXPECT_NE(bCalls[0].flags & DevService::Chat::CallHistory::kAlertFlag, 0u);
    }
}
