// Phone-call records and the phone-call command receiver against a recording manager.
#include "TestSupport/LogCapture.h"
#include "UCP/PKT/KVCursor.h"
#include "UCP/PKT/PhoneCall.h"
#include "Utils/Format.h"
#include "ZAZ/UI/Calls/NetPCM.h"
#include "ZAZ/UI/Calls/PCMemberInfo.h"
#include "ZAZ/UI/Calls/PhoneCallInfo.h"
#include "ZAZ/UI/Calls/PhoneCallMoveInfo.h"
#include "UCP/Key.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using TestSupport::LogCapture;
using namespace ZAZ::UI;

namespace {

// Runs every posted task at once and records each handler call as one line.
class RecordingManager : public APhoneCallManager {
public:
    RecordingManager() : APhoneCallManager(nullptr) {}
    // Running inside post() means calls is complete when the packet handler returns, so the tests
    // never wait.
    void post(Task task) override { task(); }
    void onCallInfo(PhoneCallInfo* r, uint32_t status) override
    {
        add("info %llu persona %llu status %u peer %s", ull(r->callId), ull(r->personaId), status,
            r->peerNumber.c_str());
    }
    void onCallClose(uint64_t id, bool report) override { add("close %llu %d", ull(id), report); }
    void onCallConnected(uint64_t id) override { add("connected %llu", ull(id)); }
    void onCallDisconnected(uint64_t id) override { add("disconnected %llu", ull(id)); }
    void onCallStatus(uint64_t id, uint32_t s) override { add("status %llu %u", ull(id), s); }
    void onCallStarted(uint64_t id, uint32_t n) override { add("started %llu %u", ull(id), n); }
    void onCallPrice(uint64_t id, uint32_t p) override { add("price %llu %u", ull(id), p); }
    void onMemberInfo(uint64_t id, PCMemberInfo* m, uint32_t s) override
    {
        add("member %llu %llu user %llu [%s] %u", ull(id), ull(m->memberId), ull(m->userId), m->name.c_str(), s);
    }
    void onMemberClosed(uint64_t id, uint64_t m) override { add("member closed %llu %llu", ull(id), ull(m)); }
    void onFlushMembers(uint64_t id) override { add("flush %llu", ull(id)); }
    void onCallMoved(PhoneCallMoveInfo* m) override
    {
        add("moved %llu type %u sbc %s", ull(m->callId), m->type, m->sbc.c_str());
    }
    void onPersonaReady(uint64_t p) override { add("ready %llu", ull(p)); }
    void onReset() override { add("reset"); }
    void onStartFailed(uint32_t n) override { add("start failed %u", n); }

    std::vector<std::string> calls;

private:
    // uint64_t is unsigned long on some platforms, and the cast makes the variadic argument fit
    // %llu.
    static unsigned long long ull(uint64_t v) { return static_cast<unsigned long long>(v); }
    template <class... A>
    void add(const char* f, A... a)
    {
        calls.push_back(Utils::format(f, a...));
    }
};

using Packet = UCP::PKT::Ptr<UCP::PKT::PhoneCall>;

// Builds a command packet owned by the returned Ptr. The two values land at byte offsets 32 and
// 40, so a packet without entries ends at 48 bytes, the size that the log line for an unsupported
// command reports. Tests append key entries behind this fixed part.
Packet packet(uint16_t command, uint64_t callId, uint64_t value = 0, uint64_t second = 0)
{
    Packet p = Packet::adopt(new UCP::PKT::PhoneCall(callId, command, 64));
    p->setU64At(32, value);
    p->setU64At(40, second);
    return p;
}

// A receiver for persona 42 joined to a recording manager. It starts locked: commands are held
// until the test calls unlock(). The manager is declared before pcm and so outlives it on
// destruction, which matters because pcm was handed a plain pointer.
struct Receiver {
    Receiver()
    {
        manager = APhoneCallManager::Ptr::adopt(new RecordingManager());
        pcm.setPersonaId(42);
        pcm.setManager(manager.get());
    }
    // The downcast holds because the constructor puts a RecordingManager here and the tests do not
    // replace it.
    std::vector<std::string>& calls() { return static_cast<RecordingManager*>(manager.get())->calls; }
    APhoneCallManager::Ptr manager;
    NetPCM pcm;
};

PhoneCallInfo::Fields fields()
{
    PhoneCallInfo::Fields f;
    // Of the packed values the 1 is the intent, the 5 the status and true the extra flag;
    // direction and type are both 2.
    f.attributes = PhoneCallInfo::Fields::packAttributes(2, 1, 2, 5, true);
    f.bridgeId = 3;
    f.meetingId = 1;
    f.peerNumber = "+1555";
    f.sbc = "sbc";
    f.did = "did";
    f.ac = "ac";
    f.pin = "pin";
    f.key = "key";
    return f;
}

} // namespace

TEST(PhoneCallRecord, BuildsFromPackedAttributesAndMeetingIdOne)
{
    const PhoneCallInfo r(9, 42, fields());
    EXPECT_EQ(r.direction, 2u);
    EXPECT_EQ(r.intent, 1u);
    EXPECT_EQ(r.type, 2u);
    EXPECT_TRUE(r.extraFlag);
    // A meeting id of 1 is stored as 0, while the 2 tried below is kept as it is.
    EXPECT_EQ(r.meetingId, 0u);
    // The status is unpacked from the attributes of the fields, not read from the record.
    EXPECT_EQ(fields().status(), 5u);
    PhoneCallInfo::Fields two = fields();
    two.meetingId = 2;
    EXPECT_EQ(PhoneCallInfo(9, 42, two).meetingId, 2u);
}

TEST(PhoneCallRecord, EqualsIgnoresPersonaAndExtraFlagOnly)
{
    const PhoneCallInfo a(9, 42, fields());
    PhoneCallInfo::Fields f = fields();
    f.attributes = PhoneCallInfo::Fields::packAttributes(2, 1, 2, 0, false);
    // The second record differs in persona (7 for 42), packed status (0 for 5) and extra flag, and
    // still compares equal.
    EXPECT_TRUE(a.equals(PhoneCallInfo(9, 7, f)));
    // Walks the text fields through member pointers and changes one at a time in a fresh copy, so
    // a field that equals() forgot would show up on its own.
    for (Utils::StrSlice PhoneCallInfo::Fields::*text :
         {&PhoneCallInfo::Fields::sbc, &PhoneCallInfo::Fields::did, &PhoneCallInfo::Fields::ac,
          &PhoneCallInfo::Fields::pin, &PhoneCallInfo::Fields::key, &PhoneCallInfo::Fields::peerNumber}) {
        PhoneCallInfo::Fields g = fields();
        g.*text = "other";
        EXPECT_FALSE(a.equals(PhoneCallInfo(9, 42, g)));
    }
    EXPECT_FALSE(a.equals(PhoneCallInfo(10, 42, fields())));
}

TEST(PhoneCallRecord, MoveChangesBridgeMediaLegAndTypeOnly)
{
    PhoneCallInfo r(9, 42, fields());
    PhoneCallMoveInfo::Fields m;
    m.bridgeId = 8;
    m.sbc = "s2";
    m.did = "d2";
    m.ac = "a2";
    m.pin = "p2";
    // The last argument of the move is the new type, so the record goes from type 2 to 1; key,
    // peer number and direction have no counterpart in the move and must survive it.
    r.applyMove(PhoneCallMoveInfo(9, m, 1));
    EXPECT_EQ(r.bridgeId, 8u);
    EXPECT_EQ(r.sbc, "s2");
    EXPECT_EQ(r.did, "d2");
    EXPECT_EQ(r.ac, "a2");
    EXPECT_EQ(r.pin, "p2");
    EXPECT_EQ(r.key, "key");
    EXPECT_EQ(r.type, 1u);
    EXPECT_EQ(r.peerNumber, "+1555");
    EXPECT_EQ(r.direction, 2u);
}

TEST(PhoneCallRecord, ReaderSkipsUnknownKeysAndReadsTheRest)
{
    LogCapture log;
    UCP::PKT::PhoneCall p(9, 1, 64);
    p.addString(UCP::Key::PeerNumber, "chat:1");
    // The log shows this key as 0300004D: the entry type 3 (U32) in the top byte and 77, which is
    // 4D in hex, below it.
    p.addU32(77, 1);
    // Placed after the unknown entry, so reading 5 into bridgeId proves that the cursor stepped
    // over that entry instead of stopping.
    p.addU64(132, 5);
    PhoneCallInfo::Fields f;
    f.read(UCP::PKT::KVCursor(p));
    EXPECT_EQ(f.peerNumber.str(), "chat:1");
    EXPECT_EQ(f.bridgeId, 5u);
    EXPECT_EQ(log.count("ZAZ::UI unsuported key 0300004D in phone call info"), 1u);
}

TEST(NetPCMTest, CommandsBeforeFirstUnlockArriveInOrderAtUnlock)
{
    Receiver r;
    r.pcm.onPhoneCallCommand(*packet(PC_CONNECTED, 1));
    // Queued like a command, so "ready 42" keeps its place between the two packets around it.
    r.pcm.onResolverRun();
    // Delivered as status 3: the higher bits of 0x1203 do not reach the handler.
    r.pcm.onPhoneCallCommand(*packet(PC_STATUS, 1, 0x1203));
    EXPECT_TRUE(r.calls().empty());
    r.pcm.unlock();
    // Goes straight through once unlocked. The second unlock() then must not replay anything, or
    // the list below would grow.
    r.pcm.onPhoneCallCommand(*packet(PC_CLOSE, 1));
    r.pcm.unlock();
    EXPECT_EQ(r.calls(), (std::vector<std::string>{"connected 1", "ready 42", "status 1 3", "close 1 1"}));
}

TEST(NetPCMTest, ResetOfSecondaryChannelPostsNothingAndLockedResetDropsQueue)
{
    Receiver locked;
    locked.pcm.onPhoneCallCommand(*packet(PC_CONNECTED, 1));
    // Reset while still locked: the queued command is thrown away and the reset itself is not
    // announced either, so the later unlock() delivers nothing.
    locked.pcm.onResolverReset(true);
    locked.pcm.unlock();
    EXPECT_TRUE(locked.calls().empty());

    Receiver open;
    open.pcm.unlock();
    // The false marks a secondary channel; only the reset with true reaches the manager.
    open.pcm.onResolverReset(false);
    open.pcm.onResolverReset(true);
    EXPECT_EQ(open.calls(), (std::vector<std::string>{"reset"}));
}

TEST(NetPCMTest, CommandTable)
{
    Receiver r;
    r.pcm.unlock();
    Packet info = packet(PC_INFO, 7);
    info->addU64(48, PhoneCallInfo::Fields::packAttributes(1, 1, 0, 4, false));
    info->addString(UCP::Key::PeerNumber, "+1555");
    r.pcm.onPhoneCallCommand(*info);
    // Has no entry under key 40, so the call number arrives as 0.
    Packet start = packet(PC_START, 7);
    r.pcm.onPhoneCallCommand(*start);
    Packet start2 = packet(PC_START, 8);
    start2->addString(40, "12");
    r.pcm.onPhoneCallCommand(*start2);
    Packet bad = packet(PC_START, 8);
    // The number travels as decimal text. This one exceeds 4294967295, the largest 32-bit value,
    // and is reported as 0, the same as a missing number.
    bad->addString(40, "99999999999");
    r.pcm.onPhoneCallCommand(*bad);
    // Member id 3 at offset 32 and 0x102 at offset 40, of which only the low 2 is reported as the
    // status.
    Packet member = packet(PC_MEMBER, 7, 3, 0x102);
    member->addU64(UCP::Key::UserId, 11);
    member->addString(3, "Bob");
    r.pcm.onPhoneCallCommand(*member);
    // The same command with member id 0 names no member and becomes a flush of the call's members.
    r.pcm.onPhoneCallCommand(*packet(PC_MEMBER, 7, 0));
    r.pcm.onPhoneCallCommand(*packet(PC_DROP_MEMBER, 7, 3));
    // The type is taken from the low half of the value: 0x100000002 gives type 2.
    Packet moved = packet(PC_MOVED, 7, 0x100000002ull);
    moved->addString(136, "s");
    r.pcm.onPhoneCallCommand(*moved);
    r.pcm.onPhoneCallCommand(*packet(PC_PRICE, 7, 25));
    r.pcm.onPhoneCallCommand(*packet(PC_HUNGUP, 7));
    // Called directly instead of through a packet, yet it reaches the manager by the same route.
    r.pcm.startFailed(4);
    EXPECT_EQ(r.calls(),
              (std::vector<std::string>{"info 7 persona 42 status 4 peer +1555", "started 7 0", "started 8 12",
                                        "started 8 0", "member 7 3 user 11 [Bob] 2", "flush 7", "member closed 7 3",
                                        "moved 7 type 2 sbc s", "price 7 25", "disconnected 7", "start failed 4"}));
}

TEST(NetPCMTest, UnsupportedAndMalformedCommandsAreDroppedWithOneLine)
{
    LogCapture log;
    Receiver r;
    r.pcm.unlock();
    r.pcm.onPhoneCallCommand(*packet(PC_ACCEPT, 1));
    Packet info = packet(PC_INFO, 7);
    // Key 48 carries the packed attributes as a number, so text under it makes the read fail. The
    // failure must end in a log line and not escape to the caller.
    info->addString(48, "not a number");
    r.pcm.onPhoneCallCommand(*info);
    EXPECT_TRUE(r.calls().empty());
    EXPECT_EQ(log.count("ZAZ::UI unsuported phone call command 3 size 48 for persona 42"), 1u);
    // Only the start of the line is compared, since the reason for the failure follows the colon.
    EXPECT_NE(log.lines().find("ZAZ::UI bad phone call command 1 for persona 42: "), std::string::npos);
}

TEST(NetPCMTest, NoManagerDropsWithLogLine)
{
    LogCapture log;
    // Gets no setManager(), so an unlocked command has nowhere to go and must be dropped without a
    // crash.
    NetPCM pcm;
    pcm.unlock();
    pcm.onPhoneCallCommand(*packet(PC_CONNECTED, 1));
    // One panic line per dropped task, and nothing else at that level.
    EXPECT_EQ(log.texts(Log::PNC), std::vector<std::string>{"ZAZ::UI::NetPCM drop call, ui is NULL"});
}
